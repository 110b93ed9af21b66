#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

// What a collision handler is told about the other side of a contact.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    Rigidbody2D* rigidbody = nullptr;     // the other side's body (may be null)
    Transform* transform = nullptr;       // the other collider's transform
    GameObject* gameObject = nullptr;
};

// Components on a collider's object (and on its body's object) that hear contacts begin and end.
class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) = 0;
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
};
class ICollisionHandler2D {
public:
    virtual ~ICollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(Collision2D& collision) = 0;
    virtual void OnCollisionExit2D(Collision2D& collision) { (void)collision; }
};

// A body that lets its colliders take part in contacts. Bodies are not moved by the physics:
// game code and tweens move them; the physics step only reports overlaps.
class Rigidbody2D : public Component {
public:
    enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
    BodyType bodyType = BodyType::Dynamic;
    bool simulated = true;
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;
};

// Base of the 2-D colliders: a shape on the object, a trigger flag and an offset (local units).
class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset{};

    // The body on this object or above it; null when none.
    Rigidbody2D* attachedRigidbody() const;
    // The shape in world space: a segment with a radius (a box is its own test).
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    // World-space box around the shape.
    virtual Rect bounds() const = 0;
    bool Overlaps(const Collider2D& other) const;

    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    friend class Physics2D;
    // Shape description in world space for the pair tests.
    struct Shape {
        bool capsule = false;
        Vector2 corners[4];  // box
        Vector2 a, b;        // capsule segment
        float radius = 0.0f;
    };
    virtual Shape WorldShape() const = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};
    bool OverlapPoint(Vector2 worldPoint) const override;
    Rect bounds() const override;
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    Shape WorldShape() const override;
};

class CapsuleCollider2D : public Collider2D {
public:
    enum class Direction { Horizontal = 0, Vertical = 1 };
    Vector2 size{0.5f, 1.0f};
    Direction direction = Direction::Vertical;
    bool OverlapPoint(Vector2 worldPoint) const override;
    Rect bounds() const override;
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    Shape WorldShape() const override;
};

// Finds the overlaps of enabled colliders and reports the changes: a pair takes part when at
// least one side has a simulated body that is not static; triggers (either side) report
// trigger enter/exit to both sides, other pairs collision enter/exit when one body is dynamic.
// The UI host runs Step once per frame after the tweens.
class Physics2D {
public:
    static void Step();
    // Colliders under a world point, in the order they were enabled.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint);
    static void Clear();
};

}  // namespace engine
