/*
 * Gives scene objects an identity and a liveness token, and passes the static create and destroy
 * calls on to the World singleton. The token is a shared Life whose flag the destructor clears, so
 * a Ref holding it can tell that its target is gone without touching the target's memory.
 * Destruction is either requested for later or carried out inside the call.
 */
#include "engine/core/Object.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {

namespace {
int NextInstanceId() {
    static int next = 0;
    return ++next;
}
}  // namespace

Object::Object() : life_(std::make_shared<detail::Life>()), id_(NextInstanceId()) {}

// Ignores its source on purpose: with a shared token, Refs to the copy would test false as soon as
// the original died.
Object::Object(const Object&) : Object() {}

Object::~Object() {
    life_->alive = false;
}

void Object::Destroy(Object* obj, float delay) {
    detail::World::Get().RequestDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (obj == nullptr || !obj->life_->alive) {
        return;
    }
    auto& world = detail::World::Get();
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        world.DestroyObjectNow(go);
        if (!world.inFrame) {
            world.Compact();
        }
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        world.DestroyComponentNow(c);
    }
}

void Object::DontDestroyOnLoad(Object* obj) {
    // dynamic_cast of null gives null, so a null argument falls through both casts to the error
    // below.
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (go == nullptr) {
        if (auto* c = dynamic_cast<Component*>(obj)) {
            go = c->gameObject();
        }
    }
    if (go == nullptr) {
        Log::Error("DontDestroyOnLoad: null object");
        return;
    }
    detail::World::Get().MakePersistent(go);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return detail::World::Get().Clone(original, parent, worldPositionStays);
}

GameObject* Object::Instantiate(const Template& tpl, Transform* parent) {
    return detail::World::Get().Instantiate(tpl, parent);
}

GameObject* Object::Instantiate(std::string_view templatePath, Transform* parent) {
    auto tpl = Resources::Load<Template>(templatePath);
    if (!tpl) {
        return nullptr;  // Resources logged why
    }
    return detail::World::Get().Instantiate(*tpl, parent);
}

}  // namespace engine
