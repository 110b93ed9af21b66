// Fuzz target: the binary record form of the player record and the hinted-level list. Any input
// is refused or decoded; what decodes writes back to the same bytes and decodes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/base/BinaryFormatter.h"
#include "shell/PlayerData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

template <class T>
void RoundTrip(std::string_view bytes) {
    std::optional<T> value = engine::BinaryFormatter::Deserialize<T>(bytes);
    if (!value) {
        return;
    }
    const std::string again = engine::BinaryFormatter::Serialize(*value);
    std::optional<T> reread = engine::BinaryFormatter::Deserialize<T>(again);
    if (!reread || engine::BinaryFormatter::Serialize(*reread) != again) {
        std::abort();  // a record that reads but does not survive its own save
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RoundTrip<PlayerData>(bytes);
    RoundTrip<std::vector<double>>(bytes);
    return 0;
}
