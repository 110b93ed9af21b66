#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "game/level/ObjectMap.h"

namespace engine {
class UiHost;
}

// Plays the game by itself, the way a person would: it presses play on the home screen, drags
// each level's stored solution through the real pointer events, writes a picture of every solved
// board, takes the level-pass pop-up's next button and goes on to the next board. The player
// record on disk is then what a person playing those levels would leave.
class Autoplay {
public:
    struct Options {
        // Levels to play.
        int levels = 1;
        // Where level-NNNN.png (the level number played, four digits) goes; none when empty. A
        // level played again in the same run (random levels can repeat) gets level-NNNN-2.png,
        // level-NNNN-3.png and so on, so that no solved board's picture is lost.
        std::string screenshotDir;
        // Seconds of game time a step may take before the run gives up.
        double stepTimeout = 20.0;
    };

    // Runs frames on `host` until `levels` levels have been played, then asks the game to quit.
    // An error names the step that did not happen (a screen that never came, a board that did
    // not pass, a picture that could not be written); the game is left as it stands.
    static engine::Status Run(engine::UiHost& host, const Options& options);

    // Each colour's stored solution as the cells of a route from one endpoint to the other: the
    // endpoint next to the first solution cell, the solution cells by order, the other endpoint.
    // Colours without two endpoints or without solution cells are left out.
    static std::map<int, std::vector<int>> SolutionRoutes(const ObjectMap& level, int columns);

    // "level-0007.png"; for the `play`-th board of that level in a run (from 1), "level-0007-2.png"
    // from the second on.
    static std::string ShotName(double level, int play = 1);
};
