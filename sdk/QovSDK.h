#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "sdk/ServerClockStep.h"

namespace VerumoSDK {

// Host of the SDK on the game thread: runs the SDK answers queued from the SDK's own threads,
// one per frame, and advances the SDK server clock (VerumoApp::cursertime) once a second.
// The queue belongs to the class and exists before any host: answers that arrive early wait.
class QovSDK : public engine::Component {
public:
    using Action = std::function<void()>;

    QovSDK() = default;

    // Any thread: appends an action to the queue.
    static void AddCallBack(Action action);
    // Game thread: runs the oldest queued action; false when none was queued. The frame step
    // of a host calls it once.
    static bool RunNextCallBack();
    static std::size_t PendingCallBacks();
    // Drops every queued action (tests, shutdown).
    static void ClearCallBacks();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine ServerClockTimer();

    engine::WaitForSecondsRealtime waitOne_{1.0};  // real time: the game's time scale must not slow the clock
    ServerClockStep clock_;
};

}  // namespace VerumoSDK
