#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

// Tween helpers: the game's delay timer, curved moves, clock texts, a random point on a circle
// and the removal of an object's children. A null target is an error (std::invalid_argument).
class TweenExt {
public:
    // A timer bound to `tf`: fires after `duration` seconds (then the caller's OnComplete runs).
    // It is a zero-length tween of the local z to its present value, so firing changes nothing;
    // it dies silently with its transform.
    static engine::Tween DoDelay(engine::Transform* tf, float duration);
    static engine::Tween DoDelay(engine::Component* mono, float duration);

    // Curved move to `endPos` bending to a random side.
    static engine::Tween DoBezierMove(engine::Transform* tf, engine::Vector3 endPos, float duration);
    static engine::Tween DoBezierMove(engine::Transform* tf, engine::Vector3 endPos, float duration,
                                      bool dir);
    static engine::Tween DoBezierMove(engine::Transform* tf, engine::Vector3 endPos, float duration, bool dir,
                                      float ang);

    static engine::Vector3 Copy(engine::Vector3 point) { return point; }

    // Clock texts of a duration in seconds; a negative duration gives the text of its size.
    // ToSecond: "ss"; ToMinute: "m:ss" (125 gives "2:05"); ToHour: "hh:mm:ss" (hours not limited).
    static std::string ToSecond(std::int64_t value);
    static std::string ToMinute(std::int64_t value);
    static std::string ToHour(std::int64_t value);

    // A point on the circle of `radius` around `center` (x-y plane) at a random whole angle in
    // degrees from startRange up to, not including, endRange.
    static engine::Vector3 RandomCircle(engine::Vector3 center, float radius, int startRange, int endRange);

    // Destroys every child of `parent`: at once for -1, at the end of this frame for 0, else
    // after `delay` seconds.
    static void RemoveAllChild(engine::Transform* parent, float delay);
};
