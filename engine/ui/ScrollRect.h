#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Scrollbar;

// Moves a content rect inside a viewport under drags and the scroll wheel, on the enabled axes.
// Elastic content may be pulled past its bounds (with rubber-band resistance) and springs back
// over `elasticity` seconds; Clamped content stays inside; Unrestricted has no bounds. After a
// release the content glides on with its speed decaying by decelerationRate per second.
// Scroll bars follow the position and move the content when dragged.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public IRectSizeListener {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* r) { content_ = Ref<RectTransform>(r); }
    // The viewport; the scroll rect's own rect when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* r) { viewport_ = Ref<RectTransform>(r); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // 0 is the left / bottom end, 1 the right / top end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float GetNormalizedPosition(int axis);
    void SetNormalizedPosition(float value, int axis);

    UIEvent<Vector2>& onValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void OnRectTransformDimensionsChange() override {}

    // The rubber-band resistance: the visible overshoot for a pull past the bound.
    static float RubberDelta(float overStretching, float viewSize);

    void RemapReferences(const CloneMap& map) override;
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void UpdateBounds();
    Rect ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    void Listen(Scrollbar* bar, int axis, bool on);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Ref<Scrollbar> hBar_;
    Ref<Scrollbar> vBar_;
    int hListener_ = 0;
    int vListener_ = 0;
    Rect viewBounds_;
    Rect contentBounds_;
    Rect prevViewBounds_;
    Rect prevContentBounds_;
    Vector2 prevPosition_{};
    Vector2 velocity_{};
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
    bool dragging_ = false;
    UIEvent<Vector2> onValueChanged_;
};

}  // namespace engine
