#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiRegistry.h"

namespace engine::test {

// Instantiates a test template of tests/engine/ui/fixtures ("RenderProbe" is
// fixtures/Prefabs/RenderProbe.json); the resource root stays there for the rest of the test.
inline GameObject* InstantiateFixture(const std::string& name, Transform* parent = nullptr) {
    Resources::SetRoot(std::string(TEST_SOURCE_DIR) + "/fixtures");
    return Object::Instantiate("Prefabs/" + name, parent);
}

// A fresh runtime per test with a 1080 x 1920 screen and the project's assets.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop_ = std::make_unique<FrameLoop>();
        RegisterUiComponents();
        Resources::SetRoot(TEST_ASSETS_DIR);
        Application::SetScreenSize(1080, 1920);
        EventSystem::current().Reset();
        Input::Reset();
        Input::BeginFrame();
        LayoutRebuilder::Clear();
    }
    void TearDown() override {
        EventSystem::current().Reset();
        loop_.reset();
    }

    // A root canvas with a scaler at the reference size, placed over the screen.
    Canvas* MakeCanvas(const std::string& name = "Canvas") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        Canvas* c = go->AddComponent<Canvas>();
        go->AddComponent<CanvasScaler>()->Apply();
        return c;
    }

    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin,
                                   Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                                   Vector2 anchoredPosition) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }

    // A centred image of a plain colour.
    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 size, Vector2 pos,
                            Color color) {
        RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
        Image* img = rt->gameObject()->AddComponent<Image>();
        img->SetSprite(Image::WhiteSprite());
        img->SetColor(color);
        return img;
    }

    std::unique_ptr<FrameLoop> loop_;
};

// UiTest on a headless host, so that injected pointers and screenshots take the real path.
// Fixtures that add to SetUp return when HasFatalFailure() (no host).
class HeadlessUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UiHostOptions o;
        o.headless = true;
        auto h = UiHost::Create(o);
        ASSERT_TRUE(h) << h.error();
        host = std::move(h.value());
    }
    void TearDown() override {
        host.reset();
        UiTest::TearDown();
    }

    std::unique_ptr<UiHost> host;
};

}  // namespace engine::test
