#include "shell/AudioObjectPool.h"

#include <stdexcept>

#include "engine/base/Log.h"

AudioObjectPool::AudioObjectPool(engine::GameObject* templateObject_, engine::Transform* owner_,
                                 int initialSize)
    : templateObject(templateObject_), owner(owner_) {
    for (int i = 0; i < initialSize; ++i) {
        AllLocateInstance();
    }
}

engine::GameObject* AudioObjectPool::AllLocateInstance() {
    engine::GameObject* original = templateObject.get();
    if (original == nullptr) {
        engine::Log::Error("AudioObjectPool: the template object is gone");
        return nullptr;
    }
    engine::GameObject* copy = engine::Object::Instantiate(original, owner.get());
    copy->transform()->SetAsLastSibling();
    copy->SetActive(false);
    pool.emplace_back(copy);
    return copy;
}

engine::GameObject* AudioObjectPool::GetInstance() {
    // Copies destroyed behind the pool's back are dropped on the way.
    while (!pool.empty() && !pool.front()) {
        pool.erase(pool.begin());
    }
    if (pool.empty()) {
        throw std::out_of_range("AudioObjectPool::GetInstance: the pool is empty");
    }
    engine::GameObject* obj = pool.front().get();
    pool.erase(pool.begin());
    obj->SetActive(true);
    return obj;
}

void AudioObjectPool::ReleaseInstance(engine::GameObject* obj) {
    if (obj == nullptr) {
        return;
    }
    obj->SetActive(false);
    pool.emplace_back(obj);
}
