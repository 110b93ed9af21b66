/*
 * Builds delay and curve tweens from the engine's tween call and Besizer, turns second counts into
 * clock texts, picks points on a circle and clears an object's children. Nothing is kept between
 * calls here, though the random picks advance the engine's shared generator. The clock texts share
 * one path: the sign is dropped first, then the parts are split off and padded to two digits.
 */
#include "shell/TweenExt.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "shell/Besizer.h"

namespace {

// |value| without overflow for the most negative value.
std::uint64_t Magnitude(std::int64_t value) {
    // Unsigned subtraction wraps, so -5 gives 5 and the most negative value gives 2^63, which the
    // signed type could not hold.
    return value < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(value)
                     : static_cast<std::uint64_t>(value);
}

void RequireTarget(const void* target, const char* operation) {
    if (target == nullptr) {
        throw std::invalid_argument(std::string("TweenExt::") + operation + ": no target");
    }
}

std::string TwoDigits(std::uint64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// The "{0:00}" form of a float: rounded to a whole number, at least two digits.
std::string TwoDigits(float value) {
    const long long whole = std::llround(value);
    // The sign goes in front of the padded digits, so -5 gives "-05".
    return whole < 0 ? "-" + TwoDigits(static_cast<std::uint64_t>(-whole))
                     : TwoDigits(static_cast<std::uint64_t>(whole));
}

}  // namespace

engine::Tween TweenExt::DoDelay(engine::Transform* tf, float duration) {
    RequireTarget(tf, "DoDelay");
    return engine::DOLocalMoveZ(tf, tf->localPosition().z, 0.0f).SetDelay(duration);
}

engine::Tween TweenExt::DoDelay(engine::Component* mono, float duration) {
    // Must come before mono->transform(), which needs a valid component.
    RequireTarget(mono, "DoDelay");
    return DoDelay(mono->transform(), duration);
}

engine::Tween TweenExt::DoBezierMove(engine::Transform* tf, engine::Vector3 endPos, float duration) {
    // Checked before the draw, so a refused call leaves the shared generator where it was.
    RequireTarget(tf, "DoBezierMove");
    // A draw above the midpoint picks true, 5000 or less picks false.
    const bool dir = engine::Random::Range(0.0f, 10000.0f) > 5000.0f;
    return DoBezierMove(tf, endPos, duration, dir);
}

engine::Tween TweenExt::DoBezierMove(engine::Transform* tf, engine::Vector3 endPos, float duration,
                                     bool dir) {
    return VerumoFW::Besizer().DoBezierMov(tf, endPos, duration, dir);
}

engine::Tween TweenExt::DoBezierMove(engine::Transform* tf, engine::Vector3 endPos, float duration, bool dir,
                                     float ang) {
    return VerumoFW::Besizer().DoBezierMov(tf, endPos, duration, dir, ang);
}

std::string TweenExt::ToSecond(std::int64_t value) {
    return TwoDigits(Magnitude(value) % 60);
}

std::string TweenExt::ToMinute(std::int64_t value) {
    const std::uint64_t v = Magnitude(value);
    // Minutes are not wrapped into hours: 3725 gives "62:05".
    return std::to_string(v / 60) + ":" + TwoDigits(v % 60);
}

std::string TweenExt::ToHour(std::int64_t value) {
    const std::uint64_t v = Magnitude(value);
    float s = static_cast<float>(v);
    float minutes = 0;
    float hours = 0;
    // Below 60 the minutes and hours stay 0, so 59 gives "00:00:59". For 3725 this step leaves 62
    // minutes and 5 seconds.
    if (v >= 60) {
        minutes = std::floor(s / 60.0f);
        s = std::fmod(s, 60.0f);
    }
    // Continues from the whole minutes: 62 becomes 1 hour and 2 minutes, giving "01:02:05".
    if (minutes >= 60) {
        hours = std::floor(minutes / 60.0f);
        minutes = std::floor(std::fmod(minutes, 60.0f));
    }
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(s);
}

engine::Vector3 TweenExt::RandomCircle(engine::Vector3 center, float radius, int startRange, int endRange) {
    const int angle = engine::Random::Range(startRange, endRange);
    // The factor turns degrees into radians; an angle of 90 puts the point `radius` above the
    // center in y.
    const float theta = static_cast<float>(angle) * 0.017453292f;
    return {center.x + std::cos(theta) * radius, center.y + std::sin(theta) * radius, center.z};
}

void TweenExt::RemoveAllChild(engine::Transform* parent, float delay) {
    RequireTarget(parent, "RemoveAllChild");
    // Weak handles, not the child list itself: destroying at once takes children out of that
    // list, and a child's OnDestroy may destroy a sibling before the walk reaches it.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (engine::Transform* child : parent->children()) {
        children.emplace_back(child->gameObject());
    }
    for (const engine::Ref<engine::GameObject>& child : children) {
        // Empty when an earlier pass of this loop already destroyed the child.
        if (!child) {
            continue;
        }
        // Only exactly -1 selects immediate destruction; every other delay is handed to Destroy
        // unchanged.
        if (delay == -1.0f) {
            engine::Object::DestroyImmediate(child.get());
        } else {
            engine::Object::Destroy(child.get(), delay);
        }
    }
}
