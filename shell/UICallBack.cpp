/*
 * Connects the button to the callback once, in Start; the listener reads the callback field at
 * each click, so it can be set or replaced later without registering again.
 */
#include "shell/UICallBack.h"

#include "engine/core/Template.h"

void UICallBack::Adaptive(engine::GameObject* obj) {
    IAdaptiveEvent::Adaptive(obj);
}

void UICallBack::Start() {
    if (engine::Button* button = btnCallback.get()) {
        button->onClick().AddListener(this, [this] {
            if (callback) {
                callback();
            }
        });
    }
}

void UICallBack::OnEnable() {
    Adaptive(gameObject());
}

void UICallBack::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "btnCallback", btnCallback);
}

void UICallBack::RemapReferences(const engine::CloneMap& map) {
    map.Remap(btnCallback);
}
