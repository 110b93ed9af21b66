/*
 * Checks the clock that counts server time in whole seconds, first alone with given step times and
 * then inside the host with real frames. A step adds at most one second, so time lost in a pause
 * stays in the surplus and the clock remains behind.
 */
#include <vector>

#include "SdkTestSupport.h"
#include "engine/core/Time.h"
#include "sdk/ServerClockStep.h"

namespace {

using namespace VerumoSDK;

TEST(ServerClockStepTest, AtMostOneSecondPerStepAndASurplusIsNeverWorkedOff) {
    struct Case {
        const char* what;
        std::vector<double> steps;  // times of the steps after the first at 0
        int counted;
        double surplus;
    };
    // In the pause row the steps at 1 and 2 count, the one at 7 counts once and leaves 4, and 8
    // and 9 count again: 5 counted, surplus 4.
    const std::vector<Case> cases = {
        {"first step counts nothing", {}, 0, 0.0},
        {"one second per step", {1, 2, 3}, 3, 0.0},
        {"late steps leave a surplus", {1.5, 3.0}, 2, 1.0},
        {"a five-second pause counts once", {1, 2, 7, 8, 9}, 5, 4.0},
        {"short steps add up", {0.5, 1.0, 1.5, 2.0}, 2, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerClockStep clock;
        clock.Begin(0.0);
        int counted = clock.Step(0.0) ? 1 : 0;
        for (double t : c.steps) {
            counted += clock.Step(t) ? 1 : 0;
        }
        EXPECT_EQ(counted, c.counted);
        EXPECT_DOUBLE_EQ(clock.delta(), c.surplus);
    }
}

class QovSDKClockTest : public sdktest::SdkTest {};

TEST_F(QovSDKClockTest, TheHostCountsRealSecondsAndFallsBehindAfterAPause) {
    VerumoApp::cursertime = 1000;
    AddHost();
    engine::Time::SetTimeScale(0.0f);  // the clock runs on real time, not game time
    for (int i = 0; i < 20; ++i) {
        loop.Step(0.5);  // ten real seconds
    }
    std::int64_t beforePause = VerumoApp::cursertime;
    EXPECT_GE(beforePause - 1000, 9);
    EXPECT_LE(beforePause - 1000, 10);
    loop.Step(5.0);  // the application was paused for five seconds
    EXPECT_EQ(VerumoApp::cursertime, beforePause + 1);
    for (int i = 0; i < 20; ++i) {
        loop.Step(0.5);
    }
    // One second for the pause plus ten for the 20 half-second steps.
    EXPECT_EQ(VerumoApp::cursertime, beforePause + 11);  // still four seconds behind
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(QovSDKClockTest, AServerTimeAtTheEndOfTheRangeStaysThere) {
    VerumoApp::cursertime = INT64_MAX - 1;
    AddHost();
    for (int i = 0; i < 10; ++i) {
        loop.Step(1.0);
    }
    EXPECT_EQ(VerumoApp::cursertime, INT64_MAX);
    // The fixture does not reset this static, so later tests would start at the limit.
    VerumoApp::cursertime = 0;
}

}  // namespace
