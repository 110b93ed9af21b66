#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "shell/UIBase.h"

// A floating "X {0}" label that rises 50 units and destroys itself after its stay time.
//
// Template fields (besides the screen base's): "bg" (the moving part), "txtTips" (text).
class UIImgTxtTips : public UIBase {
public:
    static constexpr float kRise = 50.0f;

    UIImgTxtTips() { AniTime = 0.3f; }

    void OnCreateUI() override {}
    void OnOpenUI() override {}
    void OnCloseUI() override {}

    void SetTips(float number, float pos_x, float pos_y, float pos_z, float stayTime);
    void DoAnimator();

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Transform> bg;
    engine::Ref<engine::Text> txtTips;
    float stayTime = 1.0f;
    float posY = 0;
};
