#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class BoxCollider;

// A half-line: from `origin` along `direction` (unit length).
struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;
    BoxCollider* collider = nullptr;
};

// A 3-D box collider: `size` around `center`, in the object's local space (its transform's
// position, z rotation and scale place it in the world). Only ray casts test it.
class BoxCollider : public Component {
public:
    Vector3 center{};
    Vector3 size{1.0f, 1.0f, 1.0f};
    bool isTrigger = false;

    // Where the ray first enters the box within `maxDistance`; a ray that starts inside the
    // box does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // Fields: center, size (lists of 3 numbers), isTrigger.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Ray casts against the enabled 3-D colliders.
class Physics {
public:
    enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

    // Whether ray casts hit trigger colliders when a query leaves it to the settings.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // The nearest hit of a collider on a layer of `layerMask`; false when the ray hits none.
    // The direction need not be unit length (a zero direction hits nothing).
    static bool Raycast(Ray ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
