/*
 * Keeps a value and a size in 0..1 and shows them purely through the anchors of the handle. Value
 * changes made by setters and drags go through Set, which clamps, snaps, redraws and then notifies
 * if asked. A drag first records where the handle was grabbed, then converts each pointer position
 * in the handle's parent into a value.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

bool ScreenToLocal(RectTransform* rt, Vector2 screen, Vector2& out) {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, nullptr, out);
}

}  // namespace

// The grab offset and the event's listeners are not copied.
Scrollbar::Scrollbar(const Scrollbar& other)
    : Selectable(other),
      handle_(other.handle_),
      direction_(other.direction_),
      value_(other.value_),
      size_(other.size_),
      steps_(other.steps_) {}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = std::max(0, n);
    // Snaps the present value to the new steps, and tells listeners if that changes it.
    Set(value_, true);
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
    handle_ = Ref<RectTransform>(r);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool send) {
    float old = value_;
    value_ = std::clamp(v, 0.0f, 1.0f);
    // With 5 steps there are 4 intervals: 0.3 gives round(1.2) = 1 and so 0.25. With 0 or 1 steps
    // the value stays continuous, which also avoids dividing by zero.
    if (steps_ > 1) {
        value_ = std::round(value_ * (steps_ - 1)) / static_cast<float>(steps_ - 1);
    }
    UpdateVisuals();
    // Compared after snapping, so dragging within one step raises no event.
    if (send && old != value_) {
        onValueChanged_.Invoke(value_);
    }
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handle_.get();
    if (h == nullptr) {
        return;
    }
    Vector2 min{0, 0};
    Vector2 max{1, 1};
    // The handle can travel only the length it doesn't cover. Value 0.25 and size 0.2 give a
    // movement of 0.2 and anchors 0.2..0.4, or 0.6..0.8 when reversed. The other axis keeps 0..1
    // and fills the area.
    float movement = value_ * (1.0f - size_);
    float lo = reversed() ? 1.0f - movement - size_ : movement;
    float hi = reversed() ? 1.0f - movement : movement + size_;
    if (axis() == 0) {
        min.x = lo;
        max.x = hi;
    } else {
        min.y = lo;
        max.y = hi;
    }
    h->SetAnchors(min, max);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    RectTransform* h = handle_.get();
    if (e.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable() || h == nullptr) {
        return;
    }
    // If the press was outside the handle the offset stays zero, and OnDrag centres the handle on
    // the pointer.
    offset_ = {};
    Vector2 local;
    // Grabbing the handle keeps the grab point under the pointer.
    if (ScreenToLocal(h, e.pressPosition, local) && h->rect().Contains(local)) {
        offset_ = local - h->rect().center();
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    RectTransform* h = handle_.get();
    RectTransform* area = h != nullptr ? h->parentRect() : nullptr;
    if (e.button != PointerEventData::InputButton::Left || !IsActive() || !IsInteractable() ||
        area == nullptr) {
        return;
    }
    Vector2 local;
    if (!ScreenToLocal(area, e.position, local)) {
        return;
    }
    Rect r = area->rect();
    Vector2 corner = local - offset_ - r.min();
    float handleLen = (axis() == 0 ? r.width : r.height) * size_;
    float remaining = (axis() == 0 ? r.width : r.height) * (1.0f - size_);
    // A handle that fills the area has no room to travel, and dividing by remaining would fail.
    if (remaining <= 0.0f) {
        Set(0.0f, true);
        return;
    }
    // Half the handle is taken off because the pointer marks its centre. In an area 200 long with
    // size 0.2, the handle is 40 and the travel 160, so a pointer at 100 gives 80 / 160 = 0.5. Set
    // clamps positions beyond the ends.
    float pos = (axis() == 0 ? corner.x : corner.y) - handleLen * 0.5f;
    float v = pos / remaining;
    Set(reversed() ? 1.0f - v : v, true);
}

void Scrollbar::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(handle_);
}

// Fields are written directly, without events or redrawing; OnEnable positions the handle from
// them.
void Scrollbar::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    Selectable::Deserialize(fields, ctx);
    ctx.ReadRef(fields, "handleRect", handle_);
    int d = 0;
    if (ctx.Read(fields, "direction", d) && d >= 0 && d <= 3) {
        direction_ = static_cast<Direction>(d);
    }
    float f = 0.0f;
    if (ctx.Read(fields, "size", f)) {
        size_ = std::clamp(f, 0.0f, 1.0f);
    }
    if (ctx.Read(fields, "value", f)) {
        value_ = std::clamp(f, 0.0f, 1.0f);
    }
    ctx.Read(fields, "numberOfSteps", steps_);
}

}  // namespace engine
