#pragma once

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Delivery of events to handler components.
class ExecuteEvents {
public:
    // Whether the object has an active-and-enabled component implementing H.
    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (go == nullptr || !go->activeInHierarchy()) {
            return false;
        }
        for (size_t i = 0; i < go->componentCount(); ++i) {
            Component* c = go->componentAt(i);
            if (dynamic_cast<H*>(c) != nullptr && c->isActiveAndEnabled()) {
                return true;
            }
        }
        return false;
    }

    // The first object from `go` up its parents that can handle H; null when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr; t = t->parent()) {
            if (CanHandle<H>(t->gameObject())) {
                return t->gameObject();
            }
        }
        return nullptr;
    }

    // Calls `call(handler)` on every handler of kind H on the object. A handler that throws is
    // logged as an exception and the others still run. True when there was a handler.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& call) {
        if (go == nullptr) {
            return false;
        }
        bool handled = false;
        // The component list may change inside a handler; walk by index and re-check.
        for (size_t i = 0; i < go->componentCount(); ++i) {
            Component* c = go->componentAt(i);
            auto* h = dynamic_cast<H*>(c);
            if (h == nullptr || !c->isActiveAndEnabled()) {
                continue;
            }
            handled = true;
            try {
                call(*h);
            } catch (const std::exception& e) {
                Log::Exception(std::string("Event handler on \"") + go->name() + "\" failed: " + e.what());
            } catch (...) {
                Log::Exception("Event handler on \"" + go->name() + "\" failed");
            }
        }
        return handled;
    }

    // Execute on the first handler object from `go` upwards; returns that object or null.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
        GameObject* target = GetEventHandler<H>(go);
        if (target != nullptr) {
            Execute<H>(target, std::forward<F>(call));
        }
        return target;
    }
};

}  // namespace engine
