// Fuzz target: the level file. Any text gives levels or an error value; every level read gives
// a board of a known size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/level/BoardSize.h"
#include "game/level/Map.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    auto levels = Map::ParseLevels(std::string_view(reinterpret_cast<const char*>(data), size));
    if (levels) {
        for (const ObjectMap& level : levels.value()) {
            (void)BoardSize::ForCellCount(static_cast<int>(level.listMap.size()));
        }
    }
    return 0;
}
