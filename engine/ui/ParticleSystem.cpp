/*
 * Simulates particles on the CPU and turns each live one into a quad. Play, Stop, Pause and Clear
 * change the flags, the clock or the particle list, either on this system alone or on those
 * ForEach finds in the hierarchy. Simulate, run by Update with the frame time, acts on that state:
 * existing particles move and expire first, then new ones are emitted. playing_ can outlast
 * emitting_, since after a plain Stop it stays set until a step finds no particles left.
 */
#include "engine/ui/ParticleSystem.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) {
        f(*p);
    }
}

void ParticleSystem::Awake() {
    if (playOnAwake) {
        Restart();
        playing_ = true;
        emitting_ = true;
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Only a system that is not emitting starts over; one that is merely paused keeps its
        // clock and random sequence and goes on from there.
        if (!p.playing_ || !p.emitting_) {
            p.Restart();
        }
        p.playing_ = true;
        p.emitting_ = true;
        p.paused_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& p) {
        p.emitting_ = false;
        // Simulate does nothing while paused, so without this the remaining particles would hang
        // in place and never expire.
        p.paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) {
            p.particles_.clear();
            p.playing_ = false;
        }
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

// Particles already in flight are kept; only the clock and the random sequence start again.
void ParticleSystem::Restart() {
    time_ = 0.0f;
    rng_ = useAutoRandomSeed ? static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<int>::max()))
                             : randomSeed;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

void ParticleSystem::EmitOne() {
    // At the limit the request is dropped before rng_ advances, so a full system uses up no random
    // numbers.
    if (static_cast<int>(particles_.size()) >= maxParticles) {
        return;
    }
    // A small deterministic generator keeps runs reproducible.
    rng_ = rng_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so r runs from 0 up to but not including 1. With r =
    // 0.75 and shapeAngle 25 the angle is 12.5 degrees, converted to radians; r = 0.5 gives no
    // turn at all.
    float r = static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
    float angle = (r * 2.0f - 1.0f) * shapeAngle * 0.017453292f;
    Vector3 up = transform()->TransformDirection({0, 1, 0});
    // Turns the up direction about the z axis; z is set to 0, so particles start out within the xy
    // plane.
    Vector3 dir{up.x * std::cos(angle) - up.y * std::sin(angle),
                up.x * std::sin(angle) + up.y * std::cos(angle), 0};
    Particle p;
    p.position = transform()->position();
    p.velocity = dir * startSpeed;
    // The lifetime must stay above zero because CollectQuads divides the age by it.
    p.lifetime = startLifetime > 0.0f ? startLifetime : 0.0001f;
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0.0f) {
        return;
    }
    // Runs even when the system is not playing, so particles made by Emit or left after Stop still
    // move and die. The velocity is updated before the move: from rest, gravity 10 and dt 0.1 give
    // a vertical speed of -1 and a move of -0.1.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_ || !emitting_) {
        if (particles_.empty() && !emitting_) {
            playing_ = false;
        }
        return;
    }
    time_ += dt;
    // Without looping, the step that passes the duration emits nothing; particles in flight live
    // on.
    if (time_ > duration && !looping) {
        emitting_ = false;
        return;
    }
    if (looping && duration > 0.0f) {
        time_ = std::fmod(time_, duration);
    }
    // Carries fractions of a particle over to later steps. At 10 a second and a dt of 0.25 the
    // debt is 2.5: two are emitted and 0.5 stays, so the next such step emits three. The debt is
    // paid even when maxParticles blocks the particle, so no backlog builds up.
    emitDebt_ += rateOverTime * dt;
    while (emitDebt_ >= 1.0f) {
        EmitOne();
        emitDebt_ -= 1.0f;
    }
}

void ParticleSystem::CollectQuads(const WorldView& view, std::vector<WorldQuad>& out) {
    for (const Particle& p : particles_) {
        // Simulate erases particles whose age has reached their lifetime, so t stays below 1.
        float t = p.age / p.lifetime;
        Color c = Color::LerpUnclamped(startColor, endColor, t);
        Vector2 centre = view.ToPixel(p.position);
        float half = startSize * view.PixelsPerUnitAt(p.position) * 0.5f;
        WorldQuad q;
        q.corners = {centre + Vector2{-half, -half}, centre + Vector2{half, -half},
                     centre + Vector2{half, half}, centre + Vector2{-half, half}};
        q.colors = {c, c, c, c};
        if (sprite) {
            q.texture = sprite->texture();
            UVRect uv = sprite->OuterUV();
            // The v axis is flipped: a sprite from 0.25 to 0.5 in y gives v 0.5 for the first two
            // corners and 0.75 for the last two. The order must match q.corners.
            q.uv = {Vector2{uv.xMin, 1 - uv.yMax}, Vector2{uv.xMax, 1 - uv.yMax},
                    Vector2{uv.xMax, 1 - uv.yMin}, Vector2{uv.xMin, 1 - uv.yMin}};
        }
        out.push_back(q);
    }
}

void ParticleSystem::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    ctx.Read(fields, "duration", duration);
    ctx.Read(fields, "looping", looping);
    ctx.Read(fields, "playOnAwake", playOnAwake);
    ctx.Read(fields, "startLifetime", startLifetime);
    ctx.Read(fields, "startSpeed", startSpeed);
    ctx.Read(fields, "startSize", startSize);
    Graphic::ReadColor(fields, "startColor", startColor, ctx);
    Graphic::ReadColor(fields, "endColor", endColor, ctx);
    ctx.Read(fields, "rateOverTime", rateOverTime);
    ctx.Read(fields, "maxParticles", maxParticles);
    ctx.Read(fields, "gravity", gravity);
    ctx.Read(fields, "shapeAngle", shapeAngle);
    ctx.Read(fields, "useAutoRandomSeed", useAutoRandomSeed);
    // Read as a double, which holds every 32-bit whole number exactly. The range is checked before
    // the cast, since converting an out-of-range value is undefined; a rejected seed such as 1.5
    // or -1 leaves randomSeed unchanged.
    if (double seed = 0.0; ctx.Read(fields, "randomSeed", seed)) {
        if (seed >= 0.0 && seed <= static_cast<double>(std::numeric_limits<std::uint32_t>::max()) &&
            seed == std::floor(seed)) {
            randomSeed = static_cast<std::uint32_t>(seed);
        } else {
            Log::Error(ctx.sourceName() + ": ParticleSystem.randomSeed must be a whole number from 0 to 4294967295");
        }
    }
    std::string s;
    if (ctx.Read(fields, "sprite", s)) {
        sprite = Image::LoadSpriteRef(s, ctx.sourceName());
    }
}

}  // namespace engine
