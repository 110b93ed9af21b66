#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Thrown by Ref::operator-> and operator* when the target is gone. The frame loop catches it
// around every moment and logs it as an exception, so a stale reference never crashes the game.
class MissingReferenceError : public std::runtime_error {
public:
    MissingReferenceError() : std::runtime_error("The object of a reference has been destroyed") {}
};

// Weak handle to a scene object or component. Every field that keeps a reference beyond the
// current frame uses one. It tests false once its target is gone (after deferred destruction at
// the end of the frame, DestroyImmediate or a scene load); it never dangles.
template <class T>
class Ref {
    static_assert(!std::is_reference_v<T>);

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) : ptr_(ptr) {
        if (ptr_ != nullptr) {
            life_ = static_cast<const Object*>(ptr_)->life_;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // The target, or null when it is gone or was never set.
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Checked downcast: empty when the target is gone or of another type.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* checked() const {
        T* p = get();
        if (p == nullptr) {
            throw MissingReferenceError();
        }
        return p;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
