#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneChanges.h"

namespace engine {

// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy itself
// (parent, children in sibling order). Rotation is held as Euler angles in degrees; the world
// transform of points uses the z rotation only (the scene is 2-D), x and y are stored and read
// back unchanged. The UI module's rect transform derives from this class.
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // worldPositionStays: keep the world position, rotation and scale (local values are
    // recomputed); else keep the local values. Re-parenting runs activation moments where the
    // active-in-hierarchy state changes. Making an object its own descendant is refused (logged).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null (no log) when the index is out of range.
    Transform* GetChild(int index) const;
    // A descendant by name path relative to this transform ("Content/BG/btnNext"); inactive
    // objects are found too. Null when any step is missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling();
    void SetAsLastSibling();
    const std::vector<Transform*>& children() const { return children_; }

    // Local values.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 value) { Assign(localPosition_, value); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 value) { Assign(localScale_, value); }
    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 degrees) { Assign(localEuler_, degrees); }

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    Vector3 eulerAngles() const;  // x, y local; z summed over the parents
    void SetEulerAngles(Vector3 degrees);
    Vector3 lossyScale() const;  // product of the scales (ignores skew from rotated parents)

    // Point and direction transforms between this transform's local space and the world.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;  // scale and rotation, no translation
    Vector3 InverseTransformVector(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;  // rotation only

    // Template fields "position", "rotation", "scale" are read by the template loader from the
    // node itself; a Transform subclass reads its extra fields here.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    // Hook for subclasses (the UI's rect transform) when the parent changed.
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class detail::World;

    // 2-D affine map (x' = a*x + b*y + tx, y' = c*x + d*y + ty) plus z' = sz*z + tz.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;
        Vector3 Apply(Vector3 p) const;
        Vector3 ApplyLinear(Vector3 v) const;
        Affine Inverse() const;
        Affine operator*(const Affine& inner) const;
    };
    // Sets a local value; a real change is a picture change.
    static void Assign(Vector3& field, Vector3 value) {
        if (!(field == value)) {
            field = value;
            SceneChanges::PictureChanged();
        }
    }
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    float WorldRotationZ() const;

    Vector3 localPosition_{};
    Vector3 localScale_{1, 1, 1};
    Vector3 localEuler_{};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
