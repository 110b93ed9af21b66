/*
 * Keeps the list of running animators and ticks each live entry once per fixed step; entries whose
 * animator is gone are passed over.
 */
#include "widgets/FrameController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "widgets/FrameAnimator.h"

namespace widgets {

engine::Ref<FrameController> FrameController::This;

void FrameController::Awake() {
    This = engine::Ref<FrameController>(this);
}

void FrameController::AddFrameAni(FrameAnimator* ani) {
    listAni.emplace_back(ani);
}

void FrameController::RemoveFrameAni(FrameAnimator* ani) {
    auto found = std::find_if(listAni.begin(), listAni.end(),
                              [ani](const engine::Ref<FrameAnimator>& entry) { return entry == ani; });
    if (found != listAni.end()) {
        listAni.erase(found);
    }
}

void FrameController::FixedUpdate() {
    // Callbacks may add or remove animators: the length is read anew before every entry.
    for (std::size_t i = 0; i < listAni.size(); ++i) {
        if (FrameAnimator* ani = listAni[i].get()) {
            ani->DoFrameAni();
        }
    }
}

// Callers that pass the same `dtime` share one timer, and the first call only starts it. With
// `dtime` 0.05 and steps of 0.02, the sums are 0.02, 0.04 and 0.06: the third call returns true
// and carries 0.01 over.
bool FrameController::IsDeltaTime(float dtime) {
    const float delta = engine::Time::deltaTime();
    auto found = dicDeltaTime.find(dtime);
    if (found == dicDeltaTime.end()) {
        dicDeltaTime.emplace(dtime, delta);
        return false;
    }
    const float gathered = found->second + delta;
    if (gathered >= dtime) {
        found->second = gathered - dtime;
        return true;
    }
    found->second = gathered;
    return false;
}

}  // namespace widgets
