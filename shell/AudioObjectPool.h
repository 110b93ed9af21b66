#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Spare audio-source objects: inactive copies of a template object, kept under their owner.
class AudioObjectPool {
public:
    AudioObjectPool() = default;
    // Makes `initialSize` copies of `templateObject` under `owner`.
    AudioObjectPool(engine::GameObject* templateObject, engine::Transform* owner, int initialSize);

    // A new inactive copy at the end of the owner's children and of the pool.
    engine::GameObject* AllLocateInstance();
    // Takes the front copy out of the pool and activates it. Throws std::out_of_range when the
    // pool is empty.
    engine::GameObject* GetInstance();
    // Deactivates the object and puts it back at the end of the pool.
    void ReleaseInstance(engine::GameObject* obj);

    std::size_t size() const { return pool.size(); }

    engine::Ref<engine::GameObject> templateObject;
    engine::Ref<engine::Transform> owner;
    std::vector<engine::Ref<engine::GameObject>> pool;
};
