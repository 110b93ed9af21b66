#pragma once

#include "game/board/CollisionRelay.h"

// The contact relay for a capsule collider.
class CapsuleCollision2D : public CollisionRelay<engine::CapsuleCollider2D> {};
