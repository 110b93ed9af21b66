/*
 * Computes a scale factor from the screen size and hands it to the root canvas on the same object.
 * The result depends on the scale mode and, when scaling with the screen, on how the width and
 * height ratios are combined.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    match_ = std::clamp(value, 0.0f, 1.0f);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) {
        return constantScale_ > 0.0f ? constantScale_ : 1.0f;
    }
    // Sizes of zero or less would break the divisions and logarithms below.
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution_.x <= 0.0f ||
        referenceResolution_.y <= 0.0f) {
        return 1.0f;
    }
    float wr = screen.x / referenceResolution_.x;
    float hr = screen.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            // The smaller ratio leaves the canvas at least as large as the reference in both
            // directions; the larger one, below, makes it at most that large.
            return std::min(wr, hr);
        case ScreenMatchMode::Shrink:
            return std::max(wr, hr);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float logW = std::log2(wr);
            float logH = std::log2(hr);
            // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and
            // 0.5 at match 0.5 give 1, where a plain average would give 1.25.
            return std::exp2(logW + (logH - logW) * match_);
        }
    }
}

void CanvasScaler::Apply() {
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->isRootCanvas()) {
        return;
    }
    canvas->SetScaleFactor(ComputeScaleFactor(Canvas::screenSize()));
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
    // Comes last because the rectangle's size is the screen divided by the factor just set.
    canvas->UpdateRootRect();
}

void CanvasScaler::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    int mode = 0;
    if (ctx.Read(fields, "uiScaleMode", mode)) {
        scaleMode_ = mode == 0 ? ScaleMode::ConstantPixelSize : ScaleMode::ScaleWithScreenSize;
    }
    ctx.Read(fields, "referenceResolution", referenceResolution_);
    if (ctx.Read(fields, "screenMatchMode", mode)) {
        matchMode_ = (mode >= 0 && mode <= 2) ? static_cast<ScreenMatchMode>(mode)
                                              : ScreenMatchMode::MatchWidthOrHeight;
    }
    float m = match_;
    if (ctx.Read(fields, "matchWidthOrHeight", m)) {
        SetMatchWidthOrHeight(m);
    }
    ctx.Read(fields, "scaleFactor", constantScale_);
    ctx.Read(fields, "referencePixelsPerUnit", referencePixelsPerUnit_);
}

}  // namespace engine
