/*
 * Forwards the board's shell calls to the UIManager singleton unless Set has installed another
 * shell. Current looks at the installed slot on each call, so a replacement counts from the next
 * call on.
 */
#include "game/board/BoardShell.h"

#include <utility>

#include "shell/UIManager.h"

namespace {

class ManagerShell final : public BoardShell {
public:
    double GetCurLevel() override { return UIManager::Instance().curLevel; }
    void SetCurLevel(double level) override { UIManager::Instance().curLevel = level; }
    void ReportPass(engine::Vector3 target, float delay) override {
        UIManager::Instance().GetImgCorrect(target, delay);
    }
    void DestroyScreen(const std::string& name) override { UIManager::Instance().DestroyUI(name); }
};

std::shared_ptr<BoardShell>& Installed() {
    static std::shared_ptr<BoardShell> shell;
    return shell;
}

}  // namespace

BoardShell& BoardShell::Current() {
    static ManagerShell manager;
    // Use the returned reference at once: a later Set may destroy the shell behind it.
    if (const std::shared_ptr<BoardShell>& shell = Installed()) {
        return *shell;
    }
    return manager;
}

void BoardShell::Set(std::shared_ptr<BoardShell> shell) {
    Installed() = std::move(shell);
}
