/*
 * Plays a number of levels through the game's own screens by pressing buttons and dragging along
 * the solution routes stored in the level data. Runner waits for the start-up, leaves the home
 * screen, and then for each level waits for the board, draws every route, waits for the pass,
 * saves a picture if a folder is set and moves on to the next board. The steps are tied together
 * by failure_: a helper that returns false has stored the reason there, so its caller must stop at
 * once and let Run return it.
 */
#include "game/screens/Autoplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>
#include <thread>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UiHost.h"
#include "game/board/GameContent.h"
#include "game/board/LevelChoice.h"
#include "game/level/BoardSize.h"
#include "game/level/Map.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevelPass.h"
#include "game/screens/UIRate.h"
#include "shell/NumberText.h"
#include "shell/UIManager.h"
#include "shell/UIName.h"

namespace {

// Frames of a pop-up's open animation and a little more, so taps land on the settled layout.
constexpr int kSettleFrames = 30;
constexpr int kDragStepsPerCell = 3;

// Looks in the scene before asking for the instance, so polling during start-up does not depend on
// what Instance does while there is no manager.
UIManager* Manager() {
    auto* found = engine::Scene::FindObjectOfType<UIManager>();
    return found != nullptr ? &UIManager::Instance() : nullptr;
}

// Null when there is no manager, no screen of that name or one of another type. Callers may hand
// the result straight to TapAt, which reports a null root as a failure.
template <class T>
T* Registered(const std::string& name) {
    UIManager* manager = Manager();
    if (manager == nullptr) {
        return nullptr;
    }
    auto it = manager->uis.find(name);
    return it == manager->uis.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

bool ActiveScreen(const std::string& name) {
    UIManager* manager = Manager();
    return manager != nullptr && manager->GetUIActive(name);
}

// Searched anew on each call, because moving to the next level brings a different GameContent
// object.
GameContent* Board() {
    UIBase* main = Registered<UIBase>(UIName::UIMain);
    return main != nullptr ? main->GetComponentInChildren<GameContent>() : nullptr;
}

engine::Vector2 CentreOf(const engine::Transform* t) {
    const engine::Vector3 p = t->position();
    return {p.x, p.y};
}

// One run of the autoplay. It keeps references to the host and the options, so both must outlive
// it.
class Runner {
public:
    Runner(engine::UiHost& host, const Autoplay::Options& options) : host_(host), options_(options) {}

    engine::Status Run() {
        if (options_.levels <= 0) {
            return engine::Status::Failure("autoplay: the number of levels must be at least 1");
        }
        if (!options_.screenshotDir.empty()) {
            // With the error code these calls do not throw for file system errors. The result of
            // the creation is not looked at, since the check after it decides: a folder that
            // already exists is fine, a plain file of that name is not.
            std::error_code ec;
            std::filesystem::create_directories(options_.screenshotDir, ec);
            if (!std::filesystem::is_directory(options_.screenshotDir, ec)) {
                return engine::Status::Failure("autoplay: cannot use the picture folder " +
                                               options_.screenshotDir);
            }
        }
        // The level list is awaited as well as the manager, because the solutions to draw are read
        // from it.
        if (!WaitFor("the game's start-up",
                     [] { return Manager() != nullptr && !Map::listObjectMap.empty(); })) {
            return failure_;
        }
        Frames(kSettleFrames);
        if (!StartFromHome()) {
            return failure_;
        }
        for (int played = 0; played < options_.levels; ++played) {
            if (!PlayOneLevel()) {
                return failure_;
            }
        }
        engine::Log::Info("autoplay: played " + std::to_string(options_.levels) + " levels");
        // Reached only after all levels were played; on a failure the status goes back to the
        // caller without a request to quit.
        engine::Application::Quit();
        return {};
    }

private:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host_.RunFrame();
        }
    }

