#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/WorldRenderers.h"

namespace engine {

// A polyline of points drawn as a band whose width and colour run from the start values to the
// end values along its length. Points are world positions (or local ones without
// useWorldSpace). Fewer than two points draw nothing.
class LineRenderer : public Component, public IWorldRenderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing keeps the old points and adds zero points; shrinking drops the last ones.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (logged).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    // Reuses the list's room: no allocation once it has held `count` points.
    void SetPositions(const Vector3* positions, int count) {
        positions_.assign(positions, positions + (count < 0 ? 0 : count));
    }
    const std::vector<Vector3>& positions() const { return positions_; }

    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    void SetEndWidth(float w) { endWidth_ = w; }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    void SetEndColor(Color c) { endColor_ = c; }
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool v) { useWorldSpace_ = v; }

    void CollectQuads(const WorldView& view, std::vector<WorldQuad>& out) override;

    // Fields: positions, startWidth, endWidth, startColor, endColor, useWorldSpace.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    void OnEnable() override { WorldRenderers::Register(this); }
    void OnDisable() override { WorldRenderers::Unregister(this); }

private:
    std::vector<Vector3> positions_;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
    bool useWorldSpace_ = true;
};

}  // namespace engine
