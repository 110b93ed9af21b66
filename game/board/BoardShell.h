#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

// What the board and the hint need of the app shell: the number of the level being played and
// the level-pass report. The game uses the screen manager; tests and tools that run a board
// without a shell put their own in place.
class BoardShell {
public:
    virtual ~BoardShell() = default;

    virtual double GetCurLevel() = 0;
    virtual void SetCurLevel(double level) = 0;
    // Every cell is covered: the screen manager's GetImgCorrect with a delay of `delay` seconds.
    virtual void ReportPass(engine::Vector3 target, float delay) = 0;
    // Destroys the screen registered under `name` (the screen manager's DestroyUI).
    virtual void DestroyScreen(const std::string& name) = 0;

    // The shell in use: the screen manager unless Set replaced it.
    static BoardShell& Current();
    // Null restores the screen manager.
    static void Set(std::shared_ptr<BoardShell> shell);
};
