#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ParticleSystem.h"

// Target of animation events: starts or stops the particle effect below its object.
class AniEvent : public engine::Component {
public:
    // "play" plays the effect with its children; any other text stops it and clears the
    // particles already shown.
    void Play(const std::string& isplay);

    void RemapReferences(const engine::CloneMap& map) override { map.Remap(ps); }

    // The first particle system of the object and its children, found on first use.
    engine::Ref<engine::ParticleSystem> ps;
};
