/*
 * The group holds references to its toggles in registration order and changes them through their
 * own setters. A toggle's Set calls back into AnyTogglesOn and NotifyToggleOn, so calls nest; they
 * end because Set returns at once when the value is unchanged.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Adding a toggle twice keeps its first place, so both SetGroup and OnEnable may register it.
void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (toggle == nullptr) {
        return;
    }
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    for (const Ref<Toggle>& t : toggles_) {
        if (t.get() == toggle) {
            return;
        }
    }
    toggles_.push_back(Ref<Toggle>(toggle));
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Walks a copy, since a listener run by SetIsOn may register or unregister toggles.
    std::vector<Ref<Toggle>> snapshot = toggles_;
    for (const Ref<Toggle>& r : snapshot) {
        Toggle* t = r.get();
        if (t == nullptr || t == toggle) {
            continue;
        }
        if (sendCallback) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_) {
        if (t && t->isOn()) {
            out.push_back(t.get());
        }
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff_;
    // Lifted for the loop: otherwise the last toggle on would find no other on and switch itself
    // back.
    allowSwitchOff_ = true;
    std::vector<Ref<Toggle>> snapshot = toggles_;
    for (const Ref<Toggle>& t : snapshot) {
        if (Toggle* p = t.get()) {
            if (sendCallback) {
                p->SetIsOn(false);
            } else {
                p->SetIsOnWithoutNotify(false);
            }
        }
    }
    allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
        // With none on, the first registered toggle is chosen, and its listeners are called.
        toggles_.front()->SetIsOn(true);
        NotifyToggleOn(toggles_.front().get());
    }
    // Only one may stay on.
    std::vector<Toggle*> on = ActiveToggles();
    // Of several on, the earliest registered stays.
    if (on.size() > 1) {
        NotifyToggleOn(on.front());
    }
}

void ToggleGroup::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    ctx.Read(fields, "allowSwitchOff", allowSwitchOff_);
}

}  // namespace engine
