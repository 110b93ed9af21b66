/*
 * Turns a list of points into pixel-space quads, one for each segment that has a length on screen.
 * The points are set from code or read from template fields, and the component is registered with
 * WorldRenderers while it is enabled. CollectQuads first projects the points and sums their pixel
 * distances, then uses those sums to blend width and colour along the line.
 */
#include "engine/ui/LineRenderer.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer: position index " + std::to_string(index) + " is outside 0.." +
                   std::to_string(positionCount() - 1));
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

// A bad index is not logged here, unlike in SetPosition; it gives a default Vector3.
Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::CollectQuads(const WorldView& view, std::vector<WorldQuad>& out) {
    if (positions_.size() < 2) {
        return;
    }
    std::vector<Vector2> px;
    std::vector<float> scale;
    // along[i] is the pixel length of the line from the first point to point i, so it shares its
    // index with px and scale.
    std::vector<float> along{0.0f};
    for (const Vector3& p : positions_) {
        const Vector3 world = useWorldSpace_ ? p : transform()->TransformPoint(p);
        px.push_back(view.ToPixel(world));
        scale.push_back(view.PixelsPerUnitAt(world));
    }
    for (size_t i = 1; i < px.size(); ++i) {
        along.push_back(along.back() + Vector2::Distance(px[i - 1], px[i]));
    }
    float total = along.back() > 0.0f ? along.back() : 1.0f;
    for (size_t i = 1; i < px.size(); ++i) {
        Vector2 a = px[i - 1];
        Vector2 b = px[i];
        Vector2 d = b - a;
        float len = d.magnitude();
        // Repeated points have no direction, and the normal below would divide by zero.
        if (len <= 0.0f) {
            continue;
        }
        Vector2 n{-d.y / len, d.x / len};
        float t0 = along[i - 1] / total;
        float t1 = along[i] / total;
        // Widths are in world units, scaled to pixels by the scale at each end and halved because
        // the band reaches out to both sides. With widths 4 to 8, a point 25 pixels along a 100
        // pixel line is 5 units wide.
        float w0 = (startWidth_ + (endWidth_ - startWidth_) * t0) * scale[i - 1] * 0.5f;
        float w1 = (startWidth_ + (endWidth_ - startWidth_) * t1) * scale[i] * 0.5f;
        Color c0 = Color::LerpUnclamped(startColor_, endColor_, t0);
        Color c1 = Color::LerpUnclamped(startColor_, endColor_, t1);
        WorldQuad q;
        // The corners run along one side from a to b and back along the other; the colours must
        // follow the same order.
        q.corners = {a + n * w0, b + n * w1, b - n * w1, a - n * w0};
        q.colors = {c0, c1, c1, c0};
        out.push_back(q);
    }
}

void LineRenderer::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    // The old points are replaced only when the field is an array. Entries that do not parse as a
    // vector are left out, so later points take lower indices.
    if (auto it = fields.find("positions"); it != fields.end() && it->is_array()) {
        positions_.clear();
        for (const auto& p : *it) {
            Vector3 v;
            if (TemplateContext::ToVector3(p, v)) {
                positions_.push_back(v);
            }
        }
    }
    ctx.Read(fields, "startWidth", startWidth_);
    ctx.Read(fields, "endWidth", endWidth_);
    Graphic::ReadColor(fields, "startColor", startColor_, ctx);
    Graphic::ReadColor(fields, "endColor", endColor_, ctx);
    ctx.Read(fields, "useWorldSpace", useWorldSpace_);
}

}  // namespace engine
