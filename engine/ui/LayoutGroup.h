#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UiInterfaces.h"

namespace engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Base of the layout groups: places the active rect children of its object (those not ignoring
// layout) inside its rectangle minus the padding, aligned by childAlignment. Children are
// anchored to the group's top-left corner while laid out. It notices added, removed, activated
// or reordered children and a change of its own size, and asks for a layout pass.
class LayoutGroup : public Component,
                    public ILayoutElement,
                    public ILayoutController,
                    public IRectSizeListener {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a);

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // The object's rectangle; empty on an object without a rect transform (nothing to lay out in).
    Rect ownRect() const;
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    void OnRectTransformDimensionsChange() override { SetDirty(); }
    void SetDirty();

    // Fields: padding {left, right, top, bottom}, childAlignment (0..8 or a name).
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void LateUpdate() override;

    void CollectChildren();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Where content of that size starts on the axis, from the group's top-left corner.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Places a child on one axis at `pos` from the top-left corner, with the given size (or
    // keeping its size when size < 0).
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1.0f);

    std::vector<RectTransform*> rectChildren_;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
    std::vector<const void*> signature_;
};

}  // namespace engine
