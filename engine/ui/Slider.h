#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A bar showing a value between minValue and maxValue. The fill rectangle covers the share of its
// parent that the value has reached (anchored from the start edge to the value); the handle, when
// set, stands at the value. A press or drag on the slider moves the value to the pointer. With
// wholeNumbers the value is rounded to an integer. onValueChanged reports every change of value,
// not the unchanged sets.
class Slider : public Selectable,
               public IDragHandler,
               public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Slider() = default;
    Slider(const Slider& other);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a share 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float share);

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // A bound past the other is accepted (the slider then runs backwards), as is an empty range.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    RectTransform* fillRect() const { return fill_.get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handle_.get(); }
    void SetHandleRect(RectTransform* r);

    UIEvent<float>& onValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    void RemapReferences(const CloneMap& map) override;
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    void OnEnable() override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool send);
    void UpdateVisuals();
    // Moves the value to the pointer's place along the click area (the fill's or handle's parent,
    // else the slider itself).
    void UpdateDrag(const PointerEventData& e);
    int axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    Direction direction_ = Direction::LeftToRight;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    UIEvent<float> onValueChanged_;
};

}  // namespace engine
