/*
 * Passes the frame loop's calls on to the single detail::World, which holds the clock, focus,
 * pause and quit state behind the static functions. Step runs a frame of a given length; Tick
 * measures the length with the clock and hands it to Step. Constructing a loop resets that world
 * and makes the loop current.
 */
#include "engine/core/FrameLoop.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
double SystemSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FrameLoop::FrameLoop() {
    auto& world = detail::World::Get();
    world.Reset();
    world.currentLoop = this;
    Log::SetGameThread();
}

FrameLoop::~FrameLoop() {
    auto& world = detail::World::Get();
    world.Reset();
    // A loop constructed later has put itself here, and its entry must survive this destructor.
    if (world.currentLoop == this) {
        world.currentLoop = nullptr;
    }
}

void FrameLoop::Step(double unscaledDelta) {
    detail::World::Get().RunFrame(unscaledDelta);
}

void FrameLoop::Tick() {
    auto& ts = detail::World::Get().time;
    double now = ts.clock ? ts.clock() : ts.manualRealtime;
    // The first tick after a clock change has no earlier reading to subtract, so it lasts 0
    // seconds; readings of 10.0 and then 10.5 give 0 and 0.5.
    double delta = ts.tickStarted ? now - ts.lastTickClock : 0.0;
    ts.tickStarted = true;
    ts.lastTickClock = now;
    Step(delta);
}

void FrameLoop::SetClock(std::function<double()> secondsNow) {
    auto& ts = detail::World::Get().time;
    ts.clock = std::move(secondsNow);
    // Lines the new clock up with the time already run: at manualRealtime 3, a first reading of
    // 100 gives 97, and 100 - 97 is 3 again.
    ts.clockStart = ts.clock ? ts.clock() - ts.manualRealtime : 0.0;
    // Readings of two different clocks cannot be subtracted, so the next Tick takes a new
    // baseline.
    ts.tickStarted = false;
}

void FrameLoop::UseSystemClock() {
    SetClock(&SystemSeconds);
}

FrameLoop* FrameLoop::Current() {
    return detail::World::Get().currentLoop;
}

bool FrameLoop::InFrame() {
    return detail::World::Get().inFrame;
}

int FrameLoop::AddSystem(FramePoint point, std::function<void()> system, int order) {
    return detail::World::Get().AddSystem(point, std::move(system), order);
}

void FrameLoop::RemoveSystem(int id) {
    detail::World::Get().RemoveSystem(id);
}

void FrameLoop::SetApplicationFocus(bool hasFocus) {
    detail::World::Get().DeliverFocus(hasFocus);
}

void FrameLoop::SetApplicationPause(bool paused) {
    detail::World::Get().DeliverPause(paused);
}

bool FrameLoop::applicationFocused() {
    return detail::World::Get().focused;
}

bool FrameLoop::applicationPaused() {
    return detail::World::Get().paused;
}

void FrameLoop::RequestQuit() {
    detail::World::Get().quitRequested = true;
}

bool FrameLoop::quitRequested() {
    return detail::World::Get().quitRequested;
}

void FrameLoop::Shutdown() {
    detail::World::Get().DeliverQuit();
}

}  // namespace engine
