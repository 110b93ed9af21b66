/*
 * Scrolls a long or endless list with a small pool of item objects that are moved and renumbered
 * as the content passes by. Input, bars and ScrollTo change the content's anchored position, its
 * speed or an auto-scroll target; LateUpdate carries the motion on, and when something has changed
 * it updates the bars, raises the event and places the items anew. The layout callbacks size the
 * view around the bars and, once the view has an area, start RebuildList, which measures the
 * prefab and sizes the pool. Nearly all motion reads the stored view and content bounds, so
 * UpdateBounds has to run before an offset is computed.
 */
#include "widgets/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransformUtility.h"
#include "widgets/WidgetMath.h"

namespace widgets {

using engine::Bounds;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Axis 0 is x and any other number is y; the same numbering is used by the scroll bar and
// normalized position methods.
float& AxisRef(Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float Axis(Vector2 v, int a) {
    return a == 0 ? v.x : v.y;
}
float Axis(Vector3 v, int a) {
    return a == 0 ? v.x : v.y;
}

Bounds BoxOfRect(const engine::Rect& r) {
    return Bounds(Vector3(r.center()), Vector3(r.size()));
}

// The critically damped step toward `target` (both axes at once); stops on the target when it
// would pass it.
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float dt) {
    // The floor keeps a smooth time of 0 or below from dividing by zero; such a time gives a
    // nearly immediate step.
    const float s = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / s;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector2 change = current - target;
    const Vector2 q = (velocity + change * omega) * dt;
    velocity = (velocity - q * omega) * k;
    Vector2 out = target + (change + q) * k;
    // The product is positive when the new point lies on the far side of the target, seen from the
    // start. Landing there with no speed prevents a swing back and forth.
    if (Vector2::Dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = {};
    }
    return out;
}

// The smallest positive float. StepAutoScroll uses it as the least divisor, so a duration of 0
// does not produce 0 / 0.
constexpr float kSmallestFloat = 1.401298464324817e-45f;

std::string NumberText(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ItemInfo

ScrollView::ItemInfo::ItemInfo(RectTransform* trans) : transform(trans) {
    // The item hangs from the content's top left corner by its own centre, which is the point
    // ItemPosition computes. It stays inactive until UpdatePosition gives it an entry. A null
    // transform is accepted, and the other methods then leave out the object work.
    if (trans != nullptr) {
        trans->SetAnchors({0, 1}, {0, 1});
        trans->SetPivot({0.5f, 0.5f});
        trans->gameObject()->SetActive(false);
    }
}

void ScrollView::ItemInfo::SetPosition(Vector3 position) {
    if (RectTransform* t = transform.get()) {
        t->SetAnchoredPosition({position.x, position.y});
    }
}

void ScrollView::ItemInfo::SetScale(float scale) {
    if (RectTransform* t = transform.get()) {
        t->SetLocalScale({scale, scale, scale});
    }
}

// The active field is only a wish that UpdatePosition may change several times in one pass; the
// object is touched once at the end, and only when its state differs.
void ScrollView::ItemInfo::UpdateActive() {
    if (RectTransform* t = transform.get(); t != nullptr && t->gameObject()->activeSelf() != active) {
        t->gameObject()->SetActive(active);
    }
}

// The virtual index runs on without end in a looping list, while the actual index is the entry to
// show: virtual 7 in a list of 5 is entry 2. An empty list has no entry to wrap to, so the index
// becomes 0 and the object keeps its name.
void ScrollView::ItemInfo::UpdateIndex(std::int32_t virIdx, std::uint32_t len) {
    virtualIndex = virIdx;
    if (len == 0) {
        actualIndex = 0;
        return;
    }
    actualIndex = GetLoopPosition(virIdx, len);
    if (RectTransform* t = transform.get()) {
        t->gameObject()->SetName(std::to_string(actualIndex));
    }
}

// Only the game object goes; the caller has to drop the entry from the pool as well, as SetPrefab
// does by clearing it.
void ScrollView::ItemInfo::Destroy() {
    if (RectTransform* t = transform.get()) {
        engine::Object::Destroy(t->gameObject());
    }
}

// ---------------------------------------------------------------------------------------------
// Construction and settings

ScrollView::ScrollView() : m_ScaleAnimation{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 0.0f}} {}

// Settings and references are copied, running state is not: the pool, the built flag, the speed
// and the bar listener ids start as in a new view. A copied listener id would make ListenToBar
// believe that the copy already listens. The references still name the source's objects until
// RemapReferences is run. A new setting has to be added to this list, or copies lose it.
ScrollView::ScrollView(const ScrollView& other)
    : Component(other),
      m_ViewPort(other.m_ViewPort),
      m_Content(other.m_Content),
      m_Prefab(other.m_Prefab),
      m_NumItems(other.m_NumItems),
      m_MotionType(other.m_MotionType),
      m_MovementType(other.m_MovementType),
      m_Elasticity(other.m_Elasticity),
      m_Inertia(other.m_Inertia),
      m_DecelerationRate(other.m_DecelerationRate),
      m_ScrollSensitivity(other.m_ScrollSensitivity),
      m_Margin(other.m_Margin),
      m_FixedCount(other.m_FixedCount),
      m_ItemSize(other.m_ItemSize),
      m_Space(other.m_Space),
      m_Loop(other.m_Loop),
      m_AutoAttach(other.m_AutoAttach),
      m_AttachSnap(other.m_AttachSnap),
      m_ScaleCurve(other.m_ScaleCurve),
      m_ScaleAnimation(other.m_ScaleAnimation),
      m_HorizontalScrollbar(other.m_HorizontalScrollbar),
      m_VerticalScrollbar(other.m_VerticalScrollbar),
      m_HorizontalScrollbarVisibility(other.m_HorizontalScrollbarVisibility),
      m_VerticalScrollbarVisibility(other.m_VerticalScrollbarVisibility),
      m_HorizontalScrollbarSpacing(other.m_HorizontalScrollbarSpacing),
      m_VerticalScrollbarSpacing(other.m_VerticalScrollbarSpacing) {}

// The canvas registry is given this object's address, so the entry has to go before the memory
// does.
ScrollView::~ScrollView() {
    engine::CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
}

void ScrollView::SetViewport(RectTransform* value) {
    m_ViewPort = engine::Ref<RectTransform>(value);
    SetDirtyCaching();
}

// The old bar is released before the reference changes, because there is one listener id per axis:
// while it is set, ListenToBar adds no listener to the new bar. The caching form of SetDirty is
// needed since the bar's rectangle, thickness and expansion flag are held in cached fields.
void ScrollView::SetHorizontalScrollbar(engine::Scrollbar* bar) {
    ListenToBar(m_HorizontalScrollbar.get(), 0, false);
    m_HorizontalScrollbar = engine::Ref<engine::Scrollbar>(bar);
    ListenToBar(bar, 0, true);
    SetDirtyCaching();
}

void ScrollView::SetVerticalScrollbar(engine::Scrollbar* bar) {
    ListenToBar(m_VerticalScrollbar.get(), 1, false);
    m_VerticalScrollbar = engine::Ref<engine::Scrollbar>(bar);
    ListenToBar(bar, 1, true);
    SetDirtyCaching();
}

void ScrollView::SetHorizontalScrollbarVisibility(ScrollbarVisibility v) {
    m_HorizontalScrollbarVisibility = v;
    SetDirtyCaching();
}

void ScrollView::SetVerticalScrollbarVisibility(ScrollbarVisibility v) {
    m_VerticalScrollbarVisibility = v;
    SetDirtyCaching();
}

// Spacing is read directly during layout and is not part of the cached data, so a plain SetDirty
// is enough here. A refused value leaves both the setting and the layout alone.
void ScrollView::SetHorizontalScrollbarSpacing(float v) {
    if (Finite("m_HorizontalScrollbarSpacing", v)) {
        m_HorizontalScrollbarSpacing = v;
        SetDirty();
    }
}

void ScrollView::SetVerticalScrollbarSpacing(float v) {
    if (Finite("m_VerticalScrollbarSpacing", v)) {
        m_VerticalScrollbarSpacing = v;
        SetDirty();
    }
}

// Zero and negative values pass this check; SmoothDamp raises them to its own smallest time.
void ScrollView::SetElasticity(float v) {
    if (Finite("m_Elasticity", v)) {
        m_Elasticity = v;
    }
}

// The speed is multiplied by this rate raised to the frame time, so a rate above 1 would make a
// released list speed up. An infinite value is held at the nearer limit; nan leaves the old rate.
void ScrollView::SetDecelerationRate(float v) {
    if (const std::optional<float> held = Held("m_DecelerationRate", v, 0.0f, 1.0f)) {
        m_DecelerationRate = *held;
    }
}

void ScrollView::SetScrollSensitivity(float v) {
    if (Finite("m_ScrollSensitivity", v)) {
        m_ScrollSensitivity = v;
    }
}

// Both axes must be finite or neither is taken. The content is not resized here, that happens in
// the next SetNumItems. RebuildList measures the prefab through SetPrefab, so a size set before
// the build is replaced by the prefab's own.
void ScrollView::SetItemSize(Vector2 v) {
    if (Finite("m_ItemSize.x", v.x) && Finite("m_ItemSize.y", v.y)) {
        m_ItemSize = v;
    }
}

void ScrollView::SetSpace(Vector2 v) {
    if (Finite("m_Space.x", v.x) && Finite("m_Space.y", v.y)) {
        m_Space = v;
    }
}

// Each part is judged on its own: a bad threshold or a nan duration falls back to the present
// value while the other part is still taken.
void ScrollView::SetAttachSnap(AttachSnap v) {
    if (!Finite("m_AttachSnap.VelocityThreshold", v.VelocityThreshold)) {
        v.VelocityThreshold = m_AttachSnap.VelocityThreshold;
    }
    v.Duration = Held("m_AttachSnap.Duration", v.Duration, 0.0f, kMaxDuration).value_or(m_AttachSnap.Duration);
    m_AttachSnap = v;
}

// An empty curve is stored all the same; ApplyScaleCurve then returns early and the items keep the
// scale they have.
void ScrollView::SetScaleAnimation(engine::AnimationCurve v) {
    if (v.length() == 0) {
        engine::Log::Warning("ScrollView " + name() + ": m_ScaleAnimation has no keys; the items are not scaled");
    }
    m_ScaleAnimation = std::move(v);
}

// One nan here would reach the content's position through the inertia step, so the pair is refused
// as a whole.
void ScrollView::SetVelocity(Vector2 v) {
    if (Finite("velocity.x", v.x) && Finite("velocity.y", v.y)) {
        m_Velocity = v;
    }
}

// The test used by the setters and by Deserialize: false means that a warning was written and the
// caller must keep its old value.
bool ScrollView::Finite(const char* setting, float value) const {
    if (std::isfinite(value)) {
        return true;
    }
    engine::Log::Warning("ScrollView " + name() + ": " + setting + " " + NumberText(value) +
                         " is not a finite number and is refused");
    return false;
}

// Nan is tested first because clamp would hand it through unchanged. Other values give a result:
// with limits 0 and 1, a value of 1.5 is logged and returned as 1, and 0.5 comes back without a
// message.
std::optional<float> ScrollView::Held(const char* setting, float value, float min, float max) const {
    if (std::isnan(value)) {
        engine::Log::Warning("ScrollView " + name() + ": " + setting + " nan is not a number and is refused");
        return std::nullopt;
    }
    const float held = std::clamp(value, min, max);
    if (held != value) {
        engine::Log::Warning("ScrollView " + name() + ": " + setting + " " + NumberText(value) +
                             " lies outside " + NumberText(min) + ".." + NumberText(max) + " and is taken as " +
                             NumberText(held));
    }
    return held;
}

// The cast is done on first use and again if the reference has become empty. The result is null
// when the object's transform is not a RectTransform.
RectTransform* ScrollView::rectTransform() {
    if (m_Rect.get() == nullptr) {
        m_Rect = engine::Ref<RectTransform>(dynamic_cast<RectTransform*>(transform()));
    }
    return m_Rect.get();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void ScrollView::OnEnable() {
    // Bars that came from a template or a copy have no listener yet and get it here. Bars set
    // through the setters already have one, and the stored id prevents a second.
    ListenToBar(m_HorizontalScrollbar.get(), 0, true);
    ListenToBar(m_VerticalScrollbar.get(), 1, true);
    // Without a view set, a child named "Viewport" is taken if it has a RectTransform, otherwise
    // the view's own rectangle.
    if (m_ViewPort.get() == nullptr) {
        engine::Transform* child = transform()->Find("Viewport");
        auto* rect = child != nullptr ? dynamic_cast<RectTransform*>(child) : nullptr;
        m_ViewPort = engine::Ref<RectTransform>(rect != nullptr ? rect : rectTransform());
    }
    // This starts the chain Rebuild, the layout passes, LayoutComplete and, for a list not built
    // yet, RebuildList.
    engine::CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
}

// The pool and the built flag survive, so enabling the view again does not build the list anew.
// Clearing m_HasRebuiltLayout makes the next user of the bounds run a layout first. The rebuild is
// asked for directly because SetDirty does nothing for a view that is no longer active.
void ScrollView::OnDisable() {
    engine::CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    ListenToBar(m_HorizontalScrollbar.get(), 0, false);
    ListenToBar(m_VerticalScrollbar.get(), 1, false);
    m_HasRebuiltLayout = false;
    m_Tracker.Clear();
    m_Velocity = {};
    engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ScrollView::OnRectTransformDimensionsChange() {
    SetDirty();
}

void ScrollView::Rebuild(engine::CanvasUpdate executing) {
    // Prelayout gathers what SetLayoutHorizontal reads. PostLayout measures the finished sizes and
    // then takes them as the previous state, so LateUpdate does not mistake the layout's own
    // changes for scrolling.
    if (executing == engine::CanvasUpdate::Prelayout) {
        UpdateCachedData();
    } else if (executing == engine::CanvasUpdate::PostLayout) {
        UpdateBounds();
        UpdateScrollbars({});
        UpdatePrevData();
        m_HasRebuiltLayout = true;
    }
}

// Starts the first build once the view has an area, as the pool size is derived from the view's
// length. The built flag and the running check keep repeated layouts from starting a second
// routine. If a first build gives up on bad settings, the flag stays unset and a later layout
// tries again.
void ScrollView::LayoutComplete() {
    RectTransform* view = m_ViewPort.get();
    if (!isActiveAndEnabled() || m_HasInit || view == nullptr || m_RebuildRoutine.IsRunning()) {
        return;
    }
    const engine::Rect r = view->rect();
    if (r.width > 0.0f && r.height > 0.0f) {
        m_RebuildRoutine = StartCoroutine(RebuildList());
    }
}

void ScrollView::SetDirty() {
    if (isActiveAndEnabled()) {
        engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    }
}

// Registering this object makes the registry call Rebuild, whose Prelayout step refreshes the
// cached bar data; SetDirty alone asks only for the layout of the rectangle. An inactive view does
// nothing, as OnEnable registers it anyway.
void ScrollView::SetDirtyCaching() {
    if (isActiveAndEnabled()) {
        engine::CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
        engine::LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    }
}

// Guards callers that need real sizes before the first layout has run. During a running rebuild
// nothing is done, since that would enter the registry's update from inside itself.
void ScrollView::EnsureLayoutHasRebuilt() {
    if (!m_HasRebuiltLayout && !engine::CanvasUpdateRegistry::IsRebuildingLayout()) {
        engine::CanvasUpdateRegistry::PerformUpdate();
    }
}

// ---------------------------------------------------------------------------------------------
// Bounds and offsets

Bounds ScrollView::GetBounds() {
    RectTransform* content = m_Content.get();
    RectTransform* view = m_ViewPort.get();
    if (content == nullptr || view == nullptr) {
        return {};
    }
    // The content's corners go through world space into the view's local space, so the content's
    // scale and rotation are included and the result can be compared with the view's rectangle.
    m_Corners = content->GetWorldCorners();
    constexpr float kBig = std::numeric_limits<float>::max();
    // Starting inside out lets the first corner set both ends, whatever its sign.
    Vector3 lo{kBig, kBig, kBig};
    Vector3 hi{-kBig, -kBig, -kBig};
    for (const Vector3& corner : m_Corners) {
        const Vector3 p = view->InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Bounds box;
    box.SetMinMax(lo, hi);
    return box;
}

void ScrollView::UpdateBounds() {
    RectTransform* view = m_ViewPort.get();
    if (view == nullptr) {
        return;
    }
    m_ViewBounds = BoxOfRect(view->rect());
    m_ContentBounds = GetBounds();
    RectTransform* content = m_Content.get();
    if (content == nullptr) {
        return;
    }
    // Content smaller than the view grows to it, away from the content's pivot.
    const Vector3 viewSize = m_ViewBounds.size();
    Vector3 contentSize = m_ContentBounds.size();
    Vector3 centre = m_ContentBounds.center;
    const Vector2 pivot = content->pivot();
    const Vector3 excess = viewSize - contentSize;
    // With a view 100 high, content from 0 down to -60 and pivot y 1, the excess is 40: the centre
    // goes from -30 to -50 and the box becomes 0 to -100. The top edge stays, so a short list
    // rests at the top instead of appearing out of bounds.
    if (excess.x > 0.0f) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        contentSize.x = viewSize.x;
    }
    if (excess.y > 0.0f) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        contentSize.y = viewSize.y;
    }
    m_ContentBounds.SetSize(contentSize);
    m_ContentBounds.center = centre;
}

// Gives the correction that brings the content back to the view's edge after a planned move by
// delta. With a view from 0 to 100 and content from 30 to 330, the x offset is -30. The cross axis
// stays 0. The left edge is tested before the right and the top before the bottom, so the start of
// the list wins. It uses the stored bounds as they are.
Vector2 ScrollView::OffsetIntoView(Vector2 delta) const {
    Vector2 offset{};
    const Vector2 min = m_ContentBounds.min().xy() + delta;
    const Vector2 max = m_ContentBounds.max().xy() + delta;
    const Vector2 viewMin = m_ViewBounds.min().xy();
    const Vector2 viewMax = m_ViewBounds.max().xy();
    if (m_MotionType == MotionType::Horizontal) {
        if (min.x > viewMin.x) {
            offset.x = viewMin.x - min.x;
        } else if (max.x < viewMax.x) {
            offset.x = viewMax.x - max.x;
        }
    } else {
        if (max.y < viewMax.y) {
            offset.y = viewMax.y - max.y;
        } else if (min.y > viewMin.y) {
            offset.y = viewMin.y - min.y;
        }
    }
    return offset;
}

// Unrestricted movement reports no overshoot, which also turns off the pull back in LateUpdate.
// CalculateClosestPosition calls OffsetIntoView itself because a snap target has to be held in
// that mode too.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
    if (m_MovementType == MovementType::Unrestricted) {
        return {};
    }
    return OffsetIntoView(delta);
}

// The single gate for drag, wheel, inertia and auto-scroll: it locks the cross axis to its present
// value and renews the bounds after a real move, so that code running later in the same frame does
// not read old ones.
void ScrollView::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = m_Content.get();
    if (content == nullptr) {
        return;
    }
    const Vector2 now = content->anchoredPosition();
    if (m_MotionType == MotionType::Horizontal) {
        position.y = now.y;
    } else {
        position.x = now.x;
    }
    if (!Approximately(position, now)) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// Turns a pull beyond the edge into a smaller visible stretch. It follows the finger closely at
// first and approaches the view's size without reaching it, however far the pointer goes. The
// result has the sign of the pull.
float ScrollView::RubberDelta(float overStretching, float viewSize) {
    const float sign = overStretching >= 0.0f ? 1.0f : -1.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

// A missing content reads as position zero and leaves at the first test, so the pointer is valid
// below. Only the broken axis goes back to 0. Speed and auto-scroll are stopped as well, because
// they may carry the same bad number and would spoil the position again in this frame.
void ScrollView::RecoverPosition() {
    RectTransform* content = m_Content.get();
    const Vector2 now = content != nullptr ? content->anchoredPosition() : Vector2{};
    if (std::isfinite(now.x) && std::isfinite(now.y)) {
        return;
    }
    engine::Log::Warning("ScrollView " + name() + ": the content position (" + NumberText(now.x) + ", " +
                         NumberText(now.y) + ") is not a finite number; it goes back to the start");
    content->SetAnchoredPosition({std::isfinite(now.x) ? now.x : 0.0f, std::isfinite(now.y) ? now.y : 0.0f});
    m_Velocity = {};
    autoScrollState.Enable = false;
    UpdateBounds();
}

// The snapshot serves twice in LateUpdate: to see whether anything changed and to measure the drag
// speed.
void ScrollView::UpdatePrevData() {
    RectTransform* content = m_Content.get();
    m_PrevPosition = content != nullptr ? content->anchoredPosition() : Vector2{};
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

// ---------------------------------------------------------------------------------------------
// Pointer and wheel input

void ScrollView::OnInitializePotentialDrag(engine::PointerEventData& e) {
    // A left press stops a coasting list at once, before it is known whether a drag will follow. A
    // running ScrollTo is not stopped by it.
    if (e.button == engine::PointerEventData::InputButton::Left) {
        m_Velocity = {};
    }
}

void ScrollView::OnBeginDrag(engine::PointerEventData& e) {
    if (e.button != engine::PointerEventData::InputButton::Left || !IsActive()) {
        return;
    }
    // The cursor and the content position at the start are kept together, and OnDrag computes from
    // this pair instead of adding up small steps, so rounding does not build up and the content
    // stays under the pointer.
    UpdateBounds();
    m_PointerStartLocalCursor = {};
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(m_ViewPort.get(), e.position,
                                                                     e.pressEventCamera, m_PointerStartLocalCursor);
    m_ContentStartPosition = m_Content->anchoredPosition();
    m_Dragging = true;
}

void ScrollView::OnDrag(engine::PointerEventData& e) {
    if (e.button != engine::PointerEventData::InputButton::Left || !IsActive()) {
        return;
    }
    Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(m_ViewPort.get(), e.position,
                                                                          e.pressEventCamera, local)) {
        return;
    }
    UpdateBounds();
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
    // The offset is asked for the move from the present position to the wanted one, since the
    // stored bounds describe the present. Adding it gives the position at the edge.
    const Vector2 offset = CalculateOffset(position - m_Content->anchoredPosition());
    position += offset;
    if (m_MovementType == MovementType::Elastic) {
        const Vector2 viewSize = m_ViewBounds.size().xy();
        for (int a = 0; a < 2; ++a) {
            if (Axis(offset, a) != 0.0f) {
                // The position is now at the edge; taking off the damped offset lets the content
                // hang over it. In a view of 100, a pull 100 beyond the edge shows as about 35.5,
                // from (1 - 1 / 1.55) * 100.
                AxisRef(position, a) -= RubberDelta(Axis(offset, a), Axis(viewSize, a));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

// The speed measured during the drag is left in m_Velocity, and from the next LateUpdate on it
// carries the list further.
void ScrollView::OnEndDrag(engine::PointerEventData& e) {
    if (e.button == engine::PointerEventData::InputButton::Left) {
        m_Dragging = false;
    }
}

void ScrollView::OnScroll(engine::PointerEventData& e) {
    if (!IsActive()) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    // The wheel's y is turned round because a vertical list shows later lines as the content's y
    // grows.
    delta.y = -delta.y;
    // The stronger of the two wheel axes drives the scroll axis, so an ordinary wheel also moves a
    // horizontal list. In a vertical list, a delta of (3, 1) scrolls by 3.
    if (m_MotionType == MotionType::Horizontal) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0.0f;
    } else {
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0.0f;
    }
    const Vector2 now = m_Content->anchoredPosition();
    Vector2 position = now + delta * m_ScrollSensitivity;
    // Clamped movement is held to the edge at once. Elastic movement may pass it here and is
    // brought back by LateUpdate.
    if (m_MovementType == MovementType::Clamped) {
        position += CalculateOffset(position - now);
    }
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// ---------------------------------------------------------------------------------------------
// Frame step

void ScrollView::LateUpdate() {
    RectTransform* content = m_Content.get();
    if (content == nullptr) {
        return;
    }
    EnsureLayoutHasRebuilt();
    // The position is repaired before the bounds are measured, so that no offset below is computed
    // from a broken number.
    RecoverPosition();
    UpdateScrollbarVisibility();
    UpdateBounds();
    const float dt = engine::Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});

    // Auto-scroll comes first: while it runs, inertia and the elastic pull are left out, and it
    // steps even during a drag.
    if (autoScrollState.Enable) {
        StepAutoScroll();
    } else if (!m_Dragging && (!IsZero(offset) || !IsZero(m_Velocity))) {
        Vector2 position = content->anchoredPosition();
        if (m_MovementType == MovementType::Elastic && !IsZero(offset)) {
            // ScrollTo clears the speed, so the block at the end of this branch does not move the
            // content; the auto-scroll takes over from the next frame. Its target lies in bounds
            // for a list that does not loop, which ends the overshoot too.
            if (m_AutoAttach) {
                ScrollTo(kNearestLine, m_AttachSnap.Duration);
            } else {
                position = SmoothDamp(position, position + offset, m_Velocity, m_Elasticity, dt);
            }
        } else if (m_Inertia) {
            // Raising the rate to the frame time makes the slowdown independent of the frame rate:
            // with a rate of 0.25, half a second halves the speed whether it is one frame or
            // thirty. Below about 3.2 units per second, the root of 10, the list is stopped, as
            // the decay alone would never reach zero.
            m_Velocity *= std::pow(m_DecelerationRate, dt);
            if (m_Velocity.sqrMagnitude() < 10.0f) {
                m_Velocity = {};
            }
            position += m_Velocity * dt;
            // Once the list is slow enough, the rest of the way goes to the nearest line. After
            // that scroll both speed and offset are normally zero, so this branch is not entered
            // again and the snap does not repeat.
            if (m_AutoAttach && m_Velocity.magnitude() < m_AttachSnap.VelocityThreshold) {
                ScrollTo(kNearestLine, m_AttachSnap.Duration);
            }
        } else {
            m_Velocity = {};
        }
        if (!IsZero(m_Velocity)) {
            // The offset is computed again for the step about to be made, so a clamped list stops
            // at the edge instead of crossing it. The new value is also what the bars get below.
            if (m_MovementType == MovementType::Clamped) {
                offset = CalculateOffset(position - content->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
    }

    // A frame of no duration measures no speed.
    if (m_Dragging && m_Inertia && dt > 0.0f) {
        // The speed since the last snapshot is blended in, which smooths uneven pointer events. A
        // frame of 0.02 s takes over a fifth of the difference: from 0 toward a measured 500 the
        // speed becomes 100. From 0.1 s on, the measured speed replaces the old one.
        const Vector2 measured = (content->anchoredPosition() - m_PrevPosition) / dt;
        m_Velocity += (measured - m_Velocity) * std::clamp(dt * 10.0f, 0.0f, 1.0f);
    }

    if (!Approximately(m_ViewBounds, m_PrevViewBounds) || !Approximately(m_ContentBounds, m_PrevContentBounds) ||
        !Approximately(content->anchoredPosition(), m_PrevPosition)) {
        // The snapshot is taken after the event, so a move made by a listener is part of it and
        // does not raise another event in the next frame. The items are placed after that, from
        // the position the listeners left.
        UpdateScrollbars(offset);
        m_OnValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
        UpdatePosition(false);
        if (m_ScaleCurve) {
            ApplyScaleCurve();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Normalized position

float ScrollView::NormalizedPosition(int a) {
    // Gives the share of the hidden length that lies before the view's minimum edge. For a view
    // from 0 to 100 and content from -300 to 100 that is 300 / 300 = 1. In a vertical list 1 is
    // therefore the top and 0 the bottom; in a horizontal list 0 is the left end.
    UpdateBounds();
    const float contentSize = Axis(m_ContentBounds.size(), a);
    const float viewSize = Axis(m_ViewBounds.size(), a);
    const float viewMin = Axis(m_ViewBounds.min(), a);
    const float contentMin = Axis(m_ContentBounds.min(), a);
    // Content that fits has no hidden length to divide by, so the answer is just one end or the
    // other.
    if (contentSize <= viewSize) {
        return viewMin > contentMin ? 1.0f : 0.0f;
    }
    return (viewMin - contentMin) / (contentSize - viewSize);
}

Vector2 ScrollView::normalizedPosition() {
    const float x = horizontalNormalizedPosition();
    return {x, verticalNormalizedPosition()};
}

void ScrollView::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

float ScrollView::horizontalNormalizedPosition() {
    return NormalizedPosition(0);
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 0);
}

float ScrollView::verticalNormalizedPosition() {
    return NormalizedPosition(1);
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 1);
}

void ScrollView::SetNormalizedPosition(float value, int axis) {
    if (!Finite(axis == 0 ? "horizontalNormalizedPosition" : "verticalNormalizedPosition", value)) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    RectTransform* content = m_Content.get();
    if (content == nullptr) {
        return;
    }
    // Worked backwards from NormalizedPosition: with 300 hidden, a value of 0.5 wants the
    // content's minimum 150 below the view's. The content is then shifted by the difference
    // between the wanted and the present minimum, so its anchors and pivot do not matter.
    const float hidden = Axis(m_ContentBounds.size(), axis) - Axis(m_ViewBounds.size(), axis);
    const float wantedMin = Axis(m_ViewBounds.min(), axis) - value * hidden;
    Vector3 local = content->localPosition();
    const float current = axis == 0 ? local.x : local.y;
    const float next = current + wantedMin - Axis(m_ContentBounds.min(), axis);
    // The dead band ends a circle: UpdateScrollbars sets the bar's value, and the bar's listener
    // can lead back here with nearly the same position. A real move clears the speed of this axis,
    // so coasting does not carry on from it. The items follow in the next LateUpdate.
    if (std::fabs(current - next) > 0.01f) {
        (axis == 0 ? local.x : local.y) = next;
        content->SetLocalPosition(local);
        AxisRef(m_Velocity, axis) = 0.0f;
        UpdateBounds();
    }
}

// ---------------------------------------------------------------------------------------------
// Scroll bars and layout

bool ScrollView::hScrollingNeeded() const {
    // The small tolerance keeps rounding from showing a bar for content that exactly fills the
    // view.
    return m_ContentBounds.size().x > m_ViewBounds.size().x + 0.01f;
}

bool ScrollView::vScrollingNeeded() const {
    return m_ContentBounds.size().y > m_ViewBounds.size().y + 0.01f;
}

// One id is kept per axis and 0 means no listener, so repeated calls neither add a second listener
// nor remove one twice. The bar passed with on set to false must be the one that was listened to,
// because the id belongs to it.
void ScrollView::ListenToBar(engine::Scrollbar* bar, int axis, bool on) {
    int& id = axis == 0 ? m_HorizontalListener : m_VerticalListener;
    if (bar == nullptr) {
        return;
    }
    if (on && id == 0) {
        id = bar->onValueChanged().AddListener(this, [this, axis](float v) { SetNormalizedPosition(v, axis); });
    } else if (!on && id != 0) {
        bar->onValueChanged().RemoveListener(id);
        id = 0;
    }
}

void ScrollView::UpdateScrollbars(Vector2 offset) {
    const Vector3 contentSize = m_ContentBounds.size();
    const Vector3 viewSize = m_ViewBounds.size();
    if (engine::Scrollbar* bar = m_HorizontalScrollbar.get()) {
        // The handle shows the visible share of the content: 100 of 400 gives 0.25. An overshoot
        // is taken from the view first, so the handle shrinks as the list is pulled past its end;
        // 20 beyond the edge gives 0.2. Empty content fills the bar.
        bar->SetSize(contentSize.x > 0.0f
                         ? std::clamp((viewSize.x - std::fabs(offset.x)) / contentSize.x, 0.0f, 1.0f)
                         : 1.0f);
        bar->SetValue(horizontalNormalizedPosition());
    }
    if (engine::Scrollbar* bar = m_VerticalScrollbar.get()) {
        bar->SetSize(contentSize.y > 0.0f
                         ? std::clamp((viewSize.y - std::fabs(offset.y)) / contentSize.y, 0.0f, 1.0f)
                         : 1.0f);
        bar->SetValue(verticalNormalizedPosition());
    }
}

void ScrollView::UpdateScrollbarVisibility() {
    auto follow = [](engine::Scrollbar* bar, ScrollbarVisibility visibility, bool needed) {
        // Permanent bars are left alone, and the state is compared first so that an unchanged bar
        // is not switched in each frame.
        if (bar != nullptr && visibility != ScrollbarVisibility::Permanent &&
            bar->gameObject()->activeSelf() != needed) {
            bar->gameObject()->SetActive(needed);
        }
    };
    follow(m_VerticalScrollbar.get(), m_VerticalScrollbarVisibility, vScrollingNeeded());
    follow(m_HorizontalScrollbar.get(), m_HorizontalScrollbarVisibility, hScrollingNeeded());
}

// The view may be resized around the bars only when it and the present bars are direct children of
// this object, because the layout measures their room against the same parent. A missing bar
// counts as a child, so it does not stop the other one from taking room. Thickness is read here,
// ahead of the layout passes that use it.
void ScrollView::UpdateCachedData() {
    RectTransform* view = m_ViewPort.get();
    if (view == nullptr) {
        return;
    }
    auto barRect = [](engine::Scrollbar* bar) {
        return bar != nullptr ? dynamic_cast<RectTransform*>(bar->transform()) : nullptr;
    };
    RectTransform* hRect = barRect(m_HorizontalScrollbar.get());
    RectTransform* vRect = barRect(m_VerticalScrollbar.get());
    m_HorizontalScrollbarRect = engine::Ref<RectTransform>(hRect);
    m_VerticalScrollbarRect = engine::Ref<RectTransform>(vRect);

    engine::Transform* own = transform();
    const bool viewIsChild = view->parent() == own;
    const bool hIsChild = hRect == nullptr || hRect->parent() == own;
    const bool vIsChild = vRect == nullptr || vRect->parent() == own;
    const bool allAreChildren = viewIsChild && hIsChild && vIsChild;
    m_HSliderExpand = allAreChildren && hRect != nullptr &&
                      m_HorizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_VSliderExpand = allAreChildren && vRect != nullptr &&
                      m_VerticalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_HSliderHeight = hRect != nullptr ? hRect->rect().height : 0.0f;
    m_VSliderWidth = vRect != nullptr ? vRect->rect().width : 0.0f;
}

void ScrollView::SetLayoutHorizontal() {
    // Finds out by trial which bars are needed. The view first gets the full area, then gives up
    // room for each bar whose axis does not fit, and the boxes are measured again in between
    // because each cut can change the answer for the other axis. The tracker is cleared first so
    // that properties driven by an earlier pass are released if expansion is now off.
    m_Tracker.Clear();
    RectTransform* view = m_ViewPort.get();
    if (view == nullptr) {
        return;
    }
    using engine::DrivenTransformProperties;
    auto takeBoxes = [this, view] {
        m_ViewBounds = BoxOfRect(view->rect());
        m_ContentBounds = GetBounds();
    };
    if (m_HSliderExpand || m_VSliderExpand) {
        m_Tracker.Add(this, view,
                      DrivenTransformProperties::Anchors | DrivenTransformProperties::SizeDelta |
                          DrivenTransformProperties::AnchoredPosition);
        // Anchors stretched to the parent with no size difference make the view as large as this
        // object, which is the best case for needing no bar.
        view->SetAnchors({0, 0}, {1, 1});
        view->SetSizeDelta({0, 0});
        view->SetAnchoredPosition({0, 0});
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(m_Content.get());
        takeBoxes();
    }
    if (m_VSliderExpand && vScrollingNeeded()) {
        // The negative size difference takes the bar's width and the gap off the stretched view.
        // Content is laid out again because a narrower view can make it taller or change its
        // width, which the horizontal test below depends on.
        view->SetSizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view->sizeDelta().y});
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(m_Content.get());
        takeBoxes();
    }
    if (m_HSliderExpand && hScrollingNeeded()) {
        view->SetSizeDelta({view->sizeDelta().x, -(m_HSliderHeight + m_HorizontalScrollbarSpacing)});
        takeBoxes();
    }
    // A vertical bar needed only because the horizontal one took height.
    if (m_VSliderExpand && vScrollingNeeded() && view->sizeDelta().x == 0.0f && view->sizeDelta().y < 0.0f) {
        // For example, content 100 high fits a view of 100, until a horizontal bar of 20 leaves
        // 80. A width difference of 0 shows that the vertical bar has not taken its room yet, so
        // it is not subtracted twice.
        view->SetSizeDelta({-(m_VSliderWidth + m_VerticalScrollbarSpacing), view->sizeDelta().y});
    }
}

// The view is measured again at the end because the horizontal pass may have narrowed it after its
// last measurement.
void ScrollView::SetLayoutVertical() {
    UpdateScrollbarLayout();
    if (RectTransform* view = m_ViewPort.get()) {
        m_ViewBounds = BoxOfRect(view->rect());
    }
    m_ContentBounds = GetBounds();
}

void ScrollView::UpdateScrollbarLayout() {
    using engine::DrivenTransformProperties;
    // The horizontal bar is stretched along the full width and shortened by the vertical bar only
    // while that one is needed, so the two do not overlap in the corner. A vertical bar 20 wide
    // with a spacing of 3 gives a size difference of -23. The test is on the other bar's expansion
    // flag, since it is the other bar that takes the room.
    if (RectTransform* bar = m_HorizontalScrollbarRect.get(); m_VSliderExpand && bar != nullptr) {
        m_Tracker.Add(this, bar,
                      DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMaxX |
                          DrivenTransformProperties::SizeDeltaX | DrivenTransformProperties::AnchoredPositionX);
        bar->SetAnchors({0, bar->anchorMin().y}, {1, bar->anchorMax().y});
        bar->SetAnchoredPosition({0, bar->anchoredPosition().y});
        const float width = vScrollingNeeded() ? -(m_VSliderWidth + m_VerticalScrollbarSpacing) : 0.0f;
        bar->SetSizeDelta({width, bar->sizeDelta().y});
    }
    if (RectTransform* bar = m_VerticalScrollbarRect.get(); m_HSliderExpand && bar != nullptr) {
        m_Tracker.Add(this, bar,
                      DrivenTransformProperties::AnchorMinY | DrivenTransformProperties::AnchorMaxY |
                          DrivenTransformProperties::SizeDeltaY | DrivenTransformProperties::AnchoredPositionY);
        bar->SetAnchors({bar->anchorMin().x, 0}, {bar->anchorMax().x, 1});
        bar->SetAnchoredPosition({bar->anchoredPosition().x, 0});
        const float height = hScrollingNeeded() ? -(m_HSliderHeight + m_HorizontalScrollbarSpacing) : 0.0f;
        bar->SetSizeDelta({bar->sizeDelta().x, height});
    }
}

// ---------------------------------------------------------------------------------------------
// Items

std::int32_t ScrollView::GetLoopPosition(std::int64_t index, std::int64_t length) {
    // Without entries there is nothing to wrap around, so the index is handed back, held in the
    // 32-bit range.
    if (length <= 0) {
        return SaturatingInt(static_cast<double>(index));
    }
    if (index >= 0 && index <= length - 1) {
        return static_cast<std::int32_t>(index);
    }
    if (index > length - 1) {
        return static_cast<std::int32_t>(index % length);
    }
    // The remainder keeps the sign of the index in C++, so negative numbers are shifted: in a
    // length of 5, -1 gives 4, -5 gives 0 and -6 gives 4 again.
    return static_cast<std::int32_t>((index + 1) % length + length - 1);
}

float ScrollView::GetViewSize() const {
    const RectTransform* view = m_ViewPort.get();
    if (view == nullptr) {
        return 0.0f;
    }
    const engine::Rect r = view->rect();
    return m_MotionType == MotionType::Vertical ? r.height : r.width;
}

// A cell is an item plus the gap after it, so an item of 80 with a space of 10 repeats every 90.
// Axis -1 stands for the scroll axis; other numbers besides 0 and 1 throw.
float ScrollView::GetCellSize(int axis) const {
    if (axis == -1) {
        axis = m_MotionType == MotionType::Horizontal ? 0 : 1;
    }
    if (axis != 0 && axis != 1) {
        throw std::out_of_range("ScrollView: no cell size for axis " + std::to_string(axis));
    }
    return Axis(m_ItemSize, axis) + Axis(m_Space, axis);
}

// The condition for the divisions by cell and by m_FixedCount elsewhere: callers have to check it
// before GetLoopIndex, MaxNumItems or the placing of items. A nan cell fails the comparison with
// 0.
bool ScrollView::ItemSettingsUsable() const {
    const float cell = GetCellSize(-1);
    return m_FixedCount > 0 && cell > 0.0f && std::isfinite(cell);
}

std::uint32_t ScrollView::MaxNumItems() const {
    // lines × cell − space + both margins ≤ the longest content.
    const bool vertical = m_MotionType == MotionType::Vertical;
    const double margins = vertical ? static_cast<double>(m_Margin.top) + m_Margin.bottom
                                    : static_cast<double>(m_Margin.left) + m_Margin.right;
    const double space = Axis(m_Space, vertical ? 1 : 0);
    // The last line has no gap after it, hence the added space. If the limit were 1000, with a
    // space of 10, no margins and a cell of 110, 1010 / 110 gives 9 lines, which take 980; a tenth
    // would need 1090.
    const double lines = std::floor((kMaxContentLength + space - margins) / GetCellSize(-1));
    const double most = std::max(0.0, lines) * m_FixedCount;
    // Entries are numbered with 32-bit signed values, so the count stops there even if the length
    // would allow more.
    return static_cast<std::uint32_t>(std::min(most, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

std::int32_t ScrollView::GetLoopIndex(float offset) const {
    const RectTransform* content = m_Content.get();
    if (content == nullptr) {
        return 0;
    }
    const Vector2 anchored = content->anchoredPosition();
    const float p = RoundHalfEven(m_MotionType == MotionType::Horizontal ? anchored.x : anchored.y);
    const float s = p + offset;
    const float cell = GetCellSize(-1);
    if (m_Loop) {
        return m_MotionType == MotionType::Vertical ? FloorToInt(s / cell) : FloorToInt(-s / cell);
    }
    // The margin before the first line is not a line: positions inside it show line 0.
    if (m_MotionType == MotionType::Vertical) {
        return std::max(0, FloorToInt((s - static_cast<float>(m_Margin.top)) / cell));
    }
    return std::max(0, FloorToInt((-s - static_cast<float>(m_Margin.left)) / cell));
}

Vector3 ScrollView::ItemPosition(std::int32_t line, std::int32_t place) const {
    const float r = static_cast<float>(line);
    const float j = static_cast<float>(place);
    const float left = static_cast<float>(m_Margin.left);
    const float top = static_cast<float>(m_Margin.top);
    const float w = m_ItemSize.x;
    const float h = m_ItemSize.y;
    if (m_MotionType == MotionType::Vertical) {
        const float x = left + (j + 0.5f) * w + j * m_Space.x;
        const float y = -((r + 0.5f) * h + r * m_Space.y) - (m_Loop ? 0.0f : top);
        return {x, y, 0.0f};
    }
    const float x = (r + 0.5f) * w + r * m_Space.x + (m_Loop ? 0.0f : left);
    const float y = -((j + 0.5f) * h + j * m_Space.y) - top;
    return {x, y, 0.0f};
}

// Null means that there is no prefab, that no copy was made or that the copy has no RectTransform.
// The scale is set to 1 so that the prefab's own scale does not disturb the cell spacing.
RectTransform* ScrollView::CreateItem() {
    RectTransform* prefab = m_Prefab.get();
    if (prefab == nullptr) {
        return nullptr;
    }
    engine::GameObject* copy = engine::Object::Instantiate(prefab->gameObject(), m_Content.get(), false);
    if (copy == nullptr) {
        return nullptr;
    }
    copy->transform()->SetLocalScale({1, 1, 1});
    return dynamic_cast<RectTransform*>(copy->transform());
}

// The pool grows but is never cut here; items beyond the need are hidden by UpdatePosition. The
// first failed copy ends the loop, which otherwise would not finish.
void ScrollView::GrowPool(std::uint32_t target) {
    while (m_VirtualItems.size() < target) {
        RectTransform* item = CreateItem();
        if (item == nullptr) {
            return;
        }
        m_VirtualItems.emplace_back(item);
    }
}

// The pooled items are copies of the old prefab, so they are destroyed before the change. The
// prefab is made inactive so that the model does not show beside its copies, and its size becomes
// the item size. The pool stays empty until the next SetNumItems or SetLoop fills it.
void ScrollView::SetPrefab(RectTransform* rt) {
    for (ItemInfo& item : m_VirtualItems) {
        item.Destroy();
    }
    m_VirtualItems.clear();
    m_Prefab = engine::Ref<RectTransform>(rt);
    m_ItemSize = {};
    if (rt != nullptr) {
        rt->gameObject()->SetActive(false);
        m_ItemSize = rt->rect().size();
    }
}

void ScrollView::SetNumItems(std::uint32_t num) {
    m_NumItems = std::min<std::uint32_t>(num, std::numeric_limits<std::int32_t>::max());
    RectTransform* content = m_Content.get();
    RectTransform* view = m_ViewPort.get();
    // Before the list is built only the count is kept; RebuildList calls this method again at its
    // end and then the rest runs.
    if (!m_HasInit || content == nullptr || m_Prefab.get() == nullptr || view == nullptr) {
        return;
    }
    if (!ItemSettingsUsable()) {
        engine::Log::Error("ScrollView " + name() +
                           ": m_FixedCount must be at least 1 and the cell along the scroll axis above 0");
        return;
    }
    if (const std::uint32_t most = MaxNumItems(); m_NumItems > most) {
        engine::Log::Warning("ScrollView " + name() + ": " + std::to_string(m_NumItems) + " entries are more than the " +
                             std::to_string(most) + " that fit in a content of " +
                             NumberText(kMaxContentLength) + " units; the list holds " + std::to_string(most));
        m_NumItems = most;
    }
    const std::uint32_t n = m_NumItems;
    const auto maxInit = static_cast<std::uint32_t>(std::max(0, m_MaxInit));
    // A list that does not loop needs no more items than it has entries. A looping one shows
    // entries repeatedly to fill the view: with room for 12 and 5 entries it still takes 12 items.
    GrowPool(!m_Loop && maxInit > n ? n : maxInit);

    const float fc = static_cast<float>(m_FixedCount);
    // A partly filled last line counts as a whole one: 10 entries at 3 per line make 4 lines.
    m_TotalLine = CeilToInt(static_cast<float>(n) / fc);
    const float lines = static_cast<float>(m_TotalLine);
    const float left = static_cast<float>(m_Margin.left);
    const float right = static_cast<float>(m_Margin.right);
    const float top = static_cast<float>(m_Margin.top);
    const float bottom = static_cast<float>(m_Margin.bottom);
    const engine::Rect viewRect = view->rect();
    Vector2 size;
    if (m_MotionType == MotionType::Vertical) {
        // Across the scroll axis the content is at least as large as the view. Along it, the size
        // is the exact length of the lines: 4 lines of 80 with gaps of 10 and margins of 20 and 20
        // take 320 + 30 + 40 = 390.
        size.x = std::max(fc * m_ItemSize.x + left + right + (fc - 1.0f) * m_Space.x, viewRect.width);
        size.y = lines * m_ItemSize.y + top + bottom + (lines - 1.0f) * m_Space.y;
    } else {
        size.y = std::max(fc * m_ItemSize.y + top + bottom + (fc - 1.0f) * m_Space.y, viewRect.height);
        size.x = lines * m_ItemSize.x + left + right + (lines - 1.0f) * m_Space.x;
    }
    // An empty list's one missing gap would make the size negative.
    size.x = std::max(0.0f, size.x);
    size.y = std::max(0.0f, size.y);
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    // The content's size decides which bars show and so the viewport's room: lay them out again.
    if (m_HSliderExpand || m_VSliderExpand) {
        SetDirty();
    }
    // Forced, because the count can change while the first line stays the same, and entries
    // already on show need to be rendered again.
    UpdatePosition(true);
}

void ScrollView::SetLoop(bool isLoop) {
    // The pool may hold fewer items than the view has room for if the list was short, so it is
    // filled before looping starts. Turning the loop off leaves the additional items hidden.
    if (isLoop) {
        GrowPool(static_cast<std::uint32_t>(std::max(0, m_MaxInit)));
    }
    m_Loop = isLoop;
    UpdatePosition(true);
}

void ScrollView::RefreshList() {
    UpdatePosition(true);
}

void ScrollView::ResetList() {
    // A build still waiting for its frame is stopped first, so that two routines do not replace
    // the pool in turn.
    m_RebuildRoutine.Stop();
    m_RebuildRoutine = StartCoroutine(RebuildList());
}

// Maps the pool onto the entries now in view. Items whose entry is still in range stay where they
// are, the others are collected and given to the entries that came in. Scrolling from 6..17 to
// 9..20 frees the items of 6, 7 and 8, which then show 18, 19 and 20. Without forceRender nothing
// happens while the first line is the same, so the frequent calls from LateUpdate cost little.
void ScrollView::UpdatePosition(bool forceRender) {
    if (m_Content.get() == nullptr || !ItemSettingsUsable()) {
        return;
    }
    const std::int32_t line = GetLoopIndex(0.0f);
    if (line == m_CurLine && !forceRender) {
        return;
    }
    const std::int64_t fc = m_FixedCount;
    const std::int64_t n = m_NumItems;
    m_CurLine = line;
    m_StartIdx = SaturatingInt(static_cast<double>(fc * line));
    const std::int64_t end = static_cast<std::int64_t>(m_StartIdx) + m_MaxInit;
    m_EndIdx = SaturatingInt(static_cast<double>(!m_Loop && end >= n ? n : end));

    // Which items already show an entry of the range, and which are free.
    const std::size_t span = static_cast<std::size_t>(std::max(0, m_MaxInit));
    // One slot for each entry of the range, so finding the item of an entry takes no search. The
    // pointers lead into m_VirtualItems and are collected again on each pass, because growing or
    // clearing the pool makes old ones invalid.
    tmpContains.assign(span, nullptr);
    tmpPool.clear();
    tmpPoolHead = 0;
    for (ItemInfo& item : m_VirtualItems) {
        const std::int64_t slot = static_cast<std::int64_t>(item.virtualIndex) - m_StartIdx;
        // If two items carry the same virtual index, the first keeps the slot and the other is
        // freed, so that one entry is not shown twice.
        if (item.virtualIndex >= m_StartIdx && item.virtualIndex < m_EndIdx && slot < static_cast<std::int64_t>(span) &&
            tmpContains[static_cast<std::size_t>(slot)] == nullptr) {
            tmpContains[static_cast<std::size_t>(slot)] = &item;
            item.active = true;
        } else {
            tmpPool.push_back(&item);
            item.active = false;
        }
        item.renderable = false;
    }
    if (m_VirtualItems.empty()) {
        return;
    }

    for (std::int64_t v = m_StartIdx; v < m_EndIdx; ++v) {
        const std::int64_t offsetInRange = v - m_StartIdx;
        ItemInfo* item = tmpContains[static_cast<std::size_t>(offsetInRange)];
        if (item != nullptr) {
            // A kept item already shows its entry, so it is rendered again only on request.
            item->renderable = forceRender;
        } else {
            if (tmpPoolHead >= tmpPool.size()) {
                break;  // more entries than pooled items: the rest stay unshown
            }
            item = tmpPool[tmpPoolHead++];
            // Line and place follow from the distance to the first entry: with 3 per line,
            // distance 7 is two lines below the first, at place 1.
            const auto r = static_cast<std::int32_t>(m_CurLine + offsetInRange / fc);
            const auto j = static_cast<std::int32_t>(offsetInRange % fc);
            item->SetPosition(ItemPosition(r, j));
            item->UpdateIndex(static_cast<std::int32_t>(v), m_NumItems);
            item->renderable = true;
        }
        item->active = true;
    }

    // Rendering comes after the whole range has been placed and numbered, so listeners meet final
    // positions and indexes. Each item is made active just before its own call.
    for (ItemInfo& item : m_VirtualItems) {
        item.UpdateActive();
        if (item.renderable) {
            item.renderable = false;
            m_OnItemRender.Invoke(item.actualIndex, item.transform.get());
        }
    }
}

engine::Routine ScrollView::RebuildList() {
    // A view that has not been built yet gets one more frame, and the wait for the end of the
    // frame lets layout settle before sizes are read. References are fetched again afterwards,
    // since objects may have gone while the routine was waiting.
    if (!m_HasInit || m_Content.get() == nullptr || m_Prefab.get() == nullptr || m_ViewPort.get() == nullptr) {
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForEndOfFrame{};
    RectTransform* content = m_Content.get();
    RectTransform* view = m_ViewPort.get();
    if (content == nullptr || view == nullptr) {
        co_return;
    }
    // With anchors and pivot at the top left, anchored position 0 is the start of the list and y
    // grows as a vertical list scrolls. GetLoopIndex, ItemPosition and the scroll targets are
    // built on this.
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    // Setting the prefab to itself clears the old pool and measures the item size, which the
    // checks and the pool size below need.
    SetPrefab(m_Prefab.get());

    if (!ItemSettingsUsable()) {
        engine::Log::Error("ScrollView " + name() +
                           ": m_FixedCount must be at least 1 and the cell along the scroll axis above 0; "
                           "the list is not built");
        co_return;
    }
    // The additional line covers the moment when the first and the last line are both cut by the
    // view's edges. A view of 400 with a cell of 90 gives 5 + 1 = 6 lines, and with 3 per line a
    // pool of 18.
    const double lines = std::ceil(static_cast<double>(GetViewSize()) / GetCellSize(-1)) + 1.0;
    const double pool = static_cast<double>(m_FixedCount) * lines;
    // Written as a negated comparison so that a nan pool size is refused as well.
    if (!(pool <= static_cast<double>(kMaxPoolSize))) {
        engine::Log::Error("ScrollView " + name() + ": a pool of " + std::to_string(pool) +
                           " items is more than " + std::to_string(kMaxPoolSize) + "; the list is not built");
        co_return;
    }
    m_MaxInit = std::max(0, static_cast<std::int32_t>(pool));

    // The view alone lays out the items.
    if (auto* fitter = content->GetComponent<engine::ContentSizeFitter>()) {
        fitter->SetEnabled(false);
    }
    if (auto* group = content->GetComponent<engine::LayoutGroup>()) {
        group->SetEnabled(false);
    }
    // The flag has to be set before the call, because SetNumItems only stores the count while it
    // is unset.
    m_HasInit = true;
    SetNumItems(m_NumItems);
}

// ---------------------------------------------------------------------------------------------
// Scroll-to, snap and scale

float ScrollView::EaseInOutCubic(float start, float end, float value) {
    // Two cubic halves that meet in the middle: from 0 to 1, a value of 0.25 gives 0.0625, 0.5
    // gives 0.5 and 0.75 gives 0.9375. The value is expected in 0..1.
    value *= 2.0f;
    end -= start;
    if (value < 1.0f) {
        return end * 0.5f * value * value * value + start;
    }
    value -= 2.0f;
    return end * 0.5f * (value * value * value + 2.0f) + start;
}

std::int32_t ScrollView::GetClosestLoopIndex(std::int32_t line) const {
    const std::int64_t lines = m_TotalLine;
    const std::int64_t a = GetLoopPosition(line, lines);
    const std::int64_t c = GetLoopPosition(m_CurLine, lines);
    std::int64_t d = a - c;
    const std::int64_t magnitude = d < 0 ? -d : d;
    if (magnitude > lines / 2) {
        d = d > 0 ? -(lines - d) : lines + d;
    }
    return SaturatingInt(static_cast<double>(m_CurLine + d));
}

Vector2 ScrollView::CalculateClosestPosition(std::int32_t target) {
    const float cell = GetCellSize(-1);
    std::int32_t line = 0;
    if (target == kNearestLine) {
        line = GetLoopIndex(m_MotionType == MotionType::Vertical ? cell / 2.0f : -cell / 2.0f);
    } else {
        // An entry's line; negative entries count backwards from the start.
        const auto fc = static_cast<std::int64_t>(std::max<std::uint32_t>(1, m_FixedCount));
        std::int64_t entryLine = target / fc;
        if (target % fc != 0 && target < 0) {
            --entryLine;
        }
        line = m_Loop ? GetClosestLoopIndex(static_cast<std::int32_t>(entryLine)) : static_cast<std::int32_t>(entryLine);
    }
    const float l = static_cast<float>(line);
    Vector2 position;
    if (m_MotionType == MotionType::Vertical) {
        position = {0.0f, l * m_ItemSize.y + (l - 1.0f) * m_Space.y + (m_Loop ? 0.0f : static_cast<float>(m_Margin.top))};
    } else {
        position = {-(l * m_ItemSize.x + (l - 1.0f) * m_Space.x + (m_Loop ? 0.0f : static_cast<float>(m_Margin.left))),
                    0.0f};
    }
    if (!m_Loop && m_Content.get() != nullptr) {
        // Held in the scroll range, so that a snapped list comes to rest inside its bounds.
        UpdateBounds();
        const Vector2 now = m_Content->anchoredPosition();
        Vector2 moved = position;
        if (m_MotionType == MotionType::Vertical) {
            moved.x = now.x;
        } else {
            moved.y = now.y;
        }
        // The last lines cannot reach the start edge: with content of 1000 in a view of 400, a
        // target of 700 is drawn back to 600. The cross axis takes its present value above, so the
        // planned move lies on the scroll axis alone.
        position += OffsetIntoView(moved - now);
    }
    return position;
}

// The target is worked out once, at the start, and later changes to the list do not move it. The
// speed is cleared so that no old inertia resumes after arrival. A negative duration becomes 0,
// which means arrival at the first step with time elapsed; nan cancels the call and leaves a
// running scroll as it is.
void ScrollView::ScrollTo(std::int32_t index, float duration) {
    const std::optional<float> held = Held("ScrollTo duration", duration, 0.0f, kMaxDuration);
    if (!held) {
        return;
    }
    m_Velocity = {};
    autoScrollState.Enable = true;
    autoScrollState.Duration = *held;
    autoScrollState.StartTime = engine::Time::unscaledTime();
    autoScrollState.EndScrollPosition = ItemSettingsUsable() ? CalculateClosestPosition(index) : Vector2{};
}

void ScrollView::StepAutoScroll() {
    RectTransform* content = m_Content.get();
    const float elapsed = static_cast<float>(engine::Time::unscaledTime() - autoScrollState.StartTime);
    // Unscaled time is used, so a paused or slowed game does not hold the scroll. The divisor is
    // kept above zero for durations of 0.
    const float r = std::clamp(elapsed / std::max(autoScrollState.Duration, kSmallestFloat), 0.0f, 1.0f);
    const float e = std::clamp(EaseInOutCubic(0.0f, 1.0f, r), 0.0f, 1.0f);
    const Vector2 p = content->anchoredPosition();
    const Vector2 end = autoScrollState.EndScrollPosition;
    // The eased share applies to the distance still left, not to the whole way, so the list closes
    // in faster than the curve alone suggests. Halfway through the duration one step takes half of
    // the rest; at the end the share is 1 and the position is the target.
    SetContentAnchoredPosition(p + (end - p) * e);
    // Only the scroll axis moves, so only its distance tells the arrival.
    const int axis = m_MotionType == MotionType::Horizontal ? 0 : 1;
    if (std::fabs(Axis(content->anchoredPosition(), axis) - Axis(end, axis)) <= 1.0f) {
        SetContentAnchoredPosition(end);
        autoScrollState.Enable = false;
    }
}

void ScrollView::ApplyScaleCurve() {
    const float view = GetViewSize();
    RectTransform* viewport = m_ViewPort.get();
    if (!(view > 0.0f) || viewport == nullptr) {
        return;  // no distance can be measured against a view of no size
    }
    if (m_ScaleAnimation.length() == 0) {
        return;  // warned when set
    }
    for (ItemInfo& item : m_VirtualItems) {
        RectTransform* t = item.transform.get();
        if (!item.active || t == nullptr) {
            continue;
        }
        // The item's centre is measured in the viewport's local space, so the distance counts from
        // the viewport's pivot point. It is divided by the view's length: 100 away in a view of
        // 400 reads the curve at 0.25. LateUpdate calls this only in frames where something
        // changed.
        const Vector3 c = engine::RectTransformUtility::CalculateRelativeRectTransformBounds(viewport, t).center;
        const float d = std::fabs(m_MotionType == MotionType::Horizontal ? c.x : c.y);
        item.SetScale(m_ScaleAnimation.Evaluate(d / view));
    }
}

// ---------------------------------------------------------------------------------------------
// Template fields

namespace {

// Valid values run from 0 to max without gaps, so max has to follow when an enumerator is added.
// Any other number is logged and the setting keeps its value.
template <class E>
void ReadEnum(engine::TemplateContext& ctx, const nlohmann::json& fields, const char* key, E& out, int max) {
    int v = 0;
    if (ctx.Read(fields, key, v)) {
        if (v >= 0 && v <= max) {
            out = static_cast<E>(v);
        } else {
            engine::Log::Error(ctx.sourceName() + ": " + key + " " + std::to_string(v) + " is not one of 0.." +
                               std::to_string(max));
        }
    }
}

// Read as a double so that negative, broken or too large numbers arrive here as they are and can
// be refused; a direct read into an unsigned type could change them silently. A double holds each
// 32-bit whole number exactly. 2.5 or -1 leaves the old count.
void ReadCount(engine::TemplateContext& ctx, const nlohmann::json& fields, const char* key, std::uint32_t& out) {
    double v = 0;
    if (ctx.Read(fields, key, v)) {
        if (v >= 0 && v <= 4294967295.0 && std::floor(v) == v) {
            out = static_cast<std::uint32_t>(v);
        } else {
            engine::Log::Error(ctx.sourceName() + ": " + key + " needs a whole number from 0 to 4294967295");
        }
    }
}

}  // namespace

void ScrollView::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "m_ViewPort", m_ViewPort);
    ctx.ReadRef(fields, "m_Content", m_Content);
    ctx.ReadRef(fields, "m_Prefab", m_Prefab);
    ReadCount(ctx, fields, "m_NumItems", m_NumItems);
    // The same cap as in SetNumItems, needed here because the field is written without the setter,
    // which would also start to lay out the list.
    m_NumItems = std::min<std::uint32_t>(m_NumItems, std::numeric_limits<std::int32_t>::max());
    ReadEnum(ctx, fields, "m_MotionType", m_MotionType, 1);
    ReadEnum(ctx, fields, "m_MovementType", m_MovementType, 2);
    // The number settings go through their setters, which refuse or hold a bad value.
    float number = 0.0f;
    if (ctx.Read(fields, "m_Elasticity", number)) {
        SetElasticity(number);
    }
    ctx.Read(fields, "m_Inertia", m_Inertia);
    if (ctx.Read(fields, "m_DecelerationRate", number)) {
        SetDecelerationRate(number);
    }
    if (ctx.Read(fields, "m_ScrollSensitivity", number)) {
        SetScrollSensitivity(number);
    }
    if (auto it = fields.find("m_Margin"); it != fields.end()) {
        if (it->is_object()) {
            ctx.Read(*it, "left", m_Margin.left);
            ctx.Read(*it, "right", m_Margin.right);
            ctx.Read(*it, "top", m_Margin.top);
            ctx.Read(*it, "bottom", m_Margin.bottom);
        } else {
            engine::Log::Error(ctx.sourceName() + ": m_Margin needs {left, right, top, bottom}");
        }
    }
    ReadCount(ctx, fields, "m_FixedCount", m_FixedCount);
    Vector2 pair;
    if (ctx.Read(fields, "m_ItemSize", pair)) {
        SetItemSize(pair);
    }
    if (ctx.Read(fields, "m_Space", pair)) {
        SetSpace(pair);
    }
    ctx.Read(fields, "m_Loop", m_Loop);
    ctx.Read(fields, "m_AutoAttach", m_AutoAttach);
    if (auto it = fields.find("m_AttachSnap"); it != fields.end()) {
        if (it->is_object()) {
            // Starts from the present values, so a template may name just one of the two.
            AttachSnap snap = m_AttachSnap;
            ctx.Read(*it, "VelocityThreshold", snap.VelocityThreshold);
            ctx.Read(*it, "Duration", snap.Duration);
            SetAttachSnap(snap);
        } else {
            engine::Log::Error(ctx.sourceName() + ": m_AttachSnap needs {VelocityThreshold, Duration}");
        }
    }
    ctx.Read(fields, "m_ScaleCurve", m_ScaleCurve);
    if (auto it = fields.find("m_ScaleAnimation"); it != fields.end()) {
        engine::AnimationCurve curve;
        if (engine::AnimationCurve::FromJson(*it, curve)) {
            SetScaleAnimation(std::move(curve));
        } else {
            engine::Log::Error(ctx.sourceName() +
                               ": m_ScaleAnimation needs a list of keys [time, value(, in, out)]");
        }
    }
    // The references are stored without a listener, which OnEnable attaches later.
    ctx.ReadRef(fields, "m_HorizontalScrollbar", m_HorizontalScrollbar);
    ctx.ReadRef(fields, "m_VerticalScrollbar", m_VerticalScrollbar);
    ReadEnum(ctx, fields, "m_HorizontalScrollbarVisibility", m_HorizontalScrollbarVisibility, 2);
    ReadEnum(ctx, fields, "m_VerticalScrollbarVisibility", m_VerticalScrollbarVisibility, 2);
    // Checked like in the setter but written directly, since the setter would also ask for a
    // layout.
    if (ctx.Read(fields, "m_HorizontalScrollbarSpacing", number) && Finite("m_HorizontalScrollbarSpacing", number)) {
        m_HorizontalScrollbarSpacing = number;
    }
    if (ctx.Read(fields, "m_VerticalScrollbarSpacing", number) && Finite("m_VerticalScrollbarSpacing", number)) {
        m_VerticalScrollbarSpacing = number;
    }
}

// A copied view still points at the source's objects, and this exchanges the references through
// the clone map. The list matches the references taken over by the copy constructor, and a new one
// has to be added in both places, or a clone would scroll or watch the source's parts.
void ScrollView::RemapReferences(const engine::CloneMap& map) {
    map.Remap(m_ViewPort);
    map.Remap(m_Content);
    map.Remap(m_Prefab);
    map.Remap(m_HorizontalScrollbar);
    map.Remap(m_VerticalScrollbar);
}

}  // namespace widgets
