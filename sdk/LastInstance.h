#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace VerumoSDK {

// The last constructed proxy of a class, kept alive until the next one replaces it. Written on
// the game thread, read by native entry points on any thread.
template <class T>
class LastInstance {
public:
    void Set(std::shared_ptr<T> value) {
        std::shared_ptr<T> old;
        {
            std::lock_guard<std::mutex> guard(lock_);
            old = std::exchange(value_, std::move(value));
        }
    }
    std::shared_ptr<T> Get() const {
        std::lock_guard<std::mutex> guard(lock_);
        return value_;
    }

private:
    mutable std::mutex lock_;
    std::shared_ptr<T> value_;
};

}  // namespace VerumoSDK
