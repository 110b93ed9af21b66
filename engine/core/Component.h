#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class TemplateContext;
class ComponentRegistry;

// Original -> copy map handed to Component::RemapReferences after Instantiate cloned a tree.
class CloneMap {
public:
    // The copy of `original` when it lies in the cloned tree, else `original` itself.
    Object* Map(Object* original) const;
    template <class T>
    void Remap(Ref<T>& ref) const {
        if (T* p = ref.get()) {
            ref = Ref<T>(static_cast<T*>(Map(p)));
        }
    }
    void Add(const Object* original, Object* copy) { map_[original] = copy; }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// A behaviour attached to a GameObject. Subclasses override the moments they need; a subclass
// may replace a base's moment entirely by overriding it without calling the base.
//
// Moments, all on the game thread:
// - Awake: once, when the object is first active in the hierarchy (inside AddComponent,
//   Instantiate or SetActive(true)); also for a disabled component.
// - OnEnable / OnDisable: every time the component becomes active-and-enabled or stops being so
//   (object activation in the hierarchy or SetEnabled).
// - Start: once, before the component's first per-frame step; for a freshly loaded scene or
//   instantiated tree every Start runs before any per-frame step of those components.
// - FixedUpdate (fixed time step, Time::fixedDeltaTime), Update, LateUpdate: each frame while
//   active-and-enabled and started.
// - OnApplicationFocus / OnApplicationPause: delivered to every active-and-enabled component
//   that has started; events that arrive before then wait for the Starts (see FrameLoop).
// - OnDestroy: when the component or its object is destroyed, if Awake had run.
// An exception thrown by a moment is logged as an exception and the frame goes on.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The name of the object.
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Starts a routine owned by this component; it runs until its first co_await at once. On an
    // object that is not active in the hierarchy nothing starts and an error is logged.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Reads the component's settings from a template's "fields" object. References to objects
    // and components of the same template resolve through `ctx` (all of them exist by now).
    virtual void Deserialize(const nlohmann::json& fields, TemplateContext& ctx);
    // After Instantiate copied a tree: point Ref fields that lead into the original tree at the
    // copies (map.Remap(field)). The copy itself is made with the copy constructor.
    virtual void RemapReferences(const CloneMap& map);

protected:
    Component() = default;
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class ComponentRegistry;
    friend class detail::World;
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    CloneFn clone_ = nullptr;  // set by AddComponent<T> / the registry for copyable types
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool removed_ = false;    // being destroyed: no more moments
    int behaviourSlot_ = -1;  // index in the per-frame list while enabled-and-active
};

}  // namespace engine

// GameObject (and the template bodies above) complete the picture for every includer.
#include "engine/core/GameObject.h"
