#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FirstScene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/java/InProcessJava.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHost.h"
#include "game/screens/ScreensComponents.h"
#include "game/screens/UIHome.h"
#include "sdk/QovSDK.h"
#include "sdk/standin/VerumoSdkStandin.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/ShellComponents.h"
#include "shell/Tool.h"
#include "shell/UIManager.h"

namespace screenstest {

// The game's first scene on a headless host (540 x 960, half the reference size), with the
// SDK stand-in answering at once and recording every call, and the player file in the test
// folder. `record` (when given) is written to the player file before the scene starts, so the
// start-up reads it.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(TEST_ASSETS_DIR);
        engine::Resources::ClearCache();
        engine::UiHostOptions options;
        options.headless = true;
        // A small target keeps the frames cheap; the gallery wants the half-size picture.
        if (std::getenv("SCREENS_GALLERY_DIR") == nullptr) {
            options.width = 270;
            options.height = 480;
        }
        auto made = engine::UiHost::Create(options);
        ASSERT_TRUE(made) << made.error();
        host = std::move(made.value());
        engine::Audio::SetBackend(std::make_unique<engine::SilentAudioBackend>());
        engine::RegisterAudioLoaders();
        engine::RegisterAudioComponents();
        RegisterShellComponents();
        RegisterScreensComponents();
        engine::Application::SetInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::EventSystem::current().Reset();
        engine::Input::Reset();

        standin::StandinSettings settings;
        settings.answerDelayMs = 0;
        settings.answerThreads = 1;
        Configure(settings);
        standin = standin::VerumoSdkStandin::Create(settings, java);
        engine::JavaEnvironment::SetCurrent(java);

        std::filesystem::remove(DataPath::PlayerDataFilePath());
        std::filesystem::remove(DataPath::TipsLevelFilePath());
        DataManager::Instance() = DataManager();
        if (std::optional<PlayerData> saved = InitialRecord()) {
            ASSERT_TRUE(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), *saved));
        }
    }

    void TearDown() override {
        if (standin) {
            standin->WaitIdle();
        }
        engine::Scene::Unload();
        engine::Tween::KillAll();
        EventManager::RemoveAllEvents();
        VerumoSDK::QovSDK::ClearCallBacks();
        engine::JavaEnvironment::SetCurrent(nullptr);
        engine::Application::ClearInternetReachability();
        engine::Application::ResetQuit();
        host.reset();
    }

    // Hooks for a test fixture: the stand-in's outcomes and the record on disk at start.
    virtual void Configure(standin::StandinSettings& settings) { (void)settings; }
    virtual std::optional<PlayerData> InitialRecord() { return std::nullopt; }

    // Loads the first scene with an SDK host and runs its start-up; the SDK start answer has
    // been taken in when it returns.
    void StartGame() {
        engine::Scene::Load(FirstScene::kName, [] {
            FirstScene::Build();
            engine::GameObject::Create("QovSDK")->AddComponent<VerumoSDK::QovSDK>();
        });
        Frames(2);
        SettleSdk();
        Frames(30);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            host->RunFrame();
        }
    }
    // Lets every SDK answer sent so far reach the game and the work it queues run.
    void SettleSdk() {
        for (int round = 0; round < 5; ++round) {
            ASSERT_TRUE(standin->WaitIdle());
            Frames(4);
            if (VerumoSDK::QovSDK::PendingCallBacks() == 0) {
                Frames(2);
                return;
            }
        }
    }

    // Start-up, then play on the home screen: the first board is shown.
    void GoToBoard() {
        StartGame();
        Tap(engine::Scene::FindObjectOfType<UIHome>(), "Bg/PlayBox");
        ASSERT_TRUE(Shown("UIMain"));
    }
    // The board's report of a pass; the level-pass pop-up is up when it returns.
    void PassLevel() {
        Manager().GetImgCorrect({0, 0, 0}, 1.0f);
        Frames(75);
        SettleSdk();
        Frames(10);
    }

    UIManager& Manager() { return UIManager::Instance(); }
    PlayerData& Record() { return DataManager::Instance().playerData; }
    // The record as the player file holds it now.
    PlayerData Saved() {
        std::optional<PlayerData> saved =
            Tool::UniversalLoadDataByBF<PlayerData>(DataPath::PlayerDataFilePath());
        EXPECT_TRUE(saved.has_value()) << "no player file";
        return saved.value_or(PlayerData{});
    }

    // The registered screen of that name and class; null when absent.
    template <class T>
    T* Screen(const std::string& name) {
        auto it = Manager().uis.find(name);
        return it == Manager().uis.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    bool Shown(const std::string& name) { return Manager().GetUIActive(name); }

    // Taps the object at `path` below `root` through pointer events, then lets the screens'
    // animations and the SDK's answers run out.
    void Tap(engine::Component* root, const std::string& path) {
        ASSERT_NE(root, nullptr) << "no screen for " << path;
        engine::Transform* target = path.empty() ? root->transform() : root->transform()->Find(path);
        ASSERT_NE(target, nullptr) << "no " << path << " in " << root->name();
        ASSERT_TRUE(target->gameObject()->activeInHierarchy()) << path << " is hidden";
        const engine::Vector3 at = target->position();
        host->Tap({at.x, at.y});
        Frames(2);
        SettleSdk();
        Frames(30);
    }

    std::string TextAt(engine::Component* root, const std::string& path) {
        engine::Transform* t = root != nullptr ? root->transform()->Find(path) : nullptr;
        auto* text = t != nullptr ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text() : std::string("<no text at " + path + ">");
    }

    // The calls the stand-in received, as "Method arg arg ..." (listeners print as objects).
    std::vector<std::string> SdkCalls(const std::string& method = {}) {
        std::vector<std::string> out;
        for (const standin::CallRecord& call : standin->calls()) {
            if (!method.empty() && call.method != method) {
                continue;
            }
            std::string line = call.method;
            for (const engine::JavaValue& arg : call.args) {
                line += " " + arg.ToString();
            }
            out.push_back(line);
        }
        return out;
    }
    int CountCalls(const std::string& method) { return static_cast<int>(SdkCalls(method).size()); }

    std::unique_ptr<engine::UiHost> host;
    std::shared_ptr<engine::InProcessJava> java = std::make_shared<engine::InProcessJava>();
    std::shared_ptr<standin::VerumoSdkStandin> standin;
};

}  // namespace screenstest
