#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Transform;

// A scene object: a name, an own active flag, one Transform (always the first component) and
// further components. Objects are owned by the runtime; a GameObject* stays valid until the end
// of the frame in which it is destroyed (see Object), a Ref<GameObject> for as long as it lives.
class GameObject final : public Object {
public:
    // A new active object at the end of `parent`'s children, or a root of the current scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Finds an active object by name or by path from a root ("Canvas/UIHome").
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform* transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active (and not inside a template being built).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs OnEnable/OnDisable (and first Awake) on every object whose active-in-hierarchy state
    // changes, parents before children, inside the call.
    void SetActive(bool value);
    // Kept across scene loads (see Object::DontDestroyOnLoad).
    bool isPersistent() const;

    // The object's layer, 0..31 (see Layers.h): cameras draw and ray casts hit by layer masks.
    // A value outside is refused (logged) and the layer stays.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // Adds a component; on an object active in the hierarchy its Awake and OnEnable run inside
    // the call. Adding a Transform subclass replaces the object's Transform (keeping hierarchy and
    // local values; Refs to the old Transform go empty).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto comp = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (std::is_copy_constructible_v<T>) {
            comp->clone_ = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        }
        return static_cast<T*>(AddComponent(std::move(comp)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    // By registered type name (ComponentRegistry); null and a logged error when unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = Cast<T>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = Cast<T>(c.get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    // This object first, then its descendants depth-first in sibling order. Inactive objects are
    // skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : CollectInChildren(includeInactive)) {
            if (auto* t = Cast<T>(c)) {
                out.push_back(t);
            }
        }
        return out;
    }
    // This object first, then its parents upwards.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (Component* c : CollectInParents(includeInactive)) {
            if (auto* t = Cast<T>(c)) {
                return t;
            }
        }
        return nullptr;
    }

    size_t componentCount() const { return components_.size(); }
    Component* componentAt(size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }

private:
    friend class detail::World;
    friend class Transform;
    explicit GameObject(std::string name);

    template <class T>
    static T* Cast(Component* c) {
        if (c == nullptr || c->removed_) {
            return nullptr;
        }
        return dynamic_cast<T*>(c);
    }
    std::vector<Component*> CollectInChildren(bool includeInactive) const;
    std::vector<Component*> CollectInParents(bool includeInactive) const;

    std::string name_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int layer_ = 0;
    bool building_ = false;  // part of a tree being instantiated: no moments yet
    bool dying_ = false;
    size_t worldSlot_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
