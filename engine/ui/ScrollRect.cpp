/*
 * Converts drags, wheel steps, glide and scrollbar values into positions of one content rect, with
 * both rects measured in the viewport's local space. UpdateBounds caches the two rects, and
 * CalculateOffset, UpdateScrollbars and the normalized position read that cache, so it must be
 * refreshed after a move and before a calculation. Input handlers place the content directly.
 * LateUpdate then adds spring or glide, samples the drag speed, and updates the bars and listeners
 * if anything differs from the last snapshot. Bars feed back through SetNormalizedPosition, while
 * updates to them are silent, which keeps the two from driving each other in a loop.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

namespace {

float& Axis(Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}

// Critically damped spring step; k approximates exp(-omega * dt), so large time steps stay stable.
// From 0 to 10 with velocity 0, smoothTime 0.1 and dt 0.02, omega is 20, x is 0.4, k is about
// 0.67, and the result is about 0.62 with velocity about 53.6.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    float s = std::max(0.0001f, smoothTime);
    float omega = 2.0f / s;
    float x = omega * dt;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float out = target + (change + temp) * k;
    // True when the step has reached or crossed the target from either side. Landing exactly on it
    // and dropping the velocity prevents oscillation around the bound.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

}  // namespace

// Copies settings and references only. Listener ids stay 0 because the registrations belong to the
// source, and drag state, velocity, cached bounds and event listeners start fresh.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity),
      content_(other.content_),
      viewport_(other.viewport_),
      hBar_(other.hBar_),
      vBar_(other.vBar_) {}

RectTransform* ScrollRect::viewport() const {
    RectTransform* v = viewport_.get();
    return v != nullptr ? v : dynamic_cast<RectTransform*>(transform());
}

// The result grows ever more slowly and stays below viewSize, keeping the sign of the pull. A pull
// of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43. An empty view returns 0 to avoid
// dividing by zero.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize == 0.0f) {
        return 0.0f;
    }
    float sign = over >= 0.0f ? 1.0f : -1.0f;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// An id of 0 means not registered. Switching on overwrites the stored id, so an earlier
// registration has to be switched off first or it can no longer be removed.
void ScrollRect::Listen(Scrollbar* bar, int axis, bool on) {
    if (bar == nullptr) {
        return;
    }
    int& id = axis == 0 ? hListener_ : vListener_;
    if (on) {
        id = bar->onValueChanged().AddListener(this,
                                               [this, axis](float v) { SetNormalizedPosition(v, axis); });
    } else if (id != 0) {
        bar->onValueChanged().RemoveListener(id);
        id = 0;
    }
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    // The old bar must be released while hBar_ still refers to it, because the stored id belongs
    // to that bar's event. A disabled scroll rect only stores the new bar, and OnEnable registers
    // with it later.
    Listen(hBar_.get(), 0, false);
    hBar_ = Ref<Scrollbar>(bar);
    if (isActiveAndEnabled()) {
        Listen(bar, 0, true);
    }
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    Listen(vBar_.get(), 1, false);
    vBar_ = Ref<Scrollbar>(bar);
    if (isActiveAndEnabled()) {
        Listen(bar, 1, true);
    }
}

void ScrollRect::OnEnable() {
    Listen(hBar_.get(), 0, true);
    Listen(vBar_.get(), 1, true);
    UpdateBounds();
    // Taking the snapshot here means the first LateUpdate reports only changes made after
    // enabling.
    UpdatePrevData();
}

void ScrollRect::OnDisable() {
    Listen(hBar_.get(), 0, false);
    Listen(vBar_.get(), 1, false);
    velocity_ = {};
    dragging_ = false;
}

// Axis-aligned box around the content's four corners in viewport space, so scale and rotation of
// the content are included. The extreme start values make the first corner set all four sides.
// Without content or a viewport the result is an empty rect.
Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (c == nullptr || v == nullptr) {
        return {};
    }
    auto corners = c->GetWorldCorners();
    float x0 = 3.4e38f, y0 = 3.4e38f, x1 = -3.4e38f, y1 = -3.4e38f;
    for (const Vector3& w : corners) {
        Vector3 p = v->InverseTransformPoint(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

void ScrollRect::UpdateBounds() {
    RectTransform* v = viewport();
    if (v == nullptr) {
        return;
    }
    viewBounds_ = v->rect();
    contentBounds_ = ContentBounds();
    RectTransform* c = content_.get();
    if (c == nullptr) {
        return;
    }
    // Content smaller than the view grows to it, away from the content's pivot.
    Vector2 excess = viewBounds_.size() - contentBounds_.size();
    // A view 300 wide with content 100 wide at x 0 and pivot 0.5 has an excess of 200: x becomes
    // -100 and the width 300. After this the content box is at least as large as the view on both
    // axes, so it can fall short of only one edge per axis.
    Vector2 pivot = c->pivot();
    if (excess.x > 0) {
        contentBounds_.x -= excess.x * pivot.x;
        contentBounds_.width = viewBounds_.width;
    }
    if (excess.y > 0) {
        contentBounds_.y -= excess.y * pivot.y;
        contentBounds_.height = viewBounds_.height;
    }
}

// Returns the correction that would bring the content back to its bounds after moving by delta;
// zero means no overshoot. With a view of 0..300, content of -50..550 and delta 80, the left edge
// would land at 30, so offset.x is -30. Disabled axes and Unrestricted movement give 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    Vector2 min = contentBounds_.min() + delta;
    Vector2 max = contentBounds_.max() + delta;
    if (horizontal) {
        if (min.x > viewBounds_.xMin()) {
            offset.x = viewBounds_.xMin() - min.x;
        } else if (max.x < viewBounds_.xMax()) {
            offset.x = viewBounds_.xMax() - max.x;
        }
    }
    if (vertical) {
        if (max.y < viewBounds_.yMax()) {
            offset.y = viewBounds_.yMax() - max.y;
        } else if (min.y > viewBounds_.yMin()) {
            offset.y = viewBounds_.yMin() - min.y;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.get();
    if (c == nullptr) {
        return;
    }
    Vector2 now = c->anchoredPosition();
    // A disabled axis keeps its present coordinate, so callers can pass a full position without
    // checking the flags.
    if (!horizontal) {
        position.x = now.x;
    }
    if (!vertical) {
        position.y = now.y;
    }
    // Moves shorter than 0.00001 units are dropped. After a real move the cached bounds are
    // refreshed at once, since they describe the old position.
    if ((position - now).sqrMagnitude() >= 1e-10f) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) {
        // Pressing stops a running glide even if no drag follows.
        velocity_ = {};
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() ||
        content_.get() == nullptr) {
        return;
    }
    UpdateBounds();
    pointerStart_ = {};
    // Both start points are kept for the whole drag, and OnDrag works from them instead of adding
    // up steps. Rounding errors therefore don't build up, and the rubber band is computed from the
    // full pull each time.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, nullptr, pointerStart_);
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !dragging_ || !isActiveAndEnabled() ||
        content_.get() == nullptr) {
        return;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), e.position, nullptr, local)) {
        return;
    }
    UpdateBounds();
    Vector2 position = contentStart_ + (local - pointerStart_);
    // The cached bounds belong to the current position, so the offset is asked for the difference
    // to the wanted one, not for the total drag distance.
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // Adding the offset has put the content exactly on its bound. The offset points against
        // the pull, so subtracting its rubber delta lets the content out again by the reduced
        // amount: a pull of 100 in a view of 200 has offset -100 and ends about 43 past the bound.
        // Clamped content skips this and stops at the bound.
        for (int a = 0; a < 2; ++a) {
            if (Axis(offset, a) != 0.0f) {
                Axis(position, a) -= RubberDelta(Axis(offset, a), Axis(viewBounds_.size(), a));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) {
        // The velocity is left alone here, because LateUpdate uses it for the glide after release.
        dragging_ = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || content_.get() == nullptr) {
        return;
    }
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    // Wheel y is away from the user (content up); a single enabled axis takes either wheel.
    if (vertical && !horizontal) {
        // The stronger wheel axis wins: with only vertical enabled, a delta of (3, 1) becomes (0,
        // 3) before the sign change below.
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0;
    }
    delta.y = -delta.y;
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped content is corrected here. Elastic content may be scrolled past its bound, and
    // LateUpdate springs it back.
    if (movementType == MovementType::Clamped) {
        position += CalculateOffset(position - content_->anchoredPosition());
    }
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (c == nullptr) {
        return;
    }
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    // An empty delta asks for the overshoot at the present position.
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset.sqrMagnitude() > 0.0f || velocity_.sqrMagnitude() > 0.0f)) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Each axis chooses separately, so one can spring back while the other still glides.
            // The spring's target is the bound itself, the current position plus the offset, and
            // it continues from the existing velocity.
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0.0f) {
                float v = Axis(velocity_, a);
                Axis(position, a) =
                    SmoothDamp(Axis(position, a), Axis(position, a) + Axis(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
                Axis(velocity_, a) = v;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a speed of 1000 falls to 135 after one second. Below 1 unit per second the axis
                // is stopped, as the decay alone would never reach zero.
                Axis(velocity_, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(Axis(velocity_, a)) < 1.0f) {
                    Axis(velocity_, a) = 0.0f;
                }
                Axis(position, a) += Axis(velocity_, a) * dt;
            } else {
                Axis(velocity_, a) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // prevPosition_ must still hold the previous position here, so the snapshot is taken
        // later. Blending by dt * 10, which is 20% at 0.02 seconds, smooths uneven pointer
        // movement; from 0.1 seconds on the measured speed is taken whole.
        Vector2 measured = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::LerpUnclamped(velocity_, measured, std::min(1.0f, dt * 10.0f));
    }
    // Bars and listeners are updated only when a rect or the position changed, whether through
    // input, layout or code.
    if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !(c->anchoredPosition() == prevPosition_)) {
        UpdateScrollbars(offset);
        onValueChanged_.Invoke(normalizedPosition());
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content_ ? content_->anchoredPosition() : Vector2{};
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = a == 0 ? hBar_.get() : vBar_.get();
        if (bar == nullptr) {
            continue;
        }
        float contentSize = Axis(contentBounds_.size(), a);
        float viewSize = Axis(viewBounds_.size(), a);
        // Overshoot shrinks the handle: a view of 200 on content of 800 gives 0.25, and 40 units
        // of overshoot reduce it to 0.2. Empty content shows a full-size handle.
        bar->SetSize(contentSize > 0
                         ? std::clamp((viewSize - std::fabs(Axis(offset, a))) / contentSize, 0.0f, 1.0f)
                         : 1.0f);
        // A notifying call would come back through SetNormalizedPosition, which moves the content
        // and clears its velocity.
        bar->SetValueWithoutNotify(GetNormalizedPosition(a));
    }
}

// Share of the hidden length that lies before the view's lower edge. With the view starting at 0
// and 200 long, and content starting at -150 and 800 long, it is 150 / 600 = 0.25. During
// overshoot the result can leave 0..1.
float ScrollRect::GetNormalizedPosition(int a) {
    UpdateBounds();
    float contentSize = Axis(contentBounds_.size(), a);
    float viewSize = Axis(viewBounds_.size(), a);
    float viewMin = Axis(viewBounds_.min(), a);
    float contentMin = Axis(contentBounds_.min(), a);
    // Nothing is hidden, so the division below would be by zero or negative; the answer is one of
    // the two ends.
    if (contentSize <= viewSize) {
        return viewMin > contentMin ? 1.0f : 0.0f;
    }
    return (viewMin - contentMin) / (contentSize - viewSize);
}

Vector2 ScrollRect::normalizedPosition() {
    return {GetNormalizedPosition(0), GetNormalizedPosition(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

// Shifts the content so that its lower edge lies value * hidden before the view's. With 600
// hidden, a view minimum of 0 and value 0.25, the edge belongs at -150; if it is at -300 the
// content moves by +150. The value is not clamped, and the horizontal and vertical flags are not
// consulted.
void ScrollRect::SetNormalizedPosition(float value, int a) {
    RectTransform* c = content_.get();
    if (c == nullptr) {
        return;
    }
    UpdateBounds();
    float hidden = Axis(contentBounds_.size(), a) - Axis(viewBounds_.size(), a);
    float wantedMin = Axis(viewBounds_.min(), a) - value * hidden;
    Vector3 local = c->localPosition();
    float current = a == 0 ? local.x : local.y;
    float next = current + wantedMin - Axis(contentBounds_.min(), a);
    if (std::fabs(current - next) > 0.01f) {
        (a == 0 ? local.x : local.y) = next;
        c->SetLocalPosition(local);
        // Otherwise a remaining glide would carry the content away from the position just set.
        Axis(velocity_, a) = 0.0f;
        UpdateBounds();
    }
}

// A copy starts with the source's references, so each one is passed through the clone map.
void ScrollRect::RemapReferences(const CloneMap& map) {
    map.Remap(content_);
    map.Remap(viewport_);
    map.Remap(hBar_);
    map.Remap(vBar_);
}

void ScrollRect::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    ctx.ReadRef(fields, "content", content_);
    ctx.ReadRef(fields, "viewport", viewport_);
    ctx.ReadRef(fields, "horizontalScrollbar", hBar_);
    ctx.ReadRef(fields, "verticalScrollbar", vBar_);
    ctx.Read(fields, "horizontal", horizontal);
    ctx.Read(fields, "vertical", vertical);
    int m = 1;
    // A number outside the enum is ignored and the current movement type stays.
    if (ctx.Read(fields, "movementType", m) && m >= 0 && m <= 2) {
        movementType = static_cast<MovementType>(m);
    }
    ctx.Read(fields, "elasticity", elasticity);
    ctx.Read(fields, "inertia", inertia);
    ctx.Read(fields, "decelerationRate", decelerationRate);
    ctx.Read(fields, "scrollSensitivity", scrollSensitivity);
}

}  // namespace engine
