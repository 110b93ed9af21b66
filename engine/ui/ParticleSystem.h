#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/WorldRenderers.h"

namespace engine {

// A small particle emitter: particles start at the object's position, fly out within
// `shapeAngle` degrees around the object's up direction at startSpeed, fall with gravity, fade
// from startColor to endColor and die after startLifetime seconds. It emits rateOverTime
// particles a second while playing, for `duration` seconds (again and again when looping).
// Runs on scaled time in the frame's per-frame step.
class ParticleSystem : public Component, public IWorldRenderer {
public:
    enum class StopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

    struct Particle {
        Vector3 position{};
        Vector3 velocity{};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float rateOverTime = 10.0f;
    int maxParticles = 1000;
    float gravity = 0.0f;      // world units per second squared, downwards
    float shapeAngle = 25.0f;  // degrees of spread on each side of up
    std::shared_ptr<const Sprite> sprite;
    // The seed of the emission's random sequence, taken each time emission starts from the
    // beginning: a fresh one from the engine's generator when useAutoRandomSeed is set, else
    // randomSeed, so that a fixed-seed system shows the same particles on every playback.
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    // Advances the simulation (the per-frame step calls it with the frame time).
    void Simulate(float seconds);
    void CollectQuads(const WorldView& view, std::vector<WorldQuad>& out) override;

    // Fields: see TEMPLATES.md.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    void Awake() override;
    void OnEnable() override { WorldRenderers::Register(this); }
    void OnDisable() override { WorldRenderers::Unregister(this); }
    void Update() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void EmitOne();
    // Emission starts from the beginning: a new random sequence.
    void Restart();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::uint32_t rng_ = 12345;
};

}  // namespace engine
