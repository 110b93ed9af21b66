/*
 * Keeps a registry of enabled 2-D colliders and turns their overlaps into enter and exit
 * callbacks. Colliders register and unregister themselves; Step tests the live pairs, first by
 * bounding rectangle and then by exact shape, and compares the touching pairs with those stored by
 * the previous step. World shapes are rebuilt from the transform at each query, so moving an
 * object needs no notice here.
 */
#include "engine/ui/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

struct PhysicsState {
    std::vector<Ref<Collider2D>> colliders;
    // Pairs in contact after the last step, by instance ids (smaller first), with their kind.
    std::set<std::pair<int, int>> triggerPairs;
    // Ids, unlike pointers, stay harmless after a collider is destroyed: the key simply matches
    // nothing live.
    std::set<std::pair<int, int>> collisionPairs;
};

PhysicsState& S() {
    static PhysicsState s;
    return s;
}

// Positive when b lies counter-clockwise of a: (1,0) and (0,1) give 1, swapped they give -1.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Projects p onto the line and clamps to the segment's ends. For p (3,6) and the segment
// (0,0)-(0,2), t is 12/4 = 3, clamped to 1, so the distance is taken to (0,2) and is 5. A
// zero-length segment uses t = 0 and acts as the point a.
float PointSegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.sqrMagnitude();
    float t = len2 > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

// Segments cross when each has its ends on opposite sides of the other. A cross product of 0
// counts as the non-positive side, so some touching cases return false; the endpoint distances in
// SegmentSegmentDistance then give 0 for them.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a), d3 = Cross(d - c, a - c),
          d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

float SegmentSegmentDistance(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    if (SegmentsCross(a, b, c, d)) {
        return 0.0f;
    }
    // Segments that do not cross are closest at an endpoint of one of them, so four point tests
    // are enough.
    return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d),
                     PointSegmentDistance(c, a, b), PointSegmentDistance(d, a, b)});
}

// Inside means never strictly left of one edge and strictly right of another. This works for
// either winding, which matters because a mirrored transform reverses the corners. Points on the
// outline count as inside.
bool PointInQuad(Vector2 p, const Vector2 q[4]) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
        pos = pos || c > 0;
        neg = neg || c < 0;
    }
    return !(pos && neg);
}

// Distance from a segment to a convex quad (0 when they touch or overlap).
float SegmentQuadDistance(Vector2 a, Vector2 b, const Vector2 q[4]) {
    // A segment wholly inside the quad crosses no edge, so without this test it would get its
    // distance to the nearest side instead of 0.
    if (PointInQuad(a, q) || PointInQuad(b, q)) {
        return 0.0f;
    }
    float best = 3.4e38f;
    for (int i = 0; i < 4; ++i) {
        best = std::min(best, SegmentSegmentDistance(a, b, q[i], q[(i + 1) % 4]));
    }
    return best;
}

bool QuadsOverlap(const Vector2 p[4], const Vector2 q[4]) {
    // Separating axis test over the edge normals of both.
    for (const Vector2* shape : {p, q}) {
        for (int i = 0; i < 4; ++i) {
            Vector2 e = shape[(i + 1) % 4] - shape[i];
            // The normal is left unscaled: both shapes are projected on the same axis and only
            // compared with each other.
            Vector2 n{-e.y, e.x};
            float minP = 3.4e38f, maxP = -3.4e38f, minQ = 3.4e38f, maxQ = -3.4e38f;
            for (int k = 0; k < 4; ++k) {
                float a = Vector2::Dot(p[k], n);
                float b = Vector2::Dot(q[k], n);
                minP = std::min(minP, a);
                maxP = std::max(maxP, a);
                minQ = std::min(minQ, b);
                maxQ = std::max(maxQ, b);
            }
            if (maxP < minQ || maxQ < minP) {
                return false;
            }
        }
    }
    return true;
}

