#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Result.h"

// The command line of the game.
struct AppOptions {
    // The persistent data folder; empty: the platform's default.
    std::string dataDir;
    // The resource root.
    std::string assetsDir;
    bool headless = false;
    // Stop after this many frames; -1 runs until the window closes.
    int frames = -1;
    // Stop after this many seconds of real time; headless frames then keep real time too (one
    // frame per 1/60 s). Negative: no limit.
    double seconds = -1.0;
    // Write the last frame as PNG here when set.
    std::string screenshot;
    // Play this many levels by itself (headless demo and tests); 0: a person plays.
    int autoplay = 0;
    // Where autoplay writes level-NNNN.png of each solved board; none when empty.
    std::string screenshotDir;
    // "HOST:PORT" of a server stand-in that answers for every game and SDK server name;
    // empty: the real addresses.
    std::string servers;
    // The scene to start with (SceneRegistry); "Main" is the game.
    std::string scene = "Main";
    // Run the home screen's SDK login, and the game-server login chain after it, once the first
    // frame has run.
    bool login = false;
    // --fps: run as a debug build and show the frame-rate overlay over the scene.
    bool fps = false;
    // --gallery-page NAME: start with this page of the widget gallery; empty: none.
    std::string galleryPage;
    // --gallery-list: print the gallery's page names and exit.
    bool galleryList = false;
    bool help = false;

    // Parses the arguments after the program name. `defaultAssets` is the assets folder when
    // --assets is not given. An unknown option, a missing value or a bad number is an error.
    static engine::Result<AppOptions> Parse(const std::vector<std::string>& args,
                                            const std::string& defaultAssets);
    static std::string Usage();
};
