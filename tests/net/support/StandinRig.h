#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/http/HttpClient.h"
#include "tests/net/support/StandinProcess.h"

namespace nettest {

// A stand-in server on loopback with every connection sent to it, a frame loop and a data folder
// of its own, for benchmarks that drive a client for the whole run.
struct StandinRig {
    StandinProcess server{StandinProcess::FixtureSettings()};
    std::unique_ptr<engine::FrameLoop> loop;
    std::filesystem::path data;

    // `name` names the data folder; `resources` is the resource root (the test fixtures).
    StandinRig(const std::string& name, const std::string& resources) {
        engine::Resources::SetRoot(resources);
        data = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        engine::Application::SetPersistentDataPath(data.string());
        engine::HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(server.Port())});
        loop = std::make_unique<engine::FrameLoop>();
    }
    ~StandinRig() {
        loop.reset();
        std::filesystem::remove_all(data);
    }
    StandinRig(const StandinRig&) = delete;
    StandinRig& operator=(const StandinRig&) = delete;

    // One frame, then a short wait for the transfers under way.
    void Frame() {
        loop->Step(1.0 / 60.0);
        engine::HttpClient::Wait(std::chrono::milliseconds(1));
    }
};

}  // namespace nettest
