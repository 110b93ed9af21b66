#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiRegistry.h"
#include "game/editor/EditorComponents.h"
#include "tests/shell/LogCapture.h"

// A headless UI host over the project's assets, with the editor components registered: the
// screens run, lay out and draw frame by frame as in the tool. Long runs that need no pictures
// may go without the host (then frames are not drawn and there is no pointer input).
class EditorScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(TEST_ASSETS_DIR);
        engine::EventSystem::current().Reset();
        engine::Input::Reset();
        engine::LayoutRebuilder::Clear();
        StartHost();
        RegisterEditorComponents();
        log_ = std::make_unique<LogCapture>();
    }

    void TearDown() override {
        log_.reset();
        engine::EventSystem::current().Reset();
        host_.reset();
        loop_.reset();
    }

    void StartHost() {
        engine::UiHostOptions options;
        options.headless = true;
        auto host = engine::UiHost::Create(options);
        ASSERT_TRUE(host) << host.error();
        host_ = std::move(host.value());
    }

    // From here on frames run without the host (call before opening a screen).
    void DropHost() {
        host_.reset();
        loop_ = std::make_unique<engine::FrameLoop>();
        engine::RegisterUiComponents();
    }

    void RunFrame() {
        if (host_) {
            host_->RunFrame();
        } else {
            loop_->Step(1.0 / 60.0);
        }
    }

    // The screen of a template, after its first frame (set-up done).
    template <class T>
    T* Open(const std::string& templatePath, const std::function<void(T&)>& configure = nullptr) {
        engine::GameObject* root = engine::Object::Instantiate(templatePath);
        EXPECT_NE(root, nullptr) << templatePath;
        if (root == nullptr) {
            return nullptr;
        }
        T* screen = root->GetComponentInChildren<T>();
        EXPECT_NE(screen, nullptr) << templatePath;
        if (screen != nullptr && configure) {
            configure(*screen);
        }
        RunFrame();
        return screen;
    }

    // Runs frames while `going` holds, at most `maxFrames`; the number run.
    int RunWhile(const std::function<bool()>& going, int maxFrames) {
        int frames = 0;
        while (going() && frames < maxFrames) {
            RunFrame();
            ++frames;
        }
        return frames;
    }

    // Messages of one kind delivered so far that contain `part`.
    int Logged(engine::LogType type, const std::string& part) {
        engine::Log::DeliverPending();
        int n = 0;
        for (const LogCapture::Entry& e : log_->entries()) {
            n += e.type == type && e.text.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<engine::UiHost> host_;
    std::unique_ptr<engine::FrameLoop> loop_;
    std::unique_ptr<LogCapture> log_;
};
