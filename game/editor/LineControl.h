#pragma once

#include <vector>

#include "engine/base/Result.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

// A polyline of points kept in step with a line renderer.
class LineControl : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> line;
    std::vector<engine::Vector3> listPoint;

    // No points, and none on the line.
    void Reset();
    // Appends a point; the line then shows every point in order.
    void AddPoint(engine::Vector3 point);
    // Drops the last point; the line then shows the rest. Without points it fails and changes
    // nothing.
    engine::Status RemovePoint();

    // Fields: line (ref to a line renderer), listPoint ([[x, y, z], ...]).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ShowPoints();
};
