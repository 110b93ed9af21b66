/*
 * Derives a rectangle from its parent's rectangle, the anchors, the pivot and a size delta, and
 * keeps its place in the transform's local position. Setters call EnsureSynced to record the
 * current layout, change a field, then call Refresh, which holds the anchored position, passes the
 * change to child rectangles and tells size listeners. rect() is computed from the live parent
 * chain, while the stored reference and size serve as the earlier state to compare with.
 */
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include "engine/core/SceneChanges.h"
#include "engine/core/Template.h"

namespace engine {

namespace {

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    // Every rect() asks this at each level up to the canvas; the answer can only change with
    // the hierarchy (parents, replaced transforms, destruction), so the cast is made once per
    // hierarchy version.
    const std::uint64_t version = SceneChanges::hierarchyVersion();
    if (parentCache_.version != version) {
        parentCache_.rect = dynamic_cast<RectTransform*>(parent());
        parentCache_.version = version;
    }
    return parentCache_.rect;
}

// Without a parent rectangle the result is empty, so the anchors add nothing and the size is the
// size delta alone.
Rect RectTransform::ParentRectNow() const {
    RectTransform* p = parentRect();
    return p != nullptr ? p->rect() : Rect{};
}

// The point in the parent that the anchored position is measured from: the pivot picks a place
// between the anchors. In a parent spanning -50 to 50, anchors 0 and 1 with pivot 0.5 give 0; both
// anchors at 1 give 50.
Vector2 RectTransform::AnchorReferenceFor(const Rect& parent) const {
    Vector2 anchor = Lerp2(anchorMin_, anchorMax_, pivot_);
    return {parent.x + parent.width * anchor.x, parent.y + parent.height * anchor.y};
}

// The delta is added to the span between the anchors: a parent 100 wide, anchors 0.25 and 0.75 and
// delta 10 give 60.
Vector2 RectTransform::SizeFor(const Rect& parent) const {
    return {parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

// The pivot is the local origin: size (100,40) with pivot (0.5,0) spans x -50 to 50 and y 0 to 40.
Rect RectTransform::RectOfSize(Vector2 size) const {
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    return RectOfSize(SizeFor(ParentRectNow()));
}

Vector2 RectTransform::anchoredPosition() const {
    // Once synced, this uses the same stored reference that SetAnchoredPosition adds, so a value
    // that was set reads back.
    Vector2 ref = synced_ ? anchorRef_ : AnchorReferenceFor(ParentRectNow());
    return localPosition().xy() - ref;
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::CheckParent() {
    if (synced_ && parent() != syncedParent_) {
        OnParentChanged();
    }
}

void RectTransform::EnsureSynced() {
    if (synced_) {
        CheckParent();
        return;
    }
    // Only records a baseline; nothing moves and no listener is called.
    syncedParent_ = parent();
    Rect parent = ParentRectNow();
    anchorRef_ = AnchorReferenceFor(parent);
    size_ = SizeFor(parent);
    lastLocal_ = localPosition();
    synced_ = true;
}

void RectTransform::Refresh(const Rect& oldRect, bool keepAnchored) {
    syncedParent_ = this->parent();
    Rect parent = ParentRectNow();
    Vector2 ref = AnchorReferenceFor(parent);
    // If the reference moves from 0 to 50 while local x is 10, local x becomes 60 and the anchored
    // x stays 10.
    if (keepAnchored && !(ref == anchorRef_)) {
        Vector3 local = localPosition();
        local.x += ref.x - anchorRef_.x;
        local.y += ref.y - anchorRef_.y;
        SetLocalPosition(local);
    }
    anchorRef_ = ref;
    lastLocal_ = localPosition();
    size_ = SizeFor(parent);
    Rect now = RectOfSize(size_);
    // Children lay out against this rectangle in local space, so a change of position alone does
    // not concern them.
    if (now == oldRect) {
        return;
    }
    SceneChanges::PictureChanged();
    bool sizeChanged = !(now.size() == oldRect.size());
    // Children first, so a listener sees a consistent subtree.
    for (Transform* child : children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(child)) {
            rt->ParentRectChanged(oldRect);
        }
    }
    if (sizeChanged) {
        NotifySizeChanged();
    }
}

// An unsynced child takes its baseline from the parent's old rectangle. EnsureSynced would read
// the new one, and Refresh would then find no change to pass on.
void RectTransform::ParentRectChanged(const Rect& parentOldRect) {
    if (!synced_) {
        anchorRef_ = AnchorReferenceFor(parentOldRect);
        size_ = SizeFor(parentOldRect);
        lastLocal_ = localPosition();
        syncedParent_ = parent();
        synced_ = true;
    }
    Refresh(RectOfSize(size_), true);
}

void RectTransform::NotifySizeChanged() {
    GameObject* go = gameObject();
    if (go == nullptr) {
        return;
    }
    // Only this object's components are told; child rectangles notify their own from their own
    // Refresh.
    for (size_t i = 1; i < go->componentCount(); ++i) {  // 0 is this transform
        if (auto* listener = dynamic_cast<IRectSizeListener*>(go->componentAt(i))) {
            listener->OnRectTransformDimensionsChange();
        }
    }
}

void RectTransform::OnParentChanged() {
    if (!synced_) {
        EnsureSynced();
        for (Transform* child : children()) {
            if (auto* rt = dynamic_cast<RectTransform*>(child)) {
                rt->ForceUpdate();
            }
        }
        return;
    }
    // A re-parent that kept the local values keeps the anchored position too; one that kept the
    // world position (the local position was recomputed) keeps that.
    bool keptLocal = localPosition() == lastLocal_;
    Refresh(RectOfSize(size_), keptLocal);
}

// An unsynced rectangle has no earlier layout to compare with, so it records one and visits its
// children directly. A synced one leaves that to Refresh, which stops where nothing changed.
void RectTransform::ForceUpdate() {
    if (!synced_) {
        EnsureSynced();
        for (Transform* child : children()) {
            if (auto* rt = dynamic_cast<RectTransform*>(child)) {
                rt->ForceUpdate();
            }
        }
        return;
    }
    Refresh(RectOfSize(size_), true);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    SetAnchors(value, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 value) {
    SetAnchors(anchorMin_, value);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    EnsureSynced();
    Rect before = RectOfSize(size_);
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh(before, true);
}

void RectTransform::SetPivot(Vector2 value) {
    EnsureSynced();
    // Must be taken before pivot_ changes because RectOfSize reads it; otherwise Refresh would see
    // equal rectangles and skip the children.
    Rect before = RectOfSize(size_);
    pivot_ = value;
    Refresh(before, true);
}

void RectTransform::SetSizeDelta(Vector2 value) {
    EnsureSynced();
    Rect before = RectOfSize(size_);
    sizeDelta_ = value;
    Refresh(before, true);
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    EnsureSynced();
    Vector3 local = localPosition();
    SetLocalPosition({anchorRef_.x + value.x, anchorRef_.y + value.y, local.z});
    // Keeps OnParentChanged from mistaking this move for a local position recomputed by a
    // re-parent.
    lastLocal_ = localPosition();
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    EnsureSynced();
    SetLocalPosition({anchorRef_.x + value.x, anchorRef_.y + value.y, value.z});
    lastLocal_ = localPosition();
}

// Lower-left corner relative to the lower anchor: anchored position 0, size delta -20 and pivot
// 0.5 give 10, an inset of ten units.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2{sizeDelta_.x * (1.0f - pivot_.x), sizeDelta_.y * (1.0f - pivot_.y)};
}

// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, raising offsetMin by
// 10 takes 10 off the size and adds 5 to the position, so offsetMax changes by 5 - 5 = 0.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    Vector2 anchored = anchoredPosition();
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchored + Vector2{offset.x * (1.0f - pivot_.x), offset.y * (1.0f - pivot_.y)});
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    Vector2 anchored = anchoredPosition();
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchored + Vector2{offset.x * pivot_.x, offset.y * pivot_.y});
}

