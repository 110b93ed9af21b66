#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/http/HttpClient.h"
#include "net/Network.h"
#include "tests/net/support/StandinProcess.h"
#include "tests/net/support/StandinSuite.h"

namespace nettest {

struct LoggedLine {
    std::string text;
    std::string stack;
    engine::LogType type;
};

// A frame loop, a stand-in server that every framework host name reaches, a fresh data folder,
// the fixture settings (time-out 1 s) and a record of the log.
class NetworkFixture : public StandinSuite<NetworkFixture> {
protected:
    void SetUp() override {
        StandinSuite::SetUp();
        // A failed ASSERT in the base only returns from the base, so without this check the lines
        // below would use a server that has no port.
        if (HasFatalFailure()) {
            return;
        }
        engine::Resources::SetRoot(NET_TEST_FIXTURES);
        data_ = StandinProcess::ScratchFolder() /
                ("net-data-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name holds just the process id and the test name, so a repeated test, or one of the
        // same name in another suite, would otherwise find old files.
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        engine::Application::SetPersistentDataPath(data_.string());
        engine::HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(server_->Port())});
        engine::Log::SetGameThread();
        loop_ = std::make_unique<engine::FrameLoop>();
        logHook_ = engine::Log::AddHook(
            [this](const std::string& text, const std::string& stack, engine::LogType type) {
                log_.push_back({text, stack, type});
            });
        // The instance outlives a test, so a Pause left on by an earlier one would carry over.
        VerumoFW::Network::instance().Pause = false;
    }

    // The hook goes first because it writes to log_ through `this`.
    void TearDown() override {
        engine::Log::RemoveHook(logHook_);
        loop_.reset();
        engine::HttpClient::SetConnectTo({});
        std::filesystem::remove_all(data_);
    }

    // Runs frames of `dt` game seconds until `done` holds; false after `limit` of real time.
    bool RunUntil(const std::function<bool()>& done, double dt = 0.05,
                  std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // Tested before the first frame, so a condition that already holds runs none. `dt` is game
        // time and `limit` real time: 20 frames at 0.05 make one game second however long they
        // take.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            loop_->Step(dt);
            engine::HttpClient::Wait(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Runs `frames` frames of `dt` game seconds, giving the network a little real time each.
    void RunFrames(int frames, double dt = 0.05) {
        for (int i = 0; i < frames; ++i) {
            loop_->Step(dt);
            engine::HttpClient::Wait(std::chrono::milliseconds(5));
        }
    }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& line : log_) {
            if (line.type == engine::LogType::Error) {
                out.push_back(line.text);
            }
        }
        return out;
    }
    std::string DataFile(const std::string& name) const { return (data_ / name).string(); }

    std::unique_ptr<engine::FrameLoop> loop_;
    std::filesystem::path data_;
    std::vector<LoggedLine> log_;
    int logHook_ = -1;
};

}  // namespace nettest
