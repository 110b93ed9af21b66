/*
 * Scales an element by a two-finger pinch, checked once per frame. The first usable frame of a
 * pinch records a baseline of scale and finger distance, and later frames derive the scale from
 * that baseline, not from the previous frame, so rounding errors do not build up. Start must run
 * first, since it finds the element to scale.
 */
#include "widgets/PinchZoom.h"

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"

namespace widgets {

using engine::Vector2;

// Only the limits are copied; a copy starts with no pinch in progress and finds its own element in
// Start.
PinchZoom::PinchZoom(const PinchZoom& other)
    : Component(other), MaxScale(other.MaxScale), MinScale(other.MinScale) {}

Vector2 PinchZoom::ScreenToAnchorPosition(Vector2 pos, const engine::RectTransform* rT) {
    Vector2 local;
    if (rT == nullptr || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rT, pos, nullptr, local)) {
        return {};
    }
    return local;
}

void PinchZoom::Start() {
    // Stays null when the transform is not a RectTransform, and the pinch check then scales
    // nothing.
    _t = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    engine::Application::SetTargetFrameRate(60);
    // The camera of the nearest canvas would be named here; this toolkit's canvases draw
    // without a world camera, so there is nothing to report.
}

void PinchZoom::CheckMovingForMobile() {
    const int count = engine::Input::touchCount();
    engine::RectTransform* rect = _t.get();
    if (count == 2 && rect != nullptr) {
        const engine::Input::Touch& t0 = engine::Input::GetTouch(0);
        const engine::Input::Touch& t1 = engine::Input::GetTouch(1);
        const Vector2 p0 = t0.position;
        const Vector2 p1 = t1.position;
        _start1 = ScreenToAnchorPosition(p0, rect);
        _start2 = ScreenToAnchorPosition(p1, rect);
        const float distance = (p0 - p1).magnitude();
        // Also true on later frames of the same pinch while the fingers have been too close for a
        // baseline, so it is tried again each frame.
        if (_priorInputCount != 2 || !hasBaseline_) {
            // A finger that landed this frame may have moved since within the same frame: the
            // pinch began where it landed.
            auto landed = [](const engine::Input::Touch& t) {
                return t.pressedThisFrame ? t.position - t.deltaPosition : t.position;
            };
            const float startDistance = (landed(t0) - landed(t1)).magnitude();
            // The minimum also keeps _touchLength from being zero where it is used as a divisor.
            hasBaseline_ = startDistance >= kMinBaselinePixels;
            if (hasBaseline_) {
                const engine::Vector3 scale = rect->localScale();
                _touchScale = {scale.x, scale.y};
                _touchPos = rect->anchoredPosition();
                _touchLength = startDistance;
            }
        }
        if (hasBaseline_) {
            // A pinch begun at scale 1.5 with fingers 200 pixels apart gives 300 * 1.5 / 200 =
            // 2.25 at 300 pixels. The x scale drives both axes.
            float s = distance * _touchScale.x / _touchLength;
            if (s < MinScale) {
                s = MinScale;
            } else if (s > MaxScale) {
                s = MaxScale;
            }
            rect->SetLocalScale({s, s, 1.0f});
        }
        const engine::RectTransform* parent = rect->parentRect();
        pp3 = ScreenToAnchorPosition(p0, parent);
        pp4 = ScreenToAnchorPosition(p1, parent);
    }
    // Lifting a finger or adding a third ends the pinch; the next one starts from the scale
    // reached so far.
    if (count != 2) {
        hasBaseline_ = false;
    }
    _priorInputCount = count;
}

void PinchZoom::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.Read(fields, "MaxScale", MaxScale);
    ctx.Read(fields, "MinScale", MinScale);
}

}  // namespace widgets
