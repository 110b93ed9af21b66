/*
 * Looks the particle system up lazily and keeps it in `ps`, so the search repeats only while `ps`
 * is empty.
 */
#include "game/board/AniEvent.h"

void AniEvent::Play(const std::string& isplay) {
    if (!ps) {
        ps = GetComponentInChildren<engine::ParticleSystem>();
    }
    engine::ParticleSystem* system = ps.get();
    if (system == nullptr) {
        return;
    }
    if (isplay == "play") {
        system->Play(true);
    } else {
        system->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    }
}
