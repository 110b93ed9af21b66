#include "sdk/QovSDK.h"

#include "engine/base/Saturating.h"
#include "engine/core/Time.h"
#include "sdk/VerumoApp.h"

namespace VerumoSDK {

void QovSDK::Start() {
    StartCoroutine(ServerClockTimer());
}

void QovSDK::Update() {
    RunNextCallBack();
}

engine::Routine QovSDK::ServerClockTimer() {
    clock_.Begin(engine::Time::realtimeSinceStartup());
    while (true) {
        if (clock_.Step(engine::Time::realtimeSinceStartup())) {
            // A server time at the very end of the range stays there instead of overflowing.
            VerumoApp::cursertime = engine::SaturatingAdd<std::int64_t>(VerumoApp::cursertime, 1);
        }
        co_await waitOne_;
    }
}

}  // namespace VerumoSDK
