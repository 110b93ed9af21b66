/*
 * Holds a group's alpha and input switches and combines the groups from an object upwards into one
 * effect. The two setters here report a picture change only when the stored value really changes.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/SceneChanges.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped != alpha_) {
        alpha_ = clamped;
        SceneChanges::PictureChanged();
    }
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value != ignoreParentGroups_) {
        ignoreParentGroups_ = value;
        SceneChanges::PictureChanged();
    }
}

// Starts from full alpha with both switches on, which is also the answer for a null object. Two
// nested groups at alpha 0.5 give 0.25.
CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* go) {
    Effect e;
    for (Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) {
                continue;
            }
            e.alpha *= g->alpha_;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
            e.interactable = e.interactable && g->interactable_;
            // The group that ignores its parents still counts itself, as do other groups on the
            // same object; the climb ends only after this object.
            stop = stop || g->ignoreParentGroups_;
        }
        if (stop) {
            break;
        }
    }
    return e;
}

void CanvasGroup::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    float a = alpha_;
    if (ctx.Read(fields, "alpha", a)) {
        SetAlpha(a);
    }
    ctx.Read(fields, "interactable", interactable_);
    ctx.Read(fields, "blocksRaycasts", blocksRaycasts_);
    ctx.Read(fields, "ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace engine
