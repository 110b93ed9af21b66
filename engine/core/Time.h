#pragma once

namespace engine {

// Frame time of the running FrameLoop. Scaled values follow timeScale; unscaled ones do not.
// Inside FixedUpdate, time() and deltaTime() give the fixed-step values.
class Time {
public:
    // Scaled seconds since the loop started, at the beginning of this frame.
    static double time();
    static double unscaledTime();
    // Scaled seconds of this frame (fixedDeltaTime inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0
    // Real seconds since start-up from the loop's clock; with the manual clock of
    // FrameLoop::Step it is the sum of the stepped frame durations.
    static double realtimeSinceStartup();
    // Number of the frame being run (the first frame is 1; 0 before any frame).
    static int frameCount();
    // Frame-rate request for the application loop (-1: platform default).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);  // values <= 0 are refused (logged)
    static double fixedTime();
    static bool inFixedTimeStep();
};

}  // namespace engine
