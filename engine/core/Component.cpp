/*
 * Holds the parts of a component that need Transform or World: queries that also work before the
 * component has an object, and forwards to World, which carries out enabling and routines.
 */
#include "engine/core/Component.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Object* CloneMap::Map(Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
}

// The life-cycle flags, the slot and gameObject_ keep their defaults, so a copy starts unattached
// and not yet awoken, whatever state the source was in.
Component::Component(const Component& other)
    : Object(other), clone_(other.clone_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ != nullptr ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string kNone;
    return gameObject_ != nullptr ? gameObject_->name() : kNone;
}

void Component::SetEnabled(bool value) {
    detail::World::Get().SetComponentEnabled(this, value);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removed_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return detail::World::Get().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    // lock() yields null once the routine's state is gone, and the owner test makes another
    // component's handle a no-op.
    if (auto st = handle.state_.lock(); st && st->ownerRaw == this) {
        detail::World::Get().StopRoutine(st);
    }
}

void Component::StopAllCoroutines() {
    detail::World::Get().StopRoutinesOf(this);
}

void Component::Deserialize(const nlohmann::json&, TemplateContext&) {}

void Component::RemapReferences(const CloneMap&) {}

}  // namespace engine
