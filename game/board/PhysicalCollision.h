#pragma once

#include "game/board/CollisionRelay.h"

// The contact relay for a box collider.
class PhysicalCollision : public CollisionRelay<engine::BoxCollider2D> {
protected:
    // Present in the template's behaviour; nothing to do.
    void Start() override {}
    void Update() override {}
};
