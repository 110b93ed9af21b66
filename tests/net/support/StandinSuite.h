#pragma once

#include <gtest/gtest.h>

#include "tests/net/support/StandinProcess.h"

namespace nettest {

// A test suite that shares one stand-in server, started once for the suite and reset before every
// test. `Suite` gives each fixture its own server pointer.
template <class Suite>
class StandinSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new StandinProcess(StandinProcess::FixtureSettings()); }
    // For a suite that sets the stand-in's clock to fixed dates, which the client's clock does not
    // follow: its server takes every request time (`static void SetUpTestSuite()` calls this).
    static void StartWithoutTimeWindow() {
        server_ = new StandinProcess(StandinProcess::FixtureSettings(), std::vector<std::string>{"--time-window", "0"});
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // Fails the test when the server did not start; callers return on HasFatalFailure().
    void SetUp() override {
        ASSERT_TRUE(server_->Running());
        server_->Reset();
    }

    static inline StandinProcess* server_ = nullptr;
};

}  // namespace nettest
