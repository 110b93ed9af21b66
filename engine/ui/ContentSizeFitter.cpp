/*
 * Resizes a rect transform to its content during the layout pass. Setters, enabling and disabling
 * only mark the rect for rebuild; the sizes are applied when the pass calls Fit for each axis, 0
 * horizontal and 1 vertical.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    fit_[0] = m;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
    fit_[1] = m;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    // Without a RectTransform there is nothing to lay out, so the call does nothing.
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) {
        LayoutRebuilder::MarkLayoutForRebuild(rt);
    }
}

void ContentSizeFitter::Fit(int axis) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (rt == nullptr || fit_[axis] == FitMode::Unconstrained) {
        return;
    }
    float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    RectTransform::Axis a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    float current = axis == 0 ? rt->rect().width : rt->rect().height;
    // Leaves the rect untouched when it already fits.
    if (current != size) {
        rt->SetSizeWithCurrentAnchors(a, size);
    }
}

void ContentSizeFitter::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    int v = 0;
    // A value outside 0..2 is ignored: 3 keeps the current mode. Nothing is marked here; OnEnable
    // does that.
    if (ctx.Read(fields, "horizontalFit", v) && v >= 0 && v <= 2) {
        fit_[0] = static_cast<FitMode>(v);
    }
    if (ctx.Read(fields, "verticalFit", v) && v >= 0 && v <= 2) {
        fit_[1] = static_cast<FitMode>(v);
    }
}

}  // namespace engine
