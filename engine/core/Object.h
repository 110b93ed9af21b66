#pragma once

#include <memory>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
class Template;
template <class T>
class Ref;

namespace detail {
// Shared between an object and every Ref to it; cleared when the object is really gone.
struct Life {
    bool alive = true;
};
class World;
}  // namespace detail

// Base of everything that lives in the scene (game objects and components): an identity, a
// liveness token for weak handles, and the engine-wide create/destroy operations.
//
// Pointer lifetime: a raw pointer obtained from Find*/Get*/Instantiate stays valid until the end
// of the current frame (deferred destruction runs last in a frame) unless DestroyImmediate or a
// scene load destroys the object earlier. Anything kept longer than that must be held in a Ref<T>,
// which tests false once the object is gone.
class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return id_; }
    // True from Destroy() until the object is gone; the object still works meanwhile.
    bool isDestroyRequested() const { return destroyRequested_; }

    // Destroys a GameObject (with its children and components) or a single Component at the end
    // of the current frame, or after `delay` seconds of scaled time. Destroying a Transform is an
    // error (destroy its GameObject instead). Null or already gone: nothing.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys at once: OnDisable/OnDestroy run inside the call and the memory is freed, so never
    // call it on the object (or component) whose moment or routine is running. Prefer Destroy.
    static void DestroyImmediate(Object* obj);
    // Keeps the object's root across Scene::Load.
    static void DontDestroyOnLoad(Object* obj);

    // Clone of an existing object tree (its components are copied and references inside the tree
    // remapped), placed under `parent` (scene root when null). Creation moments of active objects
    // run inside the call; Start runs later, before their first per-frame step.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    // Object tree described by a template; same moments as above. Null (and one logged error) when
    // the template is unusable.
    static GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr);
    // Loads the template at a resource path ("Prefabs/UI/UIMain") and instantiates it.
    static GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);

protected:
    Object();
    // A copy is a new object: own identity and liveness, nothing else is shared.
    Object(const Object&);

private:
    template <class T>
    friend class Ref;
    friend class detail::World;

    std::shared_ptr<detail::Life> life_;
    int id_;
    bool destroyRequested_ = false;
};

}  // namespace engine