// Solves SizeFor for the delta: for size 150 in a parent 200 wide with anchors 0 and 1, it is -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent = ParentRectNow();
    Vector2 delta = sizeDelta_;
    if (axis == Axis::Horizontal) {
        delta.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    } else {
        delta.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    // Right and top edges count the inset from the far side.
    bool far = edge == Edge::Right || edge == Edge::Top;
    float anchor = far ? 1.0f : 0.0f;
    Vector2 min = anchorMin_;
    Vector2 max = anchorMax_;
    Vector2 delta = sizeDelta_;
    Vector2 anchored = anchoredPosition();
    float p = horizontal ? pivot_.x : pivot_.y;
    // For the right edge with inset 10, size 50 and pivot 0.5 this gives -35; the right side then
    // lies at -35 + 25 = -10, ten units inside the parent.
    float pos = far ? -inset - size * (1.0f - p) : inset + size * p;
    if (horizontal) {
        min.x = max.x = anchor;
        delta.x = size;
        anchored.x = pos;
    } else {
        min.y = max.y = anchor;
        delta.y = size;
        anchored.y = pos;
    }
    SetAnchors(min, max);
    SetSizeDelta(delta);
    SetAnchoredPosition(anchored);
}

// Order: bottom-left, top-left, top-right, bottom-right.
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0.0f}, Vector3{r.xMin(), r.yMax(), 0.0f},
            Vector3{r.xMax(), r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMin(), 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) {
        c = TransformPoint(c);
    }
    return corners;
}

void RectTransform::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    Transform::Deserialize(fields, ctx);
    Vector2 v;
    Vector2 min = anchorMin_;
    Vector2 max = anchorMax_;
    bool anchors = ctx.Read(fields, "anchorMin", min);
    anchors = ctx.Read(fields, "anchorMax", max) || anchors;
    if (anchors) {
        SetAnchors(min, max);
    }
    if (ctx.Read(fields, "pivot", v)) {
        SetPivot(v);
    }
    // "size" is read only when "sizeDelta" is not, and is likewise a delta: stretched anchors
    // still add their span.
    if (ctx.Read(fields, "sizeDelta", v) || ctx.Read(fields, "size", v)) {
        SetSizeDelta(v);
    }
    Vector3 v3;
    // Comes last, so an anchored position replaces the local x and y set earlier; the 3-D form
    // wins if both are given.
    if (ctx.Read(fields, "anchoredPosition3D", v3)) {
        SetAnchoredPosition3D(v3);
    } else if (ctx.Read(fields, "anchoredPosition", v)) {
        SetAnchoredPosition(v);
    }
}

}  // namespace engine
