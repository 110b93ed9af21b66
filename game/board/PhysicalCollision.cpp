/*
 * Reports solid contacts and trigger entries alike through Relay, which passes the other object's
 * transform to whichever of its two callbacks are set, with callback running before trscallback
 * when both are.
 */
#include "game/board/PhysicalCollision.h"

void PhysicalCollision::Awake() {
    rigidbody2D = GetComponent<engine::Rigidbody2D>();
    collider2D = GetComponent<engine::BoxCollider2D>();
}

void PhysicalCollision::Relay(engine::Transform* other) {
    if (callback) {
        callback(other);
    }
    if (trscallback) {
        trscallback(other);
    }
}

void PhysicalCollision::OnCollisionEnter2D(engine::Collision2D& collision) {
    Relay(collision.transform);
}

void PhysicalCollision::OnTriggerEnter2D(engine::Collider2D& other) {
    Relay(other.transform());
}

void PhysicalCollision::RemapReferences(const engine::CloneMap& map) {
    map.Remap(rigidbody2D);
    map.Remap(collider2D);
}
