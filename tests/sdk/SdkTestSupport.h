#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/java/InProcessJava.h"
#include "sdk/QovSDK.h"
#include "sdk/QovSDKInfo.h"
#include "sdk/VerumoApp.h"
#include "sdk/standin/VerumoSdkStandin.h"

namespace sdktest {

// Every log message that reaches the hooks, with the thread it reached them on.
class LogCapture {
public:
    LogCapture() {
        id_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
            std::lock_guard<std::mutex> guard(lock_);
            entries_.push_back({text, type, std::this_thread::get_id()});
        });
    }
    ~LogCapture() { engine::Log::RemoveHook(id_); }

    struct Entry {
        std::string text;
        engine::LogType type;
        std::thread::id thread;
    };
    std::vector<Entry> entries() const {
        std::lock_guard<std::mutex> guard(lock_);
        return entries_;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const Entry& e : entries()) {
            n += e.text == text;
        }
        return n;
    }
    bool Contains(const std::string& part, engine::LogType type) const {
        return ContainsSince(0, part, type);
    }
    // Among the entries from index `from` on.
    bool ContainsSince(size_t from, const std::string& part, engine::LogType type) const {
        auto all = entries();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].type == type && all[i].text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    int id_ = 0;
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
};

// A stand-in SDK that answers at once on one thread of its own, a frame loop with a QovSDK host,
// and a clean queue and attribution record around every test.
class SdkTest : public ::testing::Test {
protected:
    SdkTest() {
        engine::Log::SetGameThread();
        VerumoSDK::QovSDK::ClearCallBacks();
        QovSDKInfo::Reset();
        standin::StandinSettings s;
        s.answerDelayMs = 0;
        s.answerThreads = 1;
        standin = standin::VerumoSdkStandin::Create(s, java);
        engine::JavaEnvironment::SetCurrent(java);
    }
    ~SdkTest() override {
        standin->WaitIdle();
        engine::JavaEnvironment::SetCurrent(nullptr);
        VerumoSDK::QovSDK::ClearCallBacks();
        QovSDKInfo::Reset();
    }

    void AddHost() { engine::GameObject::Create("QovSDK")->AddComponent<VerumoSDK::QovSDK>(); }
    // Lets every answer sent so far reach the queue.
    void WaitAnswers() { ASSERT_TRUE(standin->WaitIdle()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop.Step(1.0 / 60);
        }
    }

    LogCapture log;
    engine::FrameLoop loop;
    std::shared_ptr<engine::InProcessJava> java = std::make_shared<engine::InProcessJava>();
    std::shared_ptr<standin::VerumoSdkStandin> standin;
};

}  // namespace sdktest
