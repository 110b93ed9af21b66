#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "shell/IAdaptiveEvent.h"

// A screen root's relay of one button to a callback that the opener of the screen hands in
// (UIManager::OpenUI with a callback). Also fits the screen to tablets each time it is shown.
//
// Template fields: "btnCallback" (reference to an object with a Button).
class UICallBack : public IAdaptiveEvent {
public:
    UICallBack() = default;
    // A copy (Instantiate) keeps the button but not the callback, which belongs to one opening.
    UICallBack(const UICallBack& other) : IAdaptiveEvent(other), btnCallback(other.btnCallback) {}

    void Adaptive(engine::GameObject* obj) override;

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Button> btnCallback;
    // Called on a click of btnCallback; a click does nothing while it is empty.
    std::function<void()> callback;

protected:
    void Start() override;
    void OnEnable() override;
};
