#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places children side by side from the left, `spacing` apart. With childControlWidth/Height
// it sets their sizes from what they ask for (min, preferred, flexible); otherwise it keeps
// their sizes and only positions them. childForceExpand makes every child take a share of the
// spare room.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float v);
    bool childControlWidth() const { return controlSize_[0]; }
    bool childControlHeight() const { return controlSize_[1]; }
    void SetChildControlWidth(bool v);
    void SetChildControlHeight(bool v);
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandWidth(bool v);
    void SetChildForceExpandHeight(bool v);
    bool reverseArrangement() const { return reverse_; }
    void SetReverseArrangement(bool v);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

    // Fields: spacing, childControlWidth, childControlHeight, childForceExpandWidth,
    // childForceExpandHeight, reverseArrangement (plus padding and childAlignment).
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

private:
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

    float spacing_ = 0.0f;
    bool controlSize_[2] = {false, false};
    bool forceExpand_[2] = {true, true};
    bool reverse_ = false;
};

}  // namespace engine
