#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Physics2D.h"

// Passes the 2-D contacts of its object's capsule collider on to two callbacks: first
// `callback`, then `trscallback`, each with the other side's transform and only when set.
class CapsuleCollision2D : public engine::Component,
                           public engine::ICollisionHandler2D,
                           public engine::ITriggerHandler2D {
public:
    using Callback = std::function<void(engine::Transform*)>;

    CapsuleCollision2D() = default;
    // A copy starts without callbacks: they belong to whoever set them.
    CapsuleCollision2D(const CapsuleCollision2D& other) : engine::Component(other) {}

    void SetData(Callback action) { callback = std::move(action); }
    void SetTransform(Callback action) { trscallback = std::move(action); }

    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Rigidbody2D> rigidbody2D;
    engine::Ref<engine::CapsuleCollider2D> collider2D;
    Callback callback;
    Callback trscallback;

protected:
    void Awake() override;

private:
    void Relay(engine::Transform* other);
};
