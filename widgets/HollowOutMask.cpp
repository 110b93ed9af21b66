/*
 * Draws a graphic with a rectangular hole that follows a target, and filters pointer hits so that
 * the target can be reached. Update and SetTarget both measure the target in the mask's space; a
 * moved corner marks the graphic dirty, and OnPopulateMesh builds the bands from the stored
 * corners. The hit test does not use those corners but asks the target's rectangle directly. Awake
 * supplies the transform that the measuring is relative to, so it has to run first.
 */
#include "widgets/HollowOutMask.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/RectTransformUtility.h"
#include "widgets/WidgetMath.h"

namespace widgets {

using engine::Vector3;

// The corners and the cached transform keep their defaults; the copy's own Awake and first Update
// fill them.
HollowOutMask::HollowOutMask(const HollowOutMask& other) : Graphic(other), _target(other._target) {}

void HollowOutMask::Awake() {
    _cacheTrans = engine::Ref<engine::RectTransform>(rectTransform());
}

void HollowOutMask::Update() {
    _canRefresh = true;
    _RefreshView();
}

void HollowOutMask::SetTarget(engine::RectTransform* target) {
    _canRefresh = true;
    _target = engine::Ref<engine::RectTransform>(target);
    _RefreshView();
}

void HollowOutMask::_RefreshView() {
    // Both callers set the flag just before the call and it is cleared below, so each request
    // measures once.
    if (!_canRefresh) {
        return;
    }
    _canRefresh = false;
    engine::RectTransform* target = _target.get();
    if (target == nullptr) {
        // Zero corners stand for no hole. The graphic is marked dirty separately because
        // _SetTarget returns early when the corners were zero already.
        _SetTarget({}, {});
        SetAllDirty();
        return;
    }
    // An inactive target has no active rectangle to measure: the whole mask is drawn.
    const engine::Bounds bounds =
        target->gameObject()->activeInHierarchy()
            ? engine::RectTransformUtility::CalculateRelativeRectTransformBounds(_cacheTrans.get(), target)
            : engine::Bounds{};
    _SetTarget(bounds.min(), bounds.max());
}

void HollowOutMask::_SetTarget(Vector3 tarMin, Vector3 tarMax) {
    if (Approximately(tarMin, _targetMin) && Approximately(tarMax, _targetMax)) {
        return;
    }
    _targetMin = tarMin;
    _targetMax = tarMax;
    SetAllDirty();
}

void HollowOutMask::OnPopulateMesh(engine::VertexHelper& vh) {
    if (Approximately(_targetMin, Vector3{}) && Approximately(_targetMax, Vector3{})) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    vh.Clear();
    const engine::RectTransform* own = rectTransform();
    const engine::Rect size = own != nullptr ? own->rect() : engine::Rect{};
    const engine::Vector2 pivot = own != nullptr ? own->pivot() : engine::Vector2{};
    // Local space has its origin at the pivot: with pivot 0.5 and width 200 the edges are -100 and
    // 100.
    const float left = -pivot.x * size.width;
    const float right = (1.0f - pivot.x) * size.width;
    const float bottom = -pivot.y * size.height;
    const float top = (1.0f - pivot.y) * size.height;
    // A target reaching past the mask opens the hole up to the mask's edge, no further.
    auto holdX = [&](float x) { return std::clamp(x, std::min(left, right), std::max(left, right)); };
    auto holdY = [&](float y) { return std::clamp(y, std::min(bottom, top), std::max(bottom, top)); };
    // With edges at -100 and 100, a target from -150 to 20 gives a hole from -100 to 20, and one
    // from 120 to 180 collapses onto 100 and leaves no opening.
    const float holeLeft = holdX(_targetMin.x);
    const float holeRight = holdX(_targetMax.x);
    const float holeBottom = holdY(_targetMin.y);
    const float holeTop = holdY(_targetMax.y);

    const engine::Color32 c = engine::ToColor32(color());
    // Indices 0 to 3 are the outer corners clockwise from the top left, and 4 to 7 the hole's in
    // the same order. The triangles below rely on this.
    const engine::Vector2 corners[8] = {
        {left, top},         {right, top},        {right, bottom},        {left, bottom},
        {holeLeft, holeTop}, {holeRight, holeTop}, {holeRight, holeBottom}, {holeLeft, holeBottom},
    };
    for (const engine::Vector2& p : corners) {
        vh.AddVert({p.x, p.y, 0.0f}, c, {0.0f, 0.0f});
    }
    // Four bands around the hole: above, right, below, left; clockwise.
    vh.AddTriangle(4, 0, 1);
    vh.AddTriangle(4, 1, 5);
    vh.AddTriangle(5, 1, 2);
    vh.AddTriangle(5, 2, 6);
    vh.AddTriangle(6, 2, 3);
    vh.AddTriangle(6, 3, 7);
    vh.AddTriangle(7, 3, 0);
    vh.AddTriangle(7, 0, 4);
}

bool HollowOutMask::IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const {
    const engine::RectTransform* target = _target.get();
    if (target == nullptr) {
        return true;
    }
    return !engine::RectTransformUtility::RectangleContainsScreenPoint(target, screenPoint, eventCamera);
}

void HollowOutMask::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    Graphic::Deserialize(fields, ctx);
    ctx.ReadRef(fields, "_target", _target);
}

void HollowOutMask::RemapReferences(const engine::CloneMap& map) {
    Graphic::RemapReferences(map);
    // _cacheTrans is not remapped, since Awake sets it from the object's own transform.
    map.Remap(_target);
}

}  // namespace widgets
