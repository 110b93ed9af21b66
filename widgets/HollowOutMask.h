#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInterfaces.h"
#include "engine/ui/VertexHelper.h"

namespace widgets {

// Covers its rectangle in its colour except for a rectangular hole over a target element, and
// lets the pointer through inside the target's own rectangle only. Every frame it measures the
// target's bounds (with its active children) in its own space and rebuilds its mesh when a
// corner has moved. The hole is held within the mask's rectangle, so the bands never fold.
class HollowOutMask : public engine::Graphic, public engine::ICanvasRaycastFilter {
public:
    HollowOutMask() = default;
    HollowOutMask(const HollowOutMask& other);

    // A new target (or none), measured at once.
    void SetTarget(engine::RectTransform* target);

    void OnPopulateMesh(engine::VertexHelper& vh) override;
    // True where the mask takes the pointer: everywhere without a target, else outside the
    // target's rectangle.
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const override;

    // The hole's corners as last stored, in the mask's local space.
    engine::Vector3 targetMin() const { return _targetMin; }
    engine::Vector3 targetMax() const { return _targetMax; }

    // Fields (besides the graphic's): _target (reference to an object with a RectTransform).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void _RefreshView();
    void _SetTarget(engine::Vector3 tarMin, engine::Vector3 tarMax);

    engine::Ref<engine::RectTransform> _target;
    engine::Vector3 _targetMin{};
    engine::Vector3 _targetMax{};
    bool _canRefresh = true;
    engine::Ref<engine::RectTransform> _cacheTrans;
};

}  // namespace widgets
