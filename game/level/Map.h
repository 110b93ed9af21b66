#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "game/level/ObjectMap.h"

// The levels of the game: one ObjectMap per line of the level file, level k at index k - 1.
// Loaded once at start-up (the file read ahead by Prefetch while the rest starts); the board, the
// hint and the screen manager read listObjectMap.
class Map {
public:
    // Resource path of the level file (a text asset).
    static inline std::string fileMapPath = "Data/LevelConfig";
    // One entry per line of the file, in file order.
    static inline std::vector<ObjectMap> listObjectMap;

    // Loads the text asset at fileMapPath and replaces listObjectMap with its levels. A line that
    // is not a playable level is logged with its line number and kept as a dropped level (no
    // cells, ObjectMap::fault saying why), so every other line keeps its level number. A missing
    // or empty file, or one without a single playable level, is one logged error; the levels
    // loaded before then stay as they were.
    static engine::Status LoadMap();

    // Starts reading and parsing the level file at fileMapPath on a worker thread, so that the
    // next LoadMap finds its levels ready instead of reading the file then: it installs them and
    // logs their faults itself, as it would have. A LoadMap of another file (a different path or
    // resource root), one after the worker could not read the file, and one that comes before
    // the worker has begun read the file as before. Nothing happens while an earlier prefetch
    // has not been taken.
    static void Prefetch();
    // Waits until the worker of a prefetch not yet taken has read and parsed the file, for a
    // caller that must know which file state the next LoadMap installs.
    static void WaitForPrefetch();

    // The same from a text already in hand.
    static engine::Status LoadMapFromText(std::string_view text);

    // Every line of a level file's text as a level, a line that does not parse as a dropped
    // level whose fault names its line; an error only for a text without a single line. Lines end
    // with a line feed, a carriage return or both; a break after the last line does not start
    // another line, and an empty line is a dropped level.
    static engine::Result<std::vector<ObjectMap>> ParseLevels(std::string_view text);

    // Loads the file first when the list is empty. The entry at index `level` when there is one,
    // else the first entry; nothing when no level is loaded.
    static const ObjectMap* getObjectMap(int level);

    static int GetMapCount();
};
