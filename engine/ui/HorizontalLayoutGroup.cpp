#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void HorizontalLayoutGroup::SetSpacing(float v) {
    spacing_ = v;
    SetDirty();
}
void HorizontalLayoutGroup::SetChildControlWidth(bool v) {
    controlSize_[0] = v;
    SetDirty();
}
void HorizontalLayoutGroup::SetChildControlHeight(bool v) {
    controlSize_[1] = v;
    SetDirty();
}
void HorizontalLayoutGroup::SetChildForceExpandWidth(bool v) {
    forceExpand_[0] = v;
    SetDirty();
}
void HorizontalLayoutGroup::SetChildForceExpandHeight(bool v) {
    forceExpand_[1] = v;
    SetDirty();
}
void HorizontalLayoutGroup::SetReverseArrangement(bool v) {
    reverse_ = v;
    SetDirty();
}

void HorizontalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                          float& flexible) const {
    if (!controlSize_[axis]) {
        min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand_[axis]) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1);
}

void HorizontalLayoutGroup::CalcAlongAxis(int axis) {
    float pad = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    float totalMin = pad;
    float totalPreferred = pad;
    float totalFlexible = 0.0f;
    bool across = axis == 1;  // children stand side by side on x, so y is the cross axis
    for (RectTransform* child : rectChildren_) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(child, axis, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!across && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalLayoutGroup::SetChildrenAlongAxis(int axis) {
    Rect r = ownRect();
    float size = axis == 0 ? r.width : r.height;
    float alignment = GetAlignmentOnAxis(axis);
    std::vector<RectTransform*> children = rectChildren_;
    if (reverse_) {
        std::reverse(children.begin(), children.end());
    }
    if (axis == 1) {
        float inner = size - static_cast<float>(padding().vertical());
        for (RectTransform* child : children) {
            float min = 0, preferred = 0, flexible = 0;
            GetChildSizes(child, axis, min, preferred, flexible);
            float required = std::clamp(inner, min, flexible > 0.0f ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (controlSize_[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float offsetInCell = (required - child->sizeDelta().y) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(padding().left);
    float totalMin = minWidth();
    float totalPreferred = preferredWidth();
    float totalFlexible = flexibleWidth();
    float flexibleMultiplier = 0.0f;
    float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f) {
            pos = GetStartOffset(axis, totalPreferred - static_cast<float>(padding().horizontal()));
        } else {
            flexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0.0f;
    if (totalMin != totalPreferred) {
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        GetChildSizes(child, axis, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (controlSize_[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->sizeDelta().x) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing_;
    }
}

void HorizontalLayoutGroup::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    LayoutGroup::Deserialize(fields, ctx);
    ctx.Read(fields, "spacing", spacing_);
    ctx.Read(fields, "childControlWidth", controlSize_[0]);
    ctx.Read(fields, "childControlHeight", controlSize_[1]);
    ctx.Read(fields, "childForceExpandWidth", forceExpand_[0]);
    ctx.Read(fields, "childForceExpandHeight", forceExpand_[1]);
    ctx.Read(fields, "reverseArrangement", reverse_);
}

}  // namespace engine
