#pragma once

#include <functional>

namespace engine {

// Named points of a frame where other modules hook their per-frame systems.
enum class FramePoint {
    EarlyUpdate,     // input, UI events, queued network results: before FixedUpdate and Update
    PostLateUpdate,  // after LateUpdate and tweens: layout and canvas rebuilds
    Render,          // drawing
    EndOfFrame,      // after end-of-frame routines, before deferred destruction
};

// The frame loop and owner of the runtime (scene objects, routines, tweens, systems). Exactly one
// is meant to exist; constructing one starts from an empty scene with time at zero, and
// destroying it destroys every object (their OnDisable/OnDestroy run) and drops all systems.
//
// Order of one frame:
//  1. engine::Log::DeliverPending (log hooks)
//  2. EarlyUpdate systems
//  3. Start of newly enabled components, then focus and pause events held back for them
//  4. FixedUpdate steps (as many as the accumulated scaled time allows), then Start again for
//     components enabled during them
//  5. Update
//  6. routine resumption (all waits but end-of-frame)
//  7. LateUpdate
//  8. tweens
//  9. PostLateUpdate systems, Render systems
// 10. end-of-frame routines, EndOfFrame systems
// 11. deferred destruction (Destroy calls of this frame and delayed ones that are due), then a
//     scene load requested during the frame
// Components enabled during steps 5 to 11 start in the next frame.
//
// The whole engine_core API belongs to the game thread (the one that runs the frames); other
// threads hand work over through their own queues (see engine::Log for messages).
class FrameLoop {
public:
    FrameLoop();
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Runs one frame that lasted exactly `unscaledDelta` seconds (tests, fixed-rate drivers).
    // Negative values count as 0.
    void Step(double unscaledDelta);
    // Runs one frame whose duration is measured with the clock.
    void Tick();
    // Clock in seconds (any origin) for Tick and realtimeSinceStartup. Default: the manual clock,
    // advanced by Step; UseSystemClock() selects the monotonic system clock.
    void SetClock(std::function<double()> secondsNow);
    void UseSystemClock();

    static FrameLoop* Current();
    // Whether a frame is being run (destruction is deferred only then).
    static bool InFrame();

    // Registers a per-frame system; systems of one point run by ascending order, then by
    // registration. Returns an id for RemoveSystem. Safe to call from inside a system.
    static int AddSystem(FramePoint point, std::function<void()> system, int order = 0);
    static void RemoveSystem(int id);

    // Delivered to every active-and-enabled component that has started: at once, or, while
    // components wait for their Start (a scene just loaded, the input step of its first frame),
    // right after those Starts. The state below changes at once.
    static void SetApplicationFocus(bool hasFocus);
    static void SetApplicationPause(bool paused);
    static bool applicationFocused();
    static bool applicationPaused();
    // Quit request for the application loop; OnApplicationQuit runs in Shutdown.
    static void RequestQuit();
    static bool quitRequested();
    // Sends OnApplicationQuit to every active-and-enabled component (once).
    void Shutdown();
};

}  // namespace engine
