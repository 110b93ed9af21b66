#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// A list of listeners that a widget invokes (a button's click, a toggle's value change).
// Listeners run in the order they were added. A listener added with an owner is skipped once
// the owner is gone, so a destroyed screen's handler never runs. Adding or removing listeners
// while the event runs takes effect from the next invocation.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    ~UIEvent() { *alive_ = false; }
    // Listeners added in code belong to their instance (they usually capture it): a copied
    // widget starts with none.
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }
    // Handing an event over (a widget given a new one) keeps its listeners.
    UIEvent(UIEvent&& other) noexcept : listeners_(std::move(other.listeners_)), lastId_(other.lastId_) {
        other.listeners_.clear();
    }
    UIEvent& operator=(UIEvent&& other) noexcept {
        if (this != &other) {
            listeners_ = std::move(other.listeners_);
            lastId_ = other.lastId_;
            other.listeners_.clear();
        }
        return *this;
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) { return Add(std::move(listener), nullptr); }
    int AddListener(Object* owner, Listener listener) { return Add(std::move(listener), owner); }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const std::shared_ptr<const Entry>& e) { return e->id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls the listeners of the moment of the call. It allocates nothing once it has run: the
    // list it walks keeps its room for the next call.
    void Invoke(Args... args) const {
        std::vector<std::shared_ptr<const Entry>> snapshot = std::move(spare_);
        snapshot.assign(listeners_.begin(), listeners_.end());
        // A listener may end this event's life (its widget destroyed at once).
        const std::shared_ptr<const bool> alive = alive_;
        for (const std::shared_ptr<const Entry>& e : snapshot) {
            if (e->hasOwner && !e->owner) {
                continue;
            }
            if (e->fn) {
                e->fn(args...);
            }
        }
        if (*alive) {
            snapshot.clear();
            spare_ = std::move(snapshot);
        }
    }

private:
    struct Entry {
        int id = 0;
        Listener fn;
        Ref<Object> owner;
        bool hasOwner = false;
    };
    int Add(Listener listener, Object* owner) {
        auto e = std::make_shared<Entry>();
        e->id = ++lastId_;
        e->fn = std::move(listener);
        if (owner != nullptr) {
            e->owner = Ref<Object>(owner);
            e->hasOwner = true;
        }
        const int id = e->id;
        listeners_.push_back(std::move(e));
        return id;
    }

    std::vector<std::shared_ptr<const Entry>> listeners_;
    // The walked list of the last call, empty, kept for its room.
    mutable std::vector<std::shared_ptr<const Entry>> spare_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int lastId_ = 0;
};

}  // namespace engine
