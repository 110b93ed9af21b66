#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fadable.h"

namespace engine {

// Alpha and input switches for a whole subtree of UI elements. Groups multiply their alphas
// down the tree; pointer rays pass through an element when any group above it (up to one with
// ignoreParentGroups) does not block them; selectables below a non-interactable group ignore
// input. A disabled group has no effect.
class CanvasGroup : public Component, public Fadable {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float value) override;
    float GetAlpha() const override { return alpha_; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value);

    // What the groups on an object and above it make of it: the alpha product, whether rays are
    // blocked by the element (false when a group lets them through) and whether it is
    // interactable.
    struct Effect {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        bool interactable = true;
    };
    static Effect EffectOn(const GameObject* go);

    // Fields: alpha, interactable, blocksRaycasts, ignoreParentGroups.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