// Makes the key independent of argument order: ids 12 and 7 give (7, 12) either way, so a pair is
// recognised again even if the registry order has changed.
std::pair<int, int> Key(const Collider2D* a, const Collider2D* b) {
    int x = a->GetInstanceID(), y = b->GetInstanceID();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

// Calls f on each enabled component implementing H, on the collider's object and then on its
// body's object. The body's object is added only when it differs, or its handlers would hear the
// contact twice. A std::exception from one handler is logged and the remaining handlers still run.
template <class H, class F>
void Tell(Collider2D* self, F&& f) {
    std::vector<GameObject*> targets{self->gameObject()};
    if (Rigidbody2D* rb = self->attachedRigidbody();
        rb != nullptr && rb->gameObject() != self->gameObject()) {
        targets.push_back(rb->gameObject());
    }
    for (GameObject* go : targets) {
        for (size_t i = 0; i < go->componentCount(); ++i) {
            Component* c = go->componentAt(i);
            if (auto* h = dynamic_cast<H*>(c); h != nullptr && c->isActiveAndEnabled()) {
                try {
                    f(*h);
                } catch (const std::exception& e) {
                    Log::Exception(std::string("Contact handler on \"") + go->name() +
                                   "\" failed: " + e.what());
                }
            }
        }
    }
}

// Describes the contact as self sees it, so Step builds one for each side with the arguments
// swapped.
Collision2D MakeCollision(Collider2D* self, Collider2D* other) {
    Collision2D c;
    c.collider = other;
    c.otherCollider = self;
    c.rigidbody = other->attachedRigidbody();
    c.transform = other->transform();
    c.gameObject = other->gameObject();
    return c;
}

}  // namespace

void Rigidbody2D::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    int t = 0;
    // A number outside 0 to 2 leaves bodyType as it was, so the cast cannot produce a value
    // without an enumerator.
    if (ctx.Read(fields, "bodyType", t) && t >= 0 && t <= 2) {
        bodyType = static_cast<BodyType>(t);
    }
    ctx.Read(fields, "simulated", simulated);
}

// Looked up on each call, so a re-parented collider belongs to its new body from the next step on.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody2D>(true);
}

void Collider2D::OnEnable() {
    auto& list = S().colliders;
    // Removing any earlier entry first keeps each collider in the list once and puts a re-enabled
    // one at the end.
    std::erase_if(list, [this](const Ref<Collider2D>& r) { return !r || r.get() == this; });
    list.push_back(Ref<Collider2D>(this));
}

// Leaves the stored pairs alone. If the collider is still disabled at the next Step, its pairs are
// dropped without an exit call.
void Collider2D::OnDisable() {
    std::erase_if(S().colliders, [this](const Ref<Collider2D>& r) { return !r || r.get() == this; });
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    Shape a = WorldShape();
    Shape b = other.WorldShape();
    if (!a.capsule && !b.capsule) {
        return QuadsOverlap(a.corners, b.corners);
    }
    if (a.capsule && b.capsule) {
        // Capsules are segments with a radius, so radii 0.5 and 0.25 touch while the segments are
        // at most 0.75 apart.
        return SegmentSegmentDistance(a.a, a.b, b.a, b.b) <= a.radius + b.radius;
    }
    const Shape& cap = a.capsule ? a : b;
    const Shape& box = a.capsule ? b : a;
    return SegmentQuadDistance(cap.a, cap.b, box.corners) <= cap.radius;
}

void Collider2D::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    ctx.Read(fields, "isTrigger", isTrigger);
    ctx.Read(fields, "offset", offset);
}

// Transforms each corner separately, so rotation and scale are included. Corners must stay in
// order around the outline because the quad tests join neighbours. Size (2,4) with offset (1,0)
// gives local corners (0,-2), (0,2), (2,2), (2,-2).
Collider2D::Shape BoxCollider2D::WorldShape() const {
    Shape s;
    Vector2 h = size * 0.5f;
    const Vector2 local[4] = {{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}};
    for (int i = 0; i < 4; ++i) {
        s.corners[i] = transform()->TransformPoint(Vector3(local[i] + offset)).xy();
    }
    return s;
}

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    Shape s = WorldShape();
    return PointInQuad(p, s.corners);
}

