#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

// Implemented by components that want to hear when the rectangle of their object's rect
// transform changes size (their own layout, a scroll view's bounds, a mask).
class IRectSizeListener {
public:
    virtual ~IRectSizeListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

// The transform of a UI object: a rectangle placed relative to the parent's rectangle.
//
// Anchors (min, max) are fractions of the parent rectangle; the pivot is the fraction of the own
// rectangle that sits at the local position. With P the parent rectangle (in the parent's local
// space), the own size is P.size * (anchorMax - anchorMin) + sizeDelta, and the local position is
// P.min + P.size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition. A parent that is no rect
// transform counts as an empty rectangle at its origin.
//
// The anchored position, anchors, pivot and size delta are what templates store; when the
// parent's rectangle changes, children keep their anchored positions and the local positions
// follow. Moving the object through Transform (SetLocalPosition, tweens) moves the anchored
// position with it.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps the anchored position, so the rectangle moves around the new pivot.
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetAnchoredPosition3D(Vector3 value);

    // Offsets of the rectangle's corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    // Makes the size on one axis `size` whatever the anchors are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of the parent at `inset` from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // The parent's rect transform, null when the parent is a plain transform or missing.
    RectTransform* parentRect() const;

    // Fields: anchorMin, anchorMax, pivot, sizeDelta (or size), anchoredPosition (or
    // anchoredPosition3D): [x, y] arrays.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

    // Brings the cached placement up to date with the parent after changes made behind the rect
    // transform's back (a transform replaced under it). Children follow.
    void ForceUpdate();

    // Notices a parent change made without SetParent (an instantiated tree being attached) and
    // brings the placement up to date; the UI host runs it over the canvases every frame.
    void CheckParent();

protected:
    void OnParentChanged() override;
    void Awake() override { CheckParent(); }
    void OnEnable() override { CheckParent(); }

private:
    Rect ParentRectNow() const;
    // The point of the parent rectangle that the anchored position is measured from, and the own
    // size, for a given parent rectangle.
    Vector2 AnchorReferenceFor(const Rect& parent) const;
    Vector2 SizeFor(const Rect& parent) const;
    Rect RectOfSize(Vector2 size) const;

    // Takes the current placement as the cached one (local position unchanged).
    void EnsureSynced();
    // After a change of the own settings or of the parent: moves the local position by the change
    // of the anchor reference (when keepAnchored), then notifies and updates the children when the
    // rectangle changed from `oldRect`.
    void Refresh(const Rect& oldRect, bool keepAnchored);
    // Called on a child by its parent whose rectangle was `parentOldRect` before a change.
    void ParentRectChanged(const Rect& parentOldRect);
    void NotifySizeChanged();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};

    // Cached placement: the anchor reference and size the local position was last made
    // consistent with, and the local position at that moment.
    bool synced_ = false;
    const Transform* syncedParent_ = nullptr;
    Vector2 anchorRef_{};
    Vector2 size_{};
    Vector3 lastLocal_{};

    // parentRect() as of one hierarchy version; a copy starts without one (its parent differs).
    struct ParentCache {
        ParentCache() = default;
        ParentCache(const ParentCache&) {}
        ParentCache& operator=(const ParentCache&) {
            version = 0;
            rect = nullptr;
            return *this;
        }
        std::uint64_t version = 0;
        RectTransform* rect = nullptr;
    };
    mutable ParentCache parentCache_;
};

}  // namespace engine
