/*
 * Shows a short-lived "X number" tip that rises while it is on screen and then destroys itself.
 */
#include "game/screens/UIImgTxtTips.h"

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/core/Tween.h"
#include "shell/NumberText.h"

void UIImgTxtTips::SetTips(float number, float pos_x, float pos_y, float pos_z, float stay) {
    // stayTime and posY have to be stored before DoAnimator, which reads both.
    stayTime = stay;
    if (engine::Text* text = txtTips.get()) {
        text->SetText("X " + NumberToText(number));
    }
    if (engine::Transform* moving = bg.get()) {
        moving->SetPosition({pos_x, pos_y, pos_z});
    }
    posY = pos_y;
    DoAnimator();
}

void UIImgTxtTips::DoAnimator() {
    if (engine::Transform* moving = bg.get()) {
        engine::DOLocalMoveY(moving, posY + kRise, stayTime);
    }
    // The delay equals the tween's length, so the object goes as the rise ends.
    engine::Object::Destroy(gameObject(), stayTime);
}

void UIImgTxtTips::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    UIBase::Deserialize(fields, ctx);
    engine::Ref<engine::GameObject> moving;
    if (ctx.Read(fields, "bg", moving)) {
        // The template names an object, while the field keeps its transform; an empty reference
        // gives null, and a missing field leaves bg as it was.
        bg = moving ? moving->transform() : nullptr;
    }
    ctx.ReadRef(fields, "txtTips", txtTips);
}

void UIImgTxtTips::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    map.Remap(bg);
    map.Remap(txtTips);
}
