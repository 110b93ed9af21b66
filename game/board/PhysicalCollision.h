#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Physics2D.h"

// Passes the 2-D contacts of its object's box collider on to two callbacks: first
// `callback`, then `trscallback`, each with the other side's transform and only when set.
class PhysicalCollision : public engine::Component,
                          public engine::ICollisionHandler2D,
                          public engine::ITriggerHandler2D {
public:
    using Callback = std::function<void(engine::Transform*)>;

    PhysicalCollision() = default;
    // A copy starts without callbacks: they belong to whoever set them.
    PhysicalCollision(const PhysicalCollision& other) : engine::Component(other) {}

    void SetData(Callback action) { callback = std::move(action); }
    void SetTransform(Callback action) { trscallback = std::move(action); }

    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Rigidbody2D> rigidbody2D;
    engine::Ref<engine::BoxCollider2D> collider2D;
    Callback callback;
    Callback trscallback;

protected:
    void Awake() override;
    // Present in the template's behaviour; nothing to do.
    void Start() override {}
    void Update() override {}

private:
    void Relay(engine::Transform* other);
};
