/*
 * Adds the click listener as the button wakes; the audio manager is looked up at each click, so
 * without one the click stays silent.
 */
#include "shell/UniversalButton.h"

#include <functional>

#include "shell/AudioManager.h"

namespace {

// One listener serves every such button.
const std::function<void()>& ClickSound() {
    static const std::function<void()> listener = [] {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayAudio(SoundsEffect::UniversalBtnClick);
        }
    };
    return listener;
}

}  // namespace

void UniversalButton::Awake() {
    onClick().AddListener(ClickSound());
}