    // Runs frames until `done` holds; SDK answers come on their own threads in real time, so the
    // wait also gives them real time. False (and the failure recorded) on time-out.
    bool WaitFor(const std::string& what, const std::function<bool()>& done) {
        const double start = engine::Time::time();
        const auto realStart = std::chrono::steady_clock::now();
        // The condition is tested before a frame is run, so one that already holds costs no frame.
        while (!done()) {
            if (host_.quitRequested()) {
                failure_ = engine::Status::Failure("autoplay: the game quit while waiting for " + what);
                return false;
            }
            const double real =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
            // Both clocks must pass the limit. Where frames advance game time faster than real
            // time, the answers from other threads still get their full real time; where frames
            // are slow, the game still gets its full game time.
            if (engine::Time::time() - start > options_.stepTimeout && real > options_.stepTimeout) {
                failure_ = engine::Status::Failure("autoplay: gave up waiting for " + what);
                return false;
            }
            host_.RunFrame();
            // Waits shorter than 50 ms run at full speed; after that a short sleep follows each
            // frame and leaves processor time to the other threads.
            if (real > 0.05) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return true;
    }

    // Presses the centre of the object at a path below root. A missing or hidden target is a
    // failure, so no tap lands on whatever else is there. True only means that the tap was sent;
    // whether it had an effect shows in the wait that follows.
    bool TapAt(engine::Component* root, const std::string& path) {
        engine::Transform* target = root != nullptr ? root->transform()->Find(path) : nullptr;
        if (target == nullptr || !target->gameObject()->activeInHierarchy()) {
            failure_ = engine::Status::Failure("autoplay: no " + path + " to press");
            return false;
        }
        host_.Tap(CentreOf(target));
        return true;
    }

    bool StartFromHome() {
        if (ActiveScreen(UIName::UIMain) && Board() != nullptr) {
            return true;  // already on a board
        }
        UIHome* home = engine::Scene::FindObjectOfType<UIHome>();
        if (home == nullptr || !home->gameObject()->activeInHierarchy()) {
            failure_ = engine::Status::Failure("autoplay: neither the home screen nor a board is shown");
            return false;
        }
        // Does not wait for the board itself, as PlayOneLevel begins with that wait.
        return TapAt(home, "Bg/PlayBox");
    }

    // Plays the level on show from the finished board to the next one. It asks the board for its
    // level number instead of counting, so the order in which the game offers levels does not
    // matter.
    bool PlayOneLevel() {
        GameContent* board = nullptr;
        // The condition stores the board it finds in the outer variable, so after a successful
        // wait it is not null and is built.
        if (!WaitFor("a board", [&board] {
                board = Board();
                return board != nullptr && board->isBuilt() && board->gameObject()->activeInHierarchy();
            })) {
            return false;
        }
        Frames(kSettleFrames);
        // While frames run the board may go away, so the code below asks this Ref again each time
        // and handles null instead of keeping the raw pointer.
        engine::Ref<GameContent> current(board);
        const double level = board->level();
        const ObjectMap* line = LevelChoice::Line(Map::listObjectMap, level);
        if (line == nullptr) {
            failure_ = engine::Status::Failure("autoplay: the board plays " +
                                               LevelChoice::WhyMissing(Map::listObjectMap, level));
            return false;
        }
        // The width decides which cells count as neighbours, and so at which endpoint each route
        // starts.
        const int columns = BoardSize::ForCellCount(static_cast<int>(line->listMap.size())).columns;
        for (const auto& [colour, route] : Autoplay::SolutionRoutes(*line, columns)) {
            // All points of a route are collected before the drag, so a missing cell ends the run
            // before any of that colour is drawn.
            std::vector<engine::Vector2> points;
            for (int cell : route) {
                GameContent* live = current.get();
                engine::GameObject* go = live != nullptr && cell < static_cast<int>(live->list_pipe.size())
                                             ? live->list_pipe[static_cast<std::size_t>(cell)].get()
                                             : nullptr;
                if (go == nullptr) {
                    failure_ = engine::Status::Failure("autoplay: level " + NumberToText(level) +
                                                       " has no cell " + std::to_string(cell));
                    return false;
                }
                points.push_back(CentreOf(go->transform()));
            }
            host_.DragAlong(points, kDragStepsPerCell);
        }
        if (!WaitFor("the pass of level " + NumberToText(level), [&current] {
                // A board that has gone away does not count as passed; the wait then goes on until
                // it times out.
                GameContent* live = current.get();
                return live != nullptr && live->isPass;
            })) {
            return false;
        }
        Frames(2);
        if (!options_.screenshotDir.empty()) {
            // Counted per rounded level number and raised before the name is built, so the first
            // picture of a level is play 1.
            const int play = ++shotsOfLevel_[std::llround(level)];
            const std::string file =
                (std::filesystem::path(options_.screenshotDir) / Autoplay::ShotName(level, play))
                    .string();
            engine::Status shot = host_.SaveScreenshot(file);
            if (!shot) {
                failure_ = engine::Status::Failure("autoplay: cannot write " + file + ": " + shot.error());
                return false;
            }
        }
        return TakeNext(current);
    }

    // The level-pass pop-up's next button (after a rating, when the prompt asks for one).
    bool TakeNext(const engine::Ref<GameContent>& passed) {
        if (!WaitFor("the level-pass pop-up", [] { return ActiveScreen(UIName::UILevelPass); })) {
            return false;
        }
        Frames(kSettleFrames);
        if (ActiveScreen(UIName::UIRate)) {
            UIRate* rate = Registered<UIRate>(UIName::UIRate);
            // The name of the last star comes from btnStars, so the path fits however many stars
            // the prompt has.
            const std::string lastStar =
                "BG/trsBtnStarsGrid/" +
                std::string(rate != nullptr && !rate->btnStars.empty() && rate->btnStars.back()
                                ? rate->btnStars.back()->gameObject()->name()
                                : "");
            if (!TapAt(rate, lastStar) || !TapAt(rate, "BG/btnOk")) {
                return false;
            }
            Frames(kSettleFrames);
        }
        UILevelPass* pass = Registered<UILevelPass>(UIName::UILevelPass);
        if (!TapAt(pass, "Content/BG/btnNext")) {
            return false;
        }
        return WaitFor("the next board", [&passed] {
            GameContent* next = Board();
            // The old board can still be found for some frames after the press, so a different
            // object is required. The pop-up must be gone as well, or the next round would start
            // with it still open.
            return next != nullptr && next != passed.get() && !ActiveScreen(UIName::UILevelPass);
        });
    }

    engine::UiHost& host_;
    const Autoplay::Options& options_;
    engine::Status failure_;
    // Pictures written so far per level number, so a repeated random level does not overwrite.
    std::map<long long, int> shotsOfLevel_;
};

}  // namespace

// The Runner lives for this one call, so each run starts with no failure and with fresh picture
// counts.
engine::Status Autoplay::Run(engine::UiHost& host, const Options& options) {
    return Runner(host, options).Run();
}

std::map<int, std::vector<int>> Autoplay::SolutionRoutes(const ObjectMap& level, int columns) {
    return level.SolutionRoutes(columns);
}

std::string Autoplay::ShotName(double level, int play) {
    char name[48];
    const long long number = std::llround(level);
    // Level 7 gives "level-0007.png" at first and "level-0007-2.png" for its second play. The
    // longest result, with a 20-character number and a 10-digit play, takes 42 characters with the
    // terminator and fits the buffer.
    if (play <= 1) {
        std::snprintf(name, sizeof name, "level-%04lld.png", number);
    } else {
        std::snprintf(name, sizeof name, "level-%04lld-%d.png", number, play);
    }
    return name;
}