// For a turned box this is larger than the box itself: a unit square at 45 degrees gets bounds
// about 1.41 wide.
Rect BoxCollider2D::bounds() const {
    Shape s = WorldShape();
    float x0 = s.corners[0].x, x1 = x0, y0 = s.corners[0].y, y1 = y0;
    for (const Vector2& c : s.corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

void BoxCollider2D::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    Collider2D::Deserialize(fields, ctx);
    ctx.Read(fields, "size", size);
}

Collider2D::Shape CapsuleCollider2D::WorldShape() const {
    Shape s;
    s.capsule = true;
    bool vertical = direction == Direction::Vertical;
    float radius = (vertical ? size.x : size.y) * 0.5f;
    // The size includes the round caps: a vertical (1,3) capsule has radius 0.5 and segment ends
    // at y = -1 and 1. When the length is less than the width, the clamp to 0 leaves a circle.
    float half = std::max(0.0f, (vertical ? size.y : size.x) * 0.5f - radius);
    Vector2 a = vertical ? Vector2{0, -half} : Vector2{-half, 0};
    Vector2 b = vertical ? Vector2{0, half} : Vector2{half, 0};
    s.a = transform()->TransformPoint(Vector3(a + offset)).xy();
    s.b = transform()->TransformPoint(Vector3(b + offset)).xy();
    Vector3 scale = transform()->lossyScale();
    // The radius follows the larger of the two scale factors, so the caps stay round under uneven
    // scale; fabs keeps it positive when the object is mirrored.
    s.radius = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return s;
}

bool CapsuleCollider2D::OverlapPoint(Vector2 p) const {
    Shape s = WorldShape();
    return PointSegmentDistance(p, s.a, s.b) <= s.radius;
}

Rect CapsuleCollider2D::bounds() const {
    Shape s = WorldShape();
    return Rect::MinMax(std::min(s.a.x, s.b.x) - s.radius, std::min(s.a.y, s.b.y) - s.radius,
                        std::max(s.a.x, s.b.x) + s.radius, std::max(s.a.y, s.b.y) + s.radius);
}

void CapsuleCollider2D::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    Collider2D::Deserialize(fields, ctx);
    ctx.Read(fields, "size", size);
    int d = 1;
    if (ctx.Read(fields, "direction", d)) {
        // Any number other than 0 means vertical.
        direction = d == 0 ? Direction::Horizontal : Direction::Vertical;
    }
}

