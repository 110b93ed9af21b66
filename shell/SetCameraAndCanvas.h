#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasScaler.h"

// Chooses what the two canvases fit on this screen: the reference height on screens at least
// as wide as 0.59 of their height (tablets, squat phones), the reference width on slimmer ones.
//
// Template fields: "canvas", "popCanvas" (references to objects with a CanvasScaler).
class SetCameraAndCanvas : public engine::Component {
public:
    // Aspect (width / height) from which the height is matched.
    static constexpr double kMatchHeightAspect = 0.59;

    // 1 (match the height) or 0 (match the width) for a screen of that size in pixels.
    static int MatchFor(int screenWidth, int screenHeight);

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::CanvasScaler> canvas;
    engine::Ref<engine::CanvasScaler> popCanvas;

protected:
    void Start() override;
};
