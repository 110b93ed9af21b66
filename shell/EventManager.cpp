#include "shell/EventManager.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/base/Log.h"

struct EventManager::ListenerList {
    std::vector<Entry> entries;
    // Bumped by every add and every actual removal, so a walk can tell its list was changed.
    std::uint64_t version = 0;
    // Walks in progress over this list (nested dispatches of one name); dead entries are only
    // dropped while it is 0, so a walk never sees its entries move.
    int walkers = 0;
};

struct EventManager::State {
    // Game thread only.
    std::unordered_map<std::string, std::shared_ptr<ListenerList>> events;

    // The two queues, guarded by one lock held only while an item goes in or out.
    std::mutex queueLock;
    std::deque<std::string> calllist;
    std::deque<Callback> MainThreadCallList;

    std::atomic<ListenerId> nextId{1};
};

EventManager::State& EventManager::state() {
    // Never destroyed, so subscribers that unsubscribe from static destructors stay safe.
    static State* s = new State();
    return *s;
}

namespace {

std::string TypeName(const std::type_index& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}

bool IsGone(const auto& entry) {
    return entry.hasOwner && entry.owner.get() == nullptr;
}

}  // namespace

EventManager::ListenerId EventManager::NextId() {
    return state().nextId.fetch_add(1);
}

EventManager::Identity EventManager::TokenIdentity(ListenerId id) {
    Identity identity;
    identity.type = typeid(ListenerId);
    identity.operation.resize(sizeof id);
    std::memcpy(identity.operation.data(), &id, sizeof id);
    return identity;
}

namespace {

// Drops entries whose owner is gone, unless a walk is going over the list.
template <class List>
void DropGone(List& list) {
    if (list.walkers > 0) {
        return;
    }
    std::erase_if(list.entries, [](const auto& entry) { return IsGone(entry); });
}

}  // namespace

void EventManager::Append(const std::string& eventName, Entry entry) {
    auto& slot = state().events[eventName];
    if (!slot) {
        slot = std::make_shared<ListenerList>();
    }
    DropGone(*slot);
    slot->entries.push_back(std::move(entry));
    ++slot->version;
}

void EventManager::RemoveEntry(const std::string& eventName, const Identity& identity) {
    auto& events = state().events;
    auto found = events.find(eventName);
    if (found == events.end()) {
        return;
    }
    ListenerList& list = *found->second;
    DropGone(list);
    for (auto it = list.entries.begin(); it != list.entries.end(); ++it) {
        // A gone entry left in place by a walk may share the address of a newer object.
        if (it->identity == identity && !IsGone(*it)) {
            list.entries.erase(it);
            ++list.version;
            break;
        }
    }
    if (list.entries.empty()) {
        events.erase(found);
    }
}

void EventManager::RemoveEvent(const std::string& eventName, ListenerId id) {
    RemoveEntry(eventName, TokenIdentity(id));
}

void EventManager::RemoveAllEvents() {
    state().events.clear();
}

std::size_t EventManager::ListenerCount(const std::string& eventName) {
    auto& events = state().events;
    auto found = events.find(eventName);
    if (found == events.end()) {
        return 0;
    }
    std::size_t count = 0;
    for (const Entry& entry : found->second->entries) {
        count += IsGone(entry) ? 0 : 1;
    }
    return count;
}

void EventManager::Walk(const std::string& eventName, const std::type_index* types, void* const* args,
                        std::size_t count) {
    auto& events = state().events;
    auto found = events.find(eventName);
    if (found == events.end()) {
        return;
    }
    // Holding the list keeps it alive even if a listener removes the name.
    std::shared_ptr<ListenerList> list = found->second;
    DropGone(*list);
    if (list->entries.empty()) {
        events.erase(found);
        return;
    }
    struct WalkGuard {
        ListenerList& list;
        explicit WalkGuard(ListenerList& l) : list(l) { ++list.walkers; }
        ~WalkGuard() { --list.walkers; }
    } guard(*list);

    const std::uint64_t version = list->version;
    for (std::size_t i = 0; i < list->entries.size(); ++i) {
        const Entry& entry = list->entries[i];
        if (IsGone(entry)) {
            continue;
        }
        if (entry.params.size() != count) {
            throw EventArgumentCountError("Event \"" + eventName + "\": listener " + std::to_string(i + 1) +
                                          " takes " + std::to_string(entry.params.size()) +
                                          " argument(s) but the dispatch passes " + std::to_string(count));
        }
        for (std::size_t a = 0; a < count; ++a) {
            if (entry.params[a] != types[a]) {
                throw EventArgumentTypeError("Event \"" + eventName + "\": listener " +
                                             std::to_string(i + 1) + " takes " + TypeName(entry.params[a]) +
                                             " as argument " + std::to_string(a + 1) +
                                             " but the dispatch passes " + TypeName(types[a]));
            }
        }
        // The list may grow while the listener runs; keep the callable itself alive and in place.
        std::shared_ptr<const Invoker> invoke = entry.invoke;
        (*invoke)(args);
        if (list->version != version) {
            throw EventListChangedError(
                "Event \"" + eventName +
                "\": its listener list was changed by a listener during the dispatch");
        }
    }
}

void EventManager::DispatchEvent(const std::string& eventName) {
    Walk(eventName, nullptr, nullptr, 0);
}

void EventManager::DispatchEvent(const std::string& eventName, const std::any&) {
    throw NotImplementedError("EventManager::DispatchEvent(\"" + eventName +
                              "\", untyped argument) is not implemented");
}

void EventManager::MainThreadDispatchEvent(std::string eventName) {
    State& s = state();
    std::lock_guard lock(s.queueLock);
    s.calllist.push_back(std::move(eventName));
}

void EventManager::Dispatch(Callback callback) {
    if (!callback) {
        throw std::invalid_argument("EventManager::Dispatch: the callback is empty");
    }
    State& s = state();
    std::lock_guard lock(s.queueLock);
    s.MainThreadCallList.push_back(std::move(callback));
}

namespace {

template <class Queue>
std::optional<typename Queue::value_type> TakeFront(std::mutex& lock, Queue& queue) {
    std::lock_guard guard(lock);
    if (queue.empty()) {
        return std::nullopt;
    }
    auto item = std::move(queue.front());
    queue.pop_front();
    return item;
}

// Runs one queued item; an error is logged and reported as false.
template <class F>
bool RunItem(const std::string& what, F&& run) {
    try {
        run();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Exception(what + " failed: " + e.what());
    } catch (...) {
        engine::Log::Exception(what + " failed with an unknown error");
    }
    return false;
}

}  // namespace

bool EventManager::MainThreadCall() {
    State& s = state();
    for (int i = 0; i < kNamesPerFrame; ++i) {
        std::optional<std::string> name = TakeFront(s.queueLock, s.calllist);
        if (!name) {
            break;
        }
        engine::Log::Info("执行主线程事件：" + *name);
        if (!RunItem("Queued event \"" + *name + "\"", [&] { DispatchEvent(*name); })) {
            return false;
        }
    }
    for (int i = 0; i < kCallbacksPerFrame; ++i) {
        std::optional<Callback> callback = TakeFront(s.queueLock, s.MainThreadCallList);
        if (!callback) {
            break;
        }
        if (!RunItem("Queued callback", [&] { (*callback)(); })) {
            return false;
        }
    }
    return true;
}
