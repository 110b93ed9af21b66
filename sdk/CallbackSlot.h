#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace VerumoSDK {

// A multicast callback slot: subscribers run in the order they were added. Add and Remove swap
// in a changed copy of the whole subscriber list with compare-and-swap, so they are safe while
// another thread runs the slot; a run sees the list as it was when the run began.
template <class Signature>
class CallbackSlot;

template <class... A>
class CallbackSlot<void(A...)> {
public:
    using Subscriber = std::function<void(A...)>;

    CallbackSlot() : list_(std::make_shared<const List>()) {}
    // The first subscriber; an empty one leaves the slot empty.
    explicit CallbackSlot(Subscriber first) : CallbackSlot() { Add(std::move(first)); }
    CallbackSlot(const CallbackSlot&) = delete;
    CallbackSlot& operator=(const CallbackSlot&) = delete;

    // Returns an id for Remove; 0 (and nothing added) for an empty subscriber.
    int Add(Subscriber subscriber) {
        if (!subscriber) {
            return 0;
        }
        static std::atomic<int> nextId{1};
        int id = nextId.fetch_add(1);
        auto shared = std::make_shared<const Subscriber>(std::move(subscriber));
        Swap([&](List& list) {
            list.push_back({id, shared});
            return true;
        });
        return id;
    }

    // Takes out the subscriber that Add answered with `id`; false when it is not there.
    bool Remove(int id) {
        return Swap([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->id == id) {
                    list.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }

    bool empty() const { return Load()->empty(); }

    // Runs every subscriber with the same arguments.
    template <class... U>
    void operator()(const U&... args) const {
        std::shared_ptr<const List> list = Load();
        for (const Entry& e : *list) {
            (*e.fn)(args...);
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<const Subscriber> fn;
    };
    using List = std::vector<Entry>;

    // Builds a changed copy and installs it unless another change came first (then retries).
    template <class Change>
    bool Swap(Change change) {
        std::shared_ptr<const List> seen = Load();
        while (true) {
            auto next = std::make_shared<List>(*seen);
            if (!change(*next)) {
                return false;
            }
            if (CompareExchange(seen, std::move(next))) {
                return true;
            }
        }
    }

    // The list pointer's atomic operations. A tiny lock around the pointer only (never around a
    // run): the library's atomic shared_ptr is not reliable on every toolchain we build with.
    std::shared_ptr<const List> Load() const {
        std::lock_guard<std::mutex> guard(pointerLock_);
        return list_;
    }
    // Installs `next` if the list is still `expected`; else loads the current one into it.
    bool CompareExchange(std::shared_ptr<const List>& expected, std::shared_ptr<const List> next) {
        std::shared_ptr<const List> old;  // released outside the lock
        std::lock_guard<std::mutex> guard(pointerLock_);
        if (list_ != expected) {
            expected = list_;
            return false;
        }
        old = std::exchange(list_, std::move(next));
        return true;
    }

    mutable std::mutex pointerLock_;
    std::shared_ptr<const List> list_;
};

}  // namespace VerumoSDK
