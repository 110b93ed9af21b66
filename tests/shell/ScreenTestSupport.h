#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"
#include "shell/EventManager.h"
#include "shell/INoNetworkScreen.h"
#include "shell/IToastScreen.h"
#include "shell/ShellComponents.h"
#include "shell/UIBase.h"

namespace shelltest {

// What the test screens report, in order: "create S", "open S", "close S".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A screen that writes its three operations to the journal.
class TestScreen : public UIBase {
public:
    void OnCreateUI() override { Journal().push_back("create " + name()); }
    void OnOpenUI() override { Journal().push_back("open " + name()); }
    void OnCloseUI() override { Journal().push_back("close " + name()); }
};

// A screen that replaces the activation moment: no open animation, no OnOpenUI.
class ReplacingScreen : public TestScreen {
protected:
    void OnEnable() override { Journal().push_back("own enable " + name()); }
};

class TestToast : public TestScreen, public IToastScreen {
public:
    void SetTips(const std::string& tips, float stayTime) override {
        Journal().push_back("tips " + tips + " " + std::to_string(stayTime));
    }
};

class TestNoNetwork : public TestScreen, public INoNetworkScreen {
public:
    void SetCallBack(std::function<void()> retry) override { callBack = std::move(retry); }
    std::function<void()> callBack;
};

// Test templates live in tests/shell/fixtures (screens under Prefabs/UI/ there).
inline std::string TestRoot() {
    return std::string(TEST_TREE_DIR) + "/shell/fixtures";
}

// A frame loop, the test screen types, a 1080 x 1920 screen and an empty journal.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() {
        engine::RegisterUiComponents();
        RegisterShellComponents();
        engine::ComponentRegistry::Register<TestScreen>("TestScreen");
        engine::ComponentRegistry::Register<TestToast>("TestToast");
        engine::ComponentRegistry::Register<TestNoNetwork>("TestNoNetwork");
        engine::Resources::SetRoot(TestRoot());
        engine::Resources::ClearCache();
        engine::Application::SetScreenSize(1080, 1920);
        engine::Application::SetScreenDpi(420);
        Journal().clear();
    }
    ~ScreenTest() override { EventManager::RemoveAllEvents(); }

    void Frame(double seconds = 1.0 / 60) { loop.Step(seconds); }

    // A screen object made inactive, so fields can be set before its creation moment.
    template <class T = TestScreen>
    T* MakeScreen(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->SetActive(false);
        return go->AddComponent<T>();
    }

    engine::FrameLoop loop;
};

}  // namespace shelltest
