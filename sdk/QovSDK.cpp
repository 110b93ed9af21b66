#include "sdk/QovSDK.h"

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
            VerumoApp::cursertime += 1;
        }
        co_await waitOne_;
    }
}

}  // namespace VerumoSDK
