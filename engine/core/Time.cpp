/*
 * Reads and changes the TimeState held by detail::World; nothing is cached here, so a setter's
 * effect shows in the next read. While inFixed is set, time and deltaTime switch to the fixed-step
 * values, and the unscaled ones do not.
 */
#include "engine/core/Time.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
detail::TimeState& T() {
    return detail::World::Get().time;
}
}  // namespace

double Time::time() {
    return T().inFixed ? T().fixedTime : T().time;
}
double Time::unscaledTime() {
    return T().unscaledTime;
}
float Time::deltaTime() {
    return T().inFixed ? T().fixedDelta : static_cast<float>(T().delta);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(T().unscaledDelta);
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    // NaN fails the comparison as well and becomes 0.
    T().timeScale = scale > 0.0f ? scale : 0.0f;
}
double Time::realtimeSinceStartup() {
    return detail::World::Get().RealtimeNow();
}
int Time::frameCount() {
    return T().frameCount;
}
int Time::targetFrameRate() {
    return T().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    T().targetFrameRate = fps;
}
float Time::fixedDeltaTime() {
    return T().fixedDelta;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated test so that NaN is refused too; the old step then stays.
    if (!(seconds > 0.0f)) {
        Log::Error("Time::SetFixedDeltaTime: the step must be above 0");
        return;
    }
    T().fixedDelta = seconds;
}
double Time::fixedTime() {
    return T().fixedTime;
}
bool Time::inFixedTimeStep() {
    return T().inFixed;
}

}  // namespace engine
