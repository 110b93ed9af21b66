/*
 * Gives board tests a headless UI to run in and a recorder for what the board asks of its
 * surroundings. SetUp builds the frame loop, the host and a canvas, then installs the recorder
 * through BoardShell::Set, so the board reaches it without being handed it. The input state, the
 * shell and the level list are shared by the whole process, so SetUp starts from a reset input and
 * TearDown removes the recorder and puts the old levels back. A fixture that extends this one
 * calls this SetUp first and this TearDown last.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiRegistry.h"
#include "game/board/BoardComponents.h"
#include "game/board/BoardShell.h"
#include "game/level/Map.h"
#include "shell/DataManager.h"

namespace boardtest {

// Stands in for the screen manager: keeps the current level and records what the board asks.
class RecordingShell : public BoardShell {
public:
    double GetCurLevel() override { return curLevel; }
    void SetCurLevel(double level) override {
        curLevel = level;
        levelsSet.push_back(level);
    }
    void ReportPass(engine::Vector3 target, float delay) override {
        (void)target;
        passDelays.push_back(delay);
    }
    void DestroyScreen(const std::string& name) override { destroyed.push_back(name); }

    double curLevel = 0;
    // Holds the levels in the order they were set, repeats included, while curLevel keeps just the
    // last one.
    std::vector<double> levelsSet;
    std::vector<float> passDelays;
    std::vector<std::string> destroyed;
};

// A headless UI host over a 1080 x 1920 reference canvas with the project's assets, the board's
// components and a recording shell in place of the screen manager.
class BoardScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop_ = std::make_unique<engine::FrameLoop>();
        engine::RegisterUiComponents();
        RegisterBoardComponents();
        engine::Resources::SetRoot(TEST_ASSETS_DIR);
        // Event system and input outlive a single test, so a press left over from an earlier one
        // could otherwise reach this one.
        engine::EventSystem::current().Reset();
        engine::Input::Reset();
        engine::Input::BeginFrame();
        engine::LayoutRebuilder::Clear();
        engine::UiHostOptions options;
        options.headless = true;
        auto made = engine::UiHost::Create(options);
        ASSERT_TRUE(made) << made.error();
        host = std::move(made.value());
        engine::GameObject* go = engine::GameObject::Create("Canvas");
        go->AddComponent<engine::RectTransform>();
        canvas = go->AddComponent<engine::Canvas>();
        go->AddComponent<engine::CanvasScaler>()->Apply();
        shell = std::make_shared<RecordingShell>();
        BoardShell::Set(shell);
        // A copy, because a test may load other levels into the shared list; TearDown puts it
        // back.
        savedLevels_ = Map::listObjectMap;
        DataManager::Instance().playerData.UnlockHightestLevel = 1;
    }
    void TearDown() override {
        BoardShell::Set(nullptr);
        Map::listObjectMap = savedLevels_;
        engine::EventSystem::current().Reset();
        // The host goes before the frame loop, the reverse of the order in which SetUp made them.
        host.reset();
        loop_.reset();
    }

    // Level lines, one per entry, each code followed by a space.
    static void UseLevels(const std::string& text) { ASSERT_TRUE(Map::LoadMapFromText(text).ok()); }

    std::unique_ptr<engine::FrameLoop> loop_;
    std::unique_ptr<engine::UiHost> host;
    engine::Canvas* canvas = nullptr;
    std::shared_ptr<RecordingShell> shell;

private:
    std::vector<ObjectMap> savedLevels_;
};

}  // namespace boardtest
