#pragma once

namespace VerumoSDK {

// The counting rule of the SDK server clock's timer: each step adds the real time since the
// previous step to a running surplus and counts at most one second out of it. A step that
// follows a long gap (a pause) therefore still counts one second; the rest of the gap stays in
// the surplus and is never worked off.
class ServerClockStep {
public:
    // The first step's reference time (seconds since start-up).
    void Begin(double now) { lastRealtime_ = now; }

    // One step at `now`; true when it counts a second.
    bool Step(double now) {
        delta_ += now - lastRealtime_;
        bool counted = false;
        if (delta_ >= 1.0) {
            delta_ -= 1.0;
            counted = true;
        }
        lastRealtime_ = now;
        return counted;
    }

    double delta() const { return delta_; }
    double lastRealtime() const { return lastRealtime_; }

private:
    double lastRealtime_ = 0.0;
    double delta_ = 0.0;
};

}  // namespace VerumoSDK
