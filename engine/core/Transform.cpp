/*
 * Keeps local position, Euler angles and scale, and works out world values on demand by walking
 * the parent chain, so there is no cached matrix to refresh. The matrix is a 2D affine map for x
 * and y, plus a separate scale and offset for z; of the angles, z alone enters it. World setters
 * convert back through the parent. Reparenting goes through detail::World's Detach and Attach,
 * while sibling moves edit the parent's child list or the World's root list directly.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Zero stays zero instead of becoming infinity, so inverting a flattened axis gives 0 rather than
// spreading NaN through positions.
float SafeInv(float v) {
    return v != 0.0f ? 1.0f / v : 0.0f;
}
}  // namespace

// The parent and child links are not copied; a copy has to be attached separately.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localScale_(other.localScale_),
      localEuler_(other.localEuler_) {}

Vector3 Transform::Affine::Apply(Vector3 p) const {
    return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, sz * p.z + tz};
}

Vector3 Transform::Affine::ApplyLinear(Vector3 v) const {
    return {a * v.x + b * v.y, c * v.x + d * v.y, sz * v.z};
}

Transform::Affine Transform::Affine::Inverse() const {
    Affine r;
    float det = a * d - b * c;
    float inv = SafeInv(det);
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Uses the inverted a to d, so it must follow them. With scale 2 and tx 10, r.a is 0.5 and
    // r.tx is -5, which takes 14 back to 2.
    r.tx = -(r.a * tx + r.b * ty);
    r.ty = -(r.c * tx + r.d * ty);
    r.sz = SafeInv(sz);
    r.tz = -tz * r.sz;
    return r;
}

// The product applies o first and then this matrix, so the order of operands matters.
Transform::Affine Transform::Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + b * o.c;
    r.b = a * o.b + b * o.d;
    r.c = c * o.a + d * o.c;
    r.d = c * o.b + d * o.d;
    r.tx = a * o.tx + b * o.ty + tx;
    r.ty = c * o.tx + d * o.ty + ty;
    r.sz = sz * o.sz;
    r.tz = sz * o.tz + tz;
    return r;
}

Transform::Affine Transform::LocalMatrix() const {
    // Scales, then rotates, then moves. At 90 degrees with scale (2, 1), the point (1, 0) lands at
    // about (0, 2) plus the position.
    float rad = localEuler_.z * kDegToRad;
    float cs = std::cos(rad);
    float sn = std::sin(rad);
    Affine m;
    m.a = cs * localScale_.x;
    m.b = -sn * localScale_.y;
    m.c = sn * localScale_.x;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.sz = localScale_.z;
    m.tz = localPosition_.z;
    return m;
}

Transform::Affine Transform::WorldMatrix() const {
    Affine m = LocalMatrix();
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
        // The parent goes on the left, so a point passes through the local matrix first and the
        // root's last.
        m = p->LocalMatrix() * m;
    }
    return m;
}

float Transform::WorldRotationZ() const {
    float z = 0.0f;
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        // The sum is not wrapped: 270 under 180 gives 450.
        z += t->localEuler_.z;
    }
    return z;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ && parent != nullptr) {
        return;
    }
    // IsChildOf counts the transform itself, so this also refuses making it its own parent. A
    // cycle would keep the parent walks from ending.
    if (parent != nullptr && parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + name() + "' cannot become a child of its own descendant '" +
                   parent->name() + "'");
        return;
    }
    GameObject* go = gameObject();
    if (go == nullptr) {
        return;
    }
    // World values are read before Detach and Attach, while the old parent chain still applies.
    Vector3 worldPos = position();
    Vector3 worldEuler = eulerAngles();
    Vector3 worldScale = lossyScale();
    auto& world = detail::World::Get();
    if (parent == nullptr && parent_ == nullptr) {
        return;  // already a root
    }
    world.Detach(go);
    world.Attach(go, parent);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        // Divides axis by axis, ignoring rotation: world scale 3 under parent scale 2 stores 1.5.
        // A parent axis of scale 0 stores 0.
        Vector3 ps = parent != nullptr ? parent->lossyScale() : Vector3{1, 1, 1};
        Assign(localScale_, {worldScale.x * SafeInv(ps.x), worldScale.y * SafeInv(ps.y),
                             worldScale.z * SafeInv(ps.z)});
    }
    // The hook sees the new parent and the final local values, but runs before the active state is
    // refreshed.
    detail::World::Safe("OnParentChanged", [this] { OnParentChanged(); });
    world.RefreshActive(go);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" equals "a/b" and an empty path returns this
        // transform.
        if (part.empty()) {
            continue;
        }
        const Transform* next = nullptr;
        // Takes the first child of that name, active or not, and does not go back: if just the
        // second of two "Row" children has an "Icon", "Row/Icon" gives null.
        for (Transform* child : cur->children_) {
            if (child->name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == other) {
            return true;
        }
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (parent_ != nullptr) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    auto& list = detail::World::Get().RootList(go);
    auto it = std::find(list.begin(), list.end(), go);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) {
            return;
        }
        list.erase(it);
        // The index counts positions after the removal: moving A to 2 in A B C D gives B C A D.
        // Negative values go to the front, large ones to the end.
        int i = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + i, item);
        // Without this the draw-list walk, which waits for a hierarchy change, would keep the old
        // order.
        SceneChanges::HierarchyChanged();
    };
    if (parent_ != nullptr) {
        move(parent_->children_, this);
    } else {
        move(detail::World::Get().RootList(go), go);
    }
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to bring this large index down to the end of the
    // list.
    SetSiblingIndex(1 << 30);
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    Assign(localPosition_, parent_ != nullptr ? parent_->InverseTransformPoint(world) : world);
}

Vector3 Transform::eulerAngles() const {
    // x and y are the local angles as stored; z alone is summed over the parents.
    return {localEuler_.x, localEuler_.y, WorldRotationZ()};
}

void Transform::SetEulerAngles(Vector3 degrees) {
    // World angle 90 under a parent at 30 stores 60.
    float parentZ = parent_ != nullptr ? parent_->WorldRotationZ() : 0.0f;
    Assign(localEuler_, {degrees.x, degrees.y, degrees.z - parentZ});
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p != nullptr; p = p->parent_) {
        s = Vector3::Scale(s, p->localScale_);
    }
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return WorldMatrix().Apply(local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return WorldMatrix().Inverse().Apply(world);
}

Vector3 Transform::TransformVector(Vector3 local) const {
    // Leaves out the translation but keeps rotation and scale, as suits an offset between two
    // points.
    return WorldMatrix().ApplyLinear(local);
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    return WorldMatrix().Inverse().ApplyLinear(world);
}

Vector3 Transform::TransformDirection(Vector3 local) const {
    // Applies rotation alone, so the length of the direction is kept whatever the scales are.
    float rad = WorldRotationZ() * kDegToRad;
    float cs = std::cos(rad);
    float sn = std::sin(rad);
    return {cs * local.x - sn * local.y, sn * local.x + cs * local.y, local.z};
}

// Reads nothing from "fields": in the template format position, rotation and scale are keys of the
// node itself.
void Transform::Deserialize(const nlohmann::json&, TemplateContext&) {}

}  // namespace engine
