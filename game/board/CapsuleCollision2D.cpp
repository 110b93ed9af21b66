/*
 * Looks up the body and the capsule collider on waking, then sends solid contacts and trigger
 * contacts through the same Relay, so a callback cannot tell which of the two kinds it was given.
 */
#include "game/board/CapsuleCollision2D.h"

void CapsuleCollision2D::Awake() {
    rigidbody2D = GetComponent<engine::Rigidbody2D>();
    collider2D = GetComponent<engine::CapsuleCollider2D>();
}

void CapsuleCollision2D::Relay(engine::Transform* other) {
    if (callback) {
        callback(other);
    }
    if (trscallback) {
        trscallback(other);
    }
}

void CapsuleCollision2D::OnCollisionEnter2D(engine::Collision2D& collision) {
    Relay(collision.transform);
}

void CapsuleCollision2D::OnTriggerEnter2D(engine::Collider2D& other) {
    Relay(other.transform());
}

void CapsuleCollision2D::RemapReferences(const engine::CloneMap& map) {
    map.Remap(rigidbody2D);
    map.Remap(collider2D);
}
