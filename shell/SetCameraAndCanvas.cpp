/*
 * Start works out one match value from the screen size and gives it to both canvas scalers, so the
 * two canvases scale by the same rule. The references are filled by Deserialize and carried over
 * to a clone by RemapReferences.
 */
#include "shell/SetCameraAndCanvas.h"

#include "engine/base/Application.h"
#include "engine/core/Template.h"

int SetCameraAndCanvas::MatchFor(int screenWidth, int screenHeight) {
    // The ratio is a single-precision quotient, compared after widening: 1180 x 2000 lies just
    // below 0.59 that way.
    const float ratio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // 1080 x 1920 is 0.5625 and gives 0; 1536 x 2048 is 0.75 and gives 1.
    return static_cast<double>(ratio) >= kMatchHeightAspect ? 1 : 0;
}

void SetCameraAndCanvas::Start() {
    const auto match =
        static_cast<float>(MatchFor(engine::Application::screenWidth(), engine::Application::screenHeight()));
    // An empty reference is skipped, and the other canvas is still set.
    if (engine::CanvasScaler* scaler = canvas.get()) {
        scaler->SetMatchWidthOrHeight(match);
    }
    if (engine::CanvasScaler* scaler = popCanvas.get()) {
        scaler->SetMatchWidthOrHeight(match);
    }
}

void SetCameraAndCanvas::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "canvas", canvas);
    ctx.ReadRef(fields, "popCanvas", popCanvas);
}

void SetCameraAndCanvas::RemapReferences(const engine::CloneMap& map) {
    map.Remap(canvas);
    map.Remap(popCanvas);
}
