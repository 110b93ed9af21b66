#pragma once

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Physics2D.h"

// Passes the 2-D contacts of its object's `Collider` on to two callbacks: first `callback`,
// then `trscallback`, each with the other side's transform and only when set. The relay
// components for each collider type derive from this, so the logic lives here once.
template <class Collider>
class CollisionRelay : public engine::Component,
                       public engine::ICollisionHandler2D,
                       public engine::ITriggerHandler2D {
public:
    using Callback = std::function<void(engine::Transform*)>;

    CollisionRelay() = default;
    // A copy starts without callbacks: they belong to whoever set them.
    CollisionRelay(const CollisionRelay& other) : engine::Component(other) {}

    void SetData(Callback action) { callback = std::move(action); }
    void SetTransform(Callback action) { trscallback = std::move(action); }

    void OnCollisionEnter2D(engine::Collision2D& collision) override { Relay(collision.transform); }
    void OnTriggerEnter2D(engine::Collider2D& other) override { Relay(other.transform()); }

    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(rigidbody2D);
        map.Remap(collider2D);
    }

    engine::Ref<engine::Rigidbody2D> rigidbody2D;
    engine::Ref<Collider> collider2D;
    Callback callback;
    Callback trscallback;

protected:
    void Awake() override {
        rigidbody2D = GetComponent<engine::Rigidbody2D>();
        collider2D = GetComponent<Collider>();
    }

private:
    void Relay(engine::Transform* other) {
        if (callback) {
            callback(other);
        }
        if (trscallback) {
            trscallback(other);
        }
    }
};
