/*
 * Creates scene objects, switches them on and off, adds components and gathers components down or
 * up the tree. Flags and component lists change here, while the world is told of each change so
 * that it can run the component moments. The AddComponent forms all end in the unique_ptr
 * overload. The Collect functions return plain pointer lists that the header's templates filter by
 * type.
 */
#include "engine/core/GameObject.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto& world = detail::World::Get();
    GameObject* go = world.NewObject(std::move(name), parent);
    // activeInHierarchy_ starts false although activeSelf_ starts true, so a new object needs this
    // refresh to become active.
    world.RefreshActive(go);
    return go;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return Scene::Find(nameOrPath);
}

void GameObject::SetActive(bool value) {
    // An object being destroyed still records the flag, but no refresh follows.
    if (activeSelf_ == value || dying_) {
        activeSelf_ = value;
        return;
    }
    activeSelf_ = value;
    detail::World::Get().RefreshActive(this);
}

bool GameObject::isPersistent() const {
    // Persistence is a property of the root, so a child gives its root's answer.
    return detail::World::Get().IsPersistentRoot(transform_->root()->gameObject());
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        Log::Error("GameObject " + name_ + ": layer " + std::to_string(layer) + " is not one of 0..31");
        return;
    }
    layer_ = layer;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) {
        return nullptr;
    }
    if (dying_) {
        Log::Error("AddComponent on '" + name_ + "', which is being destroyed; ignored");
        return nullptr;
    }
    auto& world = detail::World::Get();
    if (auto* t = dynamic_cast<Transform*>(component.get())) {
        // Ownership moves to a unique_ptr of the derived type; without the release both pointers
        // would delete the component.
        component.release();
        world.ReplaceTransform(this, std::unique_ptr<Transform>(t));
        return t;
    }
    // Taken before the move empties `component`. The owner and the list entry are set before the
    // world is told, because Awake may run inside that call and look up its siblings.
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    world.AddComponentTo(this, c);
    return c;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto made = ComponentRegistry::Create(typeName);
    if (!made) {
        Log::Error("AddComponent: unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    return AddComponent(std::move(made));
}

// Entries marked removed_ are not filtered out here; Cast in the header drops them.
std::vector<Component*> GameObject::CollectInChildren(bool includeInactive) const {
    std::vector<Component*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        // Skips the whole subtree, as nothing below an inactive object can be active.
        if (!includeInactive && !go->activeInHierarchy_) {
            continue;
        }
        for (const auto& c : go->components_) {
            out.push_back(c.get());
        }
        const auto& kids = go->transform_->children();
        // Pushed in reverse because the stack pops the last entry first: children A, B go on as B,
        // A, so A's subtree comes out before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            stack.push_back((*it)->gameObject());
        }
    }
    return out;
}

std::vector<Component*> GameObject::CollectInParents(bool includeInactive) const {
    std::vector<Component*> out;
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
        const GameObject* go = t->gameObject();
        // The climb goes on past an inactive object, since one that is switched off itself may
        // still have active parents.
        if (!includeInactive && !go->activeInHierarchy_) {
            continue;
        }
        for (const auto& c : go->components_) {
            out.push_back(c.get());
        }
    }
    return out;
}

}  // namespace engine
