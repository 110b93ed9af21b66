/*
 * Keeps a number within two bounds and mirrors it in the anchors of two rectangles. A press or
 * drag becomes a share of the click area, then a value, and ends in Set like the value and bound
 * setters, which clamps, updates the rectangles and only then notifies. Deserialize writes the
 * fields directly; OnEnable later brings the rectangles in line, with no event sent.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// onValueChanged_ is left out, so a copy starts without the original's listeners. fill_ and
// handle_ are copied as they are, and RemapReferences passes them through the clone map.
Slider::Slider(const Slider& other)
    : Selectable(other),
      fill_(other.fill_),
      handle_(other.handle_),
      direction_(other.direction_),
      min_(other.min_),
      max_(other.max_),
      wholeNumbers_(other.wholeNumbers_),
      value_(other.value_) {}

float Slider::ClampValue(float v) const {
    float lo = std::min(min_, max_);
    float hi = std::max(min_, max_);
    // std::clamp would let NaN through, as each of its comparisons with NaN is false.
    if (std::isnan(v)) {
        v = lo;
    }
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) {
        // With bounds 1.4 and 3.6, 1.4 rounds to 1 and is raised to 2, while 3.6 rounds to 4 and
        // is lowered to 3.
        v = std::round(v);
        // Rounding may step past a bound that is not itself whole.
        if (v < lo) {
            v = std::ceil(lo);
        } else if (v > hi) {
            v = std::floor(hi);
        }
    }
    return v;
}

float Slider::normalizedValue() const {
    if (min_ == max_) {
        return 0.0f;
    }
    // Both differences change sign together when the bounds are swapped: with min 10, max 0 and
    // value 2.5, -7.5 / -10 gives 0.75.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float share) {
    if (std::isnan(share)) {
        return;
    }
    Set(min_ + (max_ - min_) * std::clamp(share, 0.0f, 1.0f), true);
}

void Slider::SetMinValue(float v) {
    if (std::isfinite(v)) {
        min_ = v;
        // Setting the current value again pulls it into the new range; listeners hear of it only
        // if it moved.
        Set(value_, true);
    }
}

void Slider::SetMaxValue(float v) {
    if (std::isfinite(v)) {
        max_ = v;
        Set(value_, true);
    }
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = Ref<RectTransform>(r);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = Ref<RectTransform>(r);
    UpdateVisuals();
}

void Slider::Set(float v, bool send) {
    const float old = value_;
    value_ = ClampValue(v);
    UpdateVisuals();
    if (send && old != value_) {
        onValueChanged_.Invoke(value_);
    }
}

void Slider::UpdateVisuals() {
    const float share = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fill_.get()) {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        // At share 0.25 a forward fill spans 0..0.25 of its axis and a reversed one 0.75..1; the
        // other axis stays stretched over 0..1.
        if (reversed()) {
            (a == 0 ? min.x : min.y) = 1.0f - share;
        } else {
            (a == 0 ? max.x : max.y) = share;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handle_.get()) {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        const float at = reversed() ? 1.0f - share : share;
        (a == 0 ? min.x : min.y) = at;
        (a == 0 ? max.x : max.y) = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (RectTransform* fill = fill_.get()) {
        area = fill->parentRect();
    } else if (RectTransform* handle = handle_.get()) {
        area = handle->parentRect();
    }
    if (area == nullptr) {
        area = dynamic_cast<RectTransform*>(transform());
    }
    Vector2 local;
    if (area == nullptr ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera, local)) {
        return;
    }
    const Rect r = area->rect();
    const float length = axis() == 0 ? r.width : r.height;
    if (length <= 0.0f) {
        return;
    }
    // With r.min().x at -50, width 200 and local.x at 100, along is 0.75, or 0.25 once reversed. A
    // pointer beyond the ends gives a share outside 0..1, which SetNormalizedValue clamps.
    const float along = (axis() == 0 ? local.x - r.min().x : local.y - r.min().y) / length;
    SetNormalizedValue(reversed() ? 1.0f - along : along);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerEventData::InputButton::Left && IsActive() && IsInteractable()) {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left && IsActive() && IsInteractable()) {
        UpdateDrag(e);
    }
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(fill_);
    map.Remap(handle_);
}

void Slider::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    Selectable::Deserialize(fields, ctx);
    ctx.ReadRef(fields, "fillRect", fill_);
    ctx.ReadRef(fields, "handleRect", handle_);
    int d = 0;
    if (ctx.Read(fields, "direction", d) && d >= 0 && d <= 3) {
        direction_ = static_cast<Direction>(d);
    }
    ctx.Read(fields, "minValue", min_);
    ctx.Read(fields, "maxValue", max_);
    ctx.Read(fields, "wholeNumbers", wholeNumbers_);
    float v = value_;
    ctx.Read(fields, "value", v);
    // Clamped last, once both bounds and wholeNumbers_ have been read; earlier it would be held to
    // the old range.
    value_ = ClampValue(v);
}

}  // namespace engine
