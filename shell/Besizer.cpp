#include "shell/Besizer.h"

#include <cmath>
#include <stdexcept>

#include "engine/base/Random.h"
#include "engine/core/Transform.h"

namespace VerumoFW {

engine::Vector3 Besizer::Rotate(engine::Vector3 source, engine::Vector3 axis, float angle) const {
    const engine::Vector3 k = axis.normalized();
    if (k == engine::Vector3{}) {
        return source;
    }
    const float radians = angle * 0.017453292f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Rodrigues' rotation formula.
    return source * c + engine::Vector3::Cross(k, source) * s +
           k * (engine::Vector3::Dot(k, source) * (1.0f - c));
}

engine::Vector3 Besizer::GetBetweenPoint(engine::Vector3 start, engine::Vector3 end, float percent) const {
    const engine::Vector3 way = end - start;
    return start + way.normalized() * (way.magnitude() * percent);
}

engine::Vector3 Besizer::GetBetweenPointByDis(engine::Vector3 start, engine::Vector3 end,
                                              float distance) const {
    return start + (end - start).normalized() * distance;
}

engine::Tween Besizer::DoBezierMov(engine::Transform* tf, engine::Vector3 endPos, float duration,
                                   bool dir) const {
    // Checked before the draws, so a refused call leaves the shared generator where it was.
    if (tf == nullptr) {
        throw std::invalid_argument("Besizer::DoBezierMov: no transform to move");
    }
    // Both draws always happen, in this order, so the shared generator advances the same way.
    const float a = engine::Random::Range(-60.0f, -10.0f);
    const float b = engine::Random::Range(10.0f, 60.0f);
    return DoBezierMov(tf, endPos, duration, dir, dir ? a : b);
}

engine::Tween Besizer::DoBezierMov(engine::Transform* tf, engine::Vector3 endPos, float duration, bool,
                                   float ang) const {
    if (tf == nullptr) {
        throw std::invalid_argument("Besizer::DoBezierMov: no transform to move");
    }
    const engine::Vector3 start = tf->position();
    const engine::Vector3 mid = GetBetweenPoint(start, endPos, 0.5f);
    const engine::Vector3 control = Rotate(mid, start, ang);
    return engine::DOPath(tf, {control, endPos}, duration, engine::PathType::CatmullRom,
                          engine::PathMode::Full3D, 10);
}

std::vector<engine::Vector3> Besizer::Bezier2Path(engine::Vector3 startPos, engine::Vector3 controlPos,
                                                  engine::Vector3 endPos) const {
    std::vector<engine::Vector3> points;
    // Also keeps a NaN or negative count from reaching the integer conversion.
    if (!(_pointCount >= 1.0f) || _pointCount > 1e6f) {
        return points;
    }
    const int n = static_cast<int>(_pointCount);
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        points.push_back(Bezier2(startPos, controlPos, endPos, static_cast<float>(i) / _pointCount));
    }
    return points;
}

engine::Vector3 Besizer::Bezier2(engine::Vector3 startPos, engine::Vector3 controlPos, engine::Vector3 endPos,
                                 float t) const {
    const float u = 1.0f - t;
    return startPos * (u * u) + controlPos * (2.0f * t * u) + endPos * (t * t);
}

engine::Vector3 Besizer::Bezier3(engine::Vector3 startPos, engine::Vector3 controlPos1,
                                 engine::Vector3 controlPos2, engine::Vector3 endPos, float t) const {
    const float u = 1.0f - t;
    return startPos * (u * u * u) + controlPos1 * (3.0f * t * u * u) + controlPos2 * (3.0f * t * t * u) +
           endPos * (t * t * t);
}

}  // namespace VerumoFW
