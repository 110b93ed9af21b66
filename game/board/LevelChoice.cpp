#include "game/board/LevelChoice.h"

#include <cmath>

#include "engine/base/Random.h"

double LevelChoice::Choose(double unlocked, std::size_t lineCount) {
    const auto count = static_cast<int>(lineCount);
    if (unlocked < static_cast<double>(count)) {
        return unlocked;
    }
    if (count > kFirstRandomLevel) {
        // The top of the range is count - 1, so the file's last line is never drawn.
        return engine::Random::Range(kFirstRandomLevel, count);
    }
    if (count == 0) {
        return 0;
    }
    return engine::Random::Range(1, count + 1);
}

const ObjectMap* LevelChoice::Line(const std::vector<ObjectMap>& lines, double level) {
    if (!std::isfinite(level)) {
        return nullptr;
    }
    const double index = std::floor(level) - 1;
    if (index < 0 || index >= static_cast<double>(lines.size())) {
        return nullptr;
    }
    return &lines[static_cast<std::size_t>(index)];
}
