/*
 * Casts rays against the box colliders that are currently enabled. Colliders add themselves to a
 * shared list in OnEnable and leave it in OnDisable, and Physics::Raycast walks that list in full,
 * filters by layer and trigger setting, and keeps the nearest hit. The exact test is done by each
 * box in its own local space, with the point and normal given back in world space.
 */
#include "engine/ui/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// A function-local static is built on first use, so the list exists whenever the first collider
// registers.
std::vector<Ref<BoxCollider>>& Colliders() {
    static std::vector<Ref<BoxCollider>> list;
    return list;
}

bool g_queriesHitTriggers = true;

float Axis(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

}  // namespace

void BoxCollider::OnEnable() {
    auto& list = Colliders();
    // Removing this collider before adding it keeps it in the list at most once; references that
    // have gone empty are dropped on the way.
    std::erase_if(list, [this](const Ref<BoxCollider>& r) { return !r || r.get() == this; });
    list.push_back(Ref<BoxCollider>(this));
}

void BoxCollider::OnDisable() {
    std::erase_if(Colliders(), [this](const Ref<BoxCollider>& r) { return !r || r.get() == this; });
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // In the box's local space the box is axis-aligned; the ray's parameter is the same there,
    // since the map between the spaces is affine.
    const Vector3 o = transform()->InverseTransformPoint(ray.origin);
    const Vector3 d = transform()->InverseTransformVector(ray.direction);
    // The ray is inside the box where its spans between the three pairs of faces overlap: tEnter
    // is the latest entry, tExit the earliest exit. For a box of size 2 at the origin and a ray
    // from z = -5 along +z, the z faces give 4 and 6, so the hit is at 4 with normal (0, 0, -1).
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float half = std::fabs(Axis(size, i)) * 0.5f;
        const float lo = Axis(center, i) - half;
        const float hi = Axis(center, i) + half;
        const float oi = Axis(o, i);
        const float di = Axis(d, i);
        // A ray parallel to these faces never crosses them: it misses if it starts outside the
        // pair, otherwise this axis sets no limit.
        if (std::fabs(di) < 1e-12f) {
            if (oi < lo || oi > hi) {
                return false;
            }
            continue;
        }
        float t0 = (lo - oi) / di;
        float t1 = (hi - oi) / di;
        float sign = -1.0f;  // entering through the low face: the normal points down the axis
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        // Equality still counts as a hit, so a box with zero size on one axis can be struck as a
        // flat plate.
        if (tEnter > tExit) {
            return false;
        }
    }
    // A negative tEnter means the ray starts inside the box or the box lies behind it; neither
    // counts as a hit. enterAxis stays -1 when the ray has no direction on any axis.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) {
        return false;
    }
    Vector3 localNormal;
    (enterAxis == 0 ? localNormal.x : (enterAxis == 1 ? localNormal.y : localNormal.z)) = enterSign;
    hit.point = ray.GetPoint(tEnter);
    hit.normal = transform()->TransformDirection(localNormal).normalized();
    // This is the ray parameter, which is a world distance only for a direction of unit length;
    // Physics::Raycast normalizes before calling.
    hit.distance = tEnter;
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

void BoxCollider::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    ctx.Read(fields, "center", center);
    ctx.Read(fields, "size", size);
    ctx.Read(fields, "isTrigger", isTrigger);
}

bool Physics::queriesHitTriggers() {
    return g_queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    g_queriesHitTriggers = value;
}

bool Physics::Raycast(Ray ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    ray.direction = ray.direction.normalized();
    // Written as a negated comparison so that a NaN distance is rejected along with negative ones.
    if (ray.direction.sqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) {
        return false;
    }
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && g_queriesHitTriggers);
    bool found = false;
    RaycastHit candidate;
    for (const Ref<BoxCollider>& r : Colliders()) {
        const BoxCollider* c = r.get();
        if (c == nullptr || !c->isActiveAndEnabled() || !Layers::InMask(c->gameObject()->layer(), layerMask) ||
            (c->isTrigger && !hitTriggers)) {
            continue;
        }
        // Each box writes to candidate, so the caller's hit is left untouched when nothing is
        // struck. On equal distances the collider registered earlier wins.
        if (c->Raycast(ray, candidate, maxDistance) && (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

}  // namespace engine
