#pragma once

#include <string>

#include "engine/core/Resources.h"
#include "sdk/Http.h"
#include "sdk/QovSDK.h"
#include "sdk/VerumoApp.h"
#include "sdk/VerumoSettings.h"
#include "tests/net/support/NetworkFixture.h"

namespace sdktest {

// The network fixture (stand-in server, frame loop, data folder, log record) with the fixture
// SDK settings (time-out 1 s, the SDK test salt) freshly loaded, and the SDK user record, clock
// and queue cleared around every test.
class SdkServerFixture : public nettest::NetworkFixture {
protected:
    static constexpr const char* kSdkSalt = "TestSdkSalt-012345678";
    static constexpr const char* kGameSalt = "TestSalt-0123456789ab";
    static constexpr const char* kSdkHost = "http://sdkserver.verumo.example";

    void SetUp() override {
        NetworkFixture::SetUp();
        Clear();
        VerumoSDK::Http::instance().Pause = false;
        VerumoSDK::Http::instance().IsPauseRequest = false;
    }
    void TearDown() override {
        Clear();
        NetworkFixture::TearDown();
    }
    static void Clear() {
        using VerumoSDK::VerumoApp;
        VerumoSDK::VerumoSettings::ResetInstance();
        engine::Resources::ClearCache();
        VerumoSDK::QovSDK::ClearCallBacks();
        VerumoApp::userdata = {};
        VerumoApp::cursertime = 0;
        VerumoApp::day_end = VerumoApp::day_end_last = 0;
        VerumoApp::week_end = VerumoApp::week_end_last = 0;
        VerumoApp::month_end = 0;
    }
};

}  // namespace sdktest
