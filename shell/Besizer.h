#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace engine {
class Transform;
}

namespace VerumoFW {

// Curve mathematics of the curved move: quadratic and cubic Bezier points, a sampled quadratic
// path, points between two points and rotation about an axis.
class Besizer {
public:
    // Samples taken by Bezier2Path.
    float _pointCount = 5;

    // `source` rotated by `angle` degrees about the axis through the origin along `axis`
    // (unchanged for a zero axis).
    engine::Vector3 Rotate(engine::Vector3 source, engine::Vector3 axis, float angle) const;
    // start + the way to end scaled by percent; start when the points are within 1e-5.
    engine::Vector3 GetBetweenPoint(engine::Vector3 start, engine::Vector3 end, float percent) const;
    // start moved `distance` towards end; start when the points are within 1e-5.
    engine::Vector3 GetBetweenPointByDis(engine::Vector3 start, engine::Vector3 end, float distance) const;

    // A curved move bending by a random angle: -60 to -10 degrees when dir, else 10 to 60.
    engine::Tween DoBezierMov(engine::Transform* tf, engine::Vector3 endPos, float duration, bool dir) const;
    // A Catmull-Rom path move through the midpoint of the way rotated by `ang` degrees about the
    // start position (taken as an axis), then `endPos`. `dir` is not used.
    engine::Tween DoBezierMov(engine::Transform* tf, engine::Vector3 endPos, float duration, bool dir,
                              float ang) const;

    // Points of the quadratic curve at t = 1/n, 2/n, ..., 1 for n = _pointCount (whole part): the
    // start itself is not included, the last point is the end.
    std::vector<engine::Vector3> Bezier2Path(engine::Vector3 startPos, engine::Vector3 controlPos,
                                             engine::Vector3 endPos) const;
    engine::Vector3 Bezier2(engine::Vector3 startPos, engine::Vector3 controlPos, engine::Vector3 endPos,
                            float t) const;
    engine::Vector3 Bezier3(engine::Vector3 startPos, engine::Vector3 controlPos1,
                            engine::Vector3 controlPos2, engine::Vector3 endPos, float t) const;
};

}  // namespace VerumoFW