void Physics2D::Step() {
    PhysicsState& s = S();
    // Must come before the loop below, which dereferences each entry without checking it.
    std::erase_if(s.colliders, [](const Ref<Collider2D>& r) { return !r; });
    std::vector<Collider2D*> live;
    for (const Ref<Collider2D>& r : s.colliders) {
        if (r->isActiveAndEnabled()) {
            live.push_back(r.get());
        }
    }
    auto moving = [](const Rigidbody2D* rb) {
        return rb != nullptr && rb->simulated && rb->isActiveAndEnabled() &&
               rb->bodyType != Rigidbody2D::BodyType::Static;
    };
    std::set<std::pair<int, int>> triggers;
    std::set<std::pair<int, int>> collisions;
    struct Event {
        Collider2D* a;
        Collider2D* b;
        bool trigger;
    };
    std::vector<Event> entered;
    // Visits each unordered pair once, so the cost grows with the square of the count: 100 live
    // colliders make 4950 pairs.
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size(); ++j) {
            Collider2D* a = live[i];
            Collider2D* b = live[j];
            Rigidbody2D* ra = a->attachedRigidbody();
            Rigidbody2D* rb = b->attachedRigidbody();
            if ((ra != nullptr && ra == rb) || (!moving(ra) && !moving(rb))) {
                continue;  // parts of one body, or nothing that moves
            }
            bool trigger = a->isTrigger || b->isTrigger;
            // Without a trigger, two kinematic bodies, or a kinematic and a static one, report
            // nothing.
            bool dynamic =
                (ra != nullptr && ra->bodyType == Rigidbody2D::BodyType::Dynamic && ra->simulated) ||
                (rb != nullptr && rb->bodyType == Rigidbody2D::BodyType::Dynamic && rb->simulated);
            if (!trigger && !dynamic) {
                continue;
            }
            // The cheap bounds test goes first. Rect::Overlaps is strict, so boxes whose bounds
            // merely share an edge are not in contact.
            if (!a->bounds().Overlaps(b->bounds()) || !a->Overlaps(*b)) {
                continue;
            }
            auto key = Key(a, b);
            (trigger ? triggers : collisions).insert(key);
            // Each kind has its own history, so a pair whose isTrigger changes while touching
            // exits as one kind and enters as the other.
            bool was = trigger ? s.triggerPairs.count(key) != 0 : s.collisionPairs.count(key) != 0;
            if (!was) {
                // Handlers run only after the scan, since they may enable, move or destroy the
                // colliders being scanned.
                entered.push_back({a, b, trigger});
            }
        }
    }
    // Exits: pairs that were in contact and are not any more (while both still exist).
    std::vector<Event> exited;
    auto find = [&](int id) -> Collider2D* {
        for (Collider2D* c : live) {
            if (c->GetInstanceID() == id) {
                return c;
            }
        }
        return nullptr;
    };
    for (bool trigger : {true, false}) {
        const auto& before = trigger ? s.triggerPairs : s.collisionPairs;
        const auto& now = trigger ? triggers : collisions;
        for (const auto& key : before) {
            if (now.count(key) == 0) {
                Collider2D* a = find(key.first);
                Collider2D* b = find(key.second);
                if (a != nullptr && b != nullptr) {
                    exited.push_back({a, b, trigger});
                }
            }
        }
    }
    // Stored before any handler runs, so a handler that calls Clear empties the new sets and they
    // are not put back afterwards.
    s.triggerPairs = std::move(triggers);
    s.collisionPairs = std::move(collisions);
    Ref<Collider2D> keepA, keepB;
    for (const Event& e : entered) {
        // These refs show whether the first side's handlers destroyed either collider; if so, the
        // second side is not told.
        keepA = Ref<Collider2D>(e.a);
        keepB = Ref<Collider2D>(e.b);
        if (e.trigger) {
            Tell<ITriggerHandler2D>(e.a, [&](ITriggerHandler2D& h) { h.OnTriggerEnter2D(*e.b); });
            if (keepA && keepB) {
                Tell<ITriggerHandler2D>(e.b, [&](ITriggerHandler2D& h) { h.OnTriggerEnter2D(*e.a); });
            }
        } else {
            // All handlers on this side share one object by non-const reference, so a change made
            // by one is seen by the next.
            Collision2D ca = MakeCollision(e.a, e.b);
            Tell<ICollisionHandler2D>(e.a, [&](ICollisionHandler2D& h) { h.OnCollisionEnter2D(ca); });
            if (keepA && keepB) {
                Collision2D cb = MakeCollision(e.b, e.a);
                Tell<ICollisionHandler2D>(e.b, [&](ICollisionHandler2D& h) { h.OnCollisionEnter2D(cb); });
            }
        }
    }
    // Exits follow all enters, so something moving from one contact straight to another hears the
    // new one begin before the old one ends.
    for (const Event& e : exited) {
        if (e.trigger) {
            Tell<ITriggerHandler2D>(e.a, [&](ITriggerHandler2D& h) { h.OnTriggerExit2D(*e.b); });
            Tell<ITriggerHandler2D>(e.b, [&](ITriggerHandler2D& h) { h.OnTriggerExit2D(*e.a); });
        } else {
            Collision2D ca = MakeCollision(e.a, e.b);
            Tell<ICollisionHandler2D>(e.a, [&](ICollisionHandler2D& h) { h.OnCollisionExit2D(ca); });
            Collision2D cb = MakeCollision(e.b, e.a);
            Tell<ICollisionHandler2D>(e.b, [&](ICollisionHandler2D& h) { h.OnCollisionExit2D(cb); });
        }
    }
}

// Triggers are included. The result holds plain pointers, so use it before anything can destroy
// the colliders.
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 p) {
    std::vector<Collider2D*> out;
    for (const Ref<Collider2D>& r : S().colliders) {
        if (r && r->isActiveAndEnabled() && r->OverlapPoint(p)) {
            out.push_back(r.get());
        }
    }
    return out;
}

// Reports no exits. A collider that is still enabled stays unregistered until its OnEnable runs
// again.
void Physics2D::Clear() {
    S().colliders.clear();
    S().triggerPairs.clear();
    S().collisionPairs.clear();
}

}  // namespace engine
