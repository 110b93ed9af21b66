/*
 * Turns a player's progress into a level to play and looks that level up among the loaded lines.
 * Choose yields a level number counted from 1, Line converts it to an index and returns a pointer
 * into the caller's vector, and WhyMissing repeats Line's tests to word a log message after a null
 * result.
 */
#include "game/board/LevelChoice.h"

#include <cmath>

#include "engine/base/Random.h"
#include "shell/NumberText.h"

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
    // NaN would slip past both range comparisons below, since each is false for it, and reach the
    // index cast.
    if (!std::isfinite(level)) {
        return nullptr;
    }
    // Fractions round down: level 3.7 gives index 2, the third line.
    const double index = std::floor(level) - 1;
    if (index < 0 || index >= static_cast<double>(lines.size())) {
        return nullptr;
    }
    const ObjectMap& line = lines[static_cast<std::size_t>(index)];
    return line.playable() ? &line : nullptr;
}

std::string LevelChoice::WhyMissing(const std::vector<ObjectMap>& lines, double level) {
    const std::string name = "level " + NumberToText(level);
    if (std::isfinite(level) && level >= 1 && std::floor(level) - 1 < static_cast<double>(lines.size())) {
        const ObjectMap& line = lines[static_cast<std::size_t>(std::floor(level) - 1)];
        if (!line.playable()) {
            return name + " was left out of the level file (" + line.fault + ")";
        }
    }
    return name + " is not in the level file (" + std::to_string(lines.size()) + " lines)";
}
