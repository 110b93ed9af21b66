#pragma once

#include <any>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

// A listener added or removed a listener of the name being dispatched; the dispatch stops after
// that listener.
class EventListChangedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A listener takes a different number of parameters than the dispatch passes.
class EventArgumentCountError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A listener takes the dispatched number of parameters, but of other types.
class EventArgumentTypeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A callable listener (member operations are subscribed with their object instead).
template <class F>
concept CallableListener = !std::is_member_function_pointer_v<std::decay_t<F>>;

// A typed event argument; an untyped std::any goes to the overload that refuses it.
template <class A>
concept TypedArgument = !std::is_same_v<std::decay_t<A>, std::any>;

// The game's string-keyed event bus, one per process.
//
// Listeners of a name run in the order they were added, on the game thread. A listener is a
// member operation of an object (AddEvent(name, this, &UIHome::Refresh); the same object and
// operation remove it again) or a callable, removed through the id AddEvent returns. A listener
// whose object is a scene object or component (or that is given an owner) is never called once
// that object is gone, and is dropped from its list; any other subscriber must remove its
// listeners before it dies.
//
// Listeners take 0 to 3 parameters; each is matched by its plain type (cv and reference removed),
// and a dispatch must pass exactly those types (a string literal counts as std::string).
//
// Two queues carry work to the game thread: event names (MainThreadDispatchEvent) and callbacks
// (Dispatch). Both may be filled from any thread; MainThreadCall, once per frame on the game
// thread, serves at most 5 names and then at most 5 callbacks.
class EventManager {
public:
    using Callback = std::function<void()>;
    using ListenerId = std::uint64_t;

    // Adds a member operation of `object` (of its class or a base) at the end of the name's list.
    // Adding the same listener twice makes two entries.
    template <class T, class C, class... A>
    static void AddEvent(const std::string& eventName, T* object, void (C::*operation)(A...)) {
        AddMember(eventName, object, operation);
    }
    template <class T, class C, class... A>
    static void AddEvent(const std::string& eventName, T* object, void (C::*operation)(A...) const) {
        AddMember(eventName, object, operation);
    }

    // Removes the first entry with the same object and operation; nothing when there is none.
    template <class T, class C, class... A>
    static void RemoveEvent(const std::string& eventName, T* object, void (C::*operation)(A...)) {
        RemoveEntry(eventName, MemberIdentity(object, operation));
    }
    template <class T, class C, class... A>
    static void RemoveEvent(const std::string& eventName, T* object, void (C::*operation)(A...) const) {
        RemoveEntry(eventName, MemberIdentity(object, operation));
    }

    // Adds a callable (lambda, function pointer, std::function); the id removes it.
    template <CallableListener F>
    static ListenerId AddEvent(const std::string& eventName, F&& listener) {
        return AddCallable(eventName, std::forward<F>(listener), {}, false);
    }
    // The same, never called once `owner` is gone. An owner that is already gone (or null) is an
    // error (std::invalid_argument): such a listener could never run.
    template <CallableListener F>
    static ListenerId AddEvent(const std::string& eventName, engine::Ref<engine::Object> owner,
                               F&& listener) {
        if (!owner) {
            throw std::invalid_argument("EventManager::AddEvent: the owner of a listener for event \"" +
                                        eventName + "\" is gone");
        }
        return AddCallable(eventName, std::forward<F>(listener), std::move(owner), true);
    }
    static void RemoveEvent(const std::string& eventName, ListenerId id);

    static void RemoveAllEvents();

    // Calls the name's listeners at once, in list order. Errors (the listener list changed
    // during the walk, a listener with other parameters, an exception from a listener) end the
    // walk and reach the caller; later listeners are not called.
    static void DispatchEvent(const std::string& eventName);
    template <TypedArgument... Args>
    static void DispatchEvent(const std::string& eventName, Args&&... args) {
        static_assert(sizeof...(Args) <= 3, "an event carries at most 3 arguments");
        std::tuple<Stored<Args>...> values(std::forward<Args>(args)...);
        std::apply(
            [&](auto&... v) {
                void* pointers[] = {static_cast<void*>(&v)...};
                const std::type_index types[] = {
                    std::type_index(typeid(std::remove_reference_t<decltype(v)>))...};
                Walk(eventName, types, pointers, sizeof...(Args));
            },
            values);
    }
    // An untyped argument is not supported: always throws NotImplementedError.
    static void DispatchEvent(const std::string& eventName, const std::any& arg);

    // Queues a name for the game thread. Any thread.
    static void MainThreadDispatchEvent(std::string eventName);
    // Queues a callback for the game thread. Any thread. An empty callback is an error
    // (std::invalid_argument) and is not queued.
    static void Dispatch(Callback callback);

    // The per-frame pump, on the game thread: up to 5 queued names are dispatched (each logged),
    // then up to 5 queued callbacks run. Items queued meanwhile are served in this pump while
    // the budget lasts. An item that throws is logged as an exception and dropped; the pump then
    // stops for this frame (the rest stays queued) and returns false. True otherwise.
    static bool MainThreadCall();

    // Live listeners registered under the name (0 when the name is absent).
    static std::size_t ListenerCount(const std::string& eventName);

    static constexpr int kNamesPerFrame = 5;
    static constexpr int kCallbacksPerFrame = 5;

private:
    // Identity of a listener: the object and the operation's bytes, or a callable's id.
    struct Identity {
        const void* object = nullptr;
        std::type_index type = typeid(void);
        std::string operation;
        bool operator==(const Identity&) const = default;
    };
    using Invoker = std::function<void(void* const* args)>;
    struct Entry {
        Identity identity;
        std::vector<std::type_index> params;
        std::shared_ptr<const Invoker> invoke;
        engine::Ref<engine::Object> owner;
        bool hasOwner = false;
    };

    template <class A>
    using Stored = std::conditional_t<std::is_same_v<std::decay_t<A>, const char*> ||
                                          std::is_same_v<std::decay_t<A>, char*>,
                                      std::string, std::decay_t<A>>;
    template <class A>
    using Plain = std::remove_cvref_t<A>;

    template <class... A>
    static Entry MakeEntry(std::function<void(A...)> fn) {
        static_assert(sizeof...(A) <= 3, "a listener takes at most 3 parameters");
        static_assert((!std::is_rvalue_reference_v<A> && ...),
                      "listener parameters are values or lvalue references");
        Entry entry;
        entry.params = {std::type_index(typeid(Plain<A>))...};
        entry.invoke = std::make_shared<const Invoker>([fn = std::move(fn)](void* const* args) {
            CallWith<A...>(fn, args, std::index_sequence_for<A...>{});
        });
        return entry;
    }
    template <class... A, std::size_t... I>
    static void CallWith(const std::function<void(A...)>& fn, void* const* args, std::index_sequence<I...>) {
        (void)args;
        fn(*static_cast<Plain<A>*>(args[I])...);
    }

    template <class T>
    static const void* ObjectAddress(T* object) {
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const void*>(object);
        } else {
            return static_cast<const void*>(object);
        }
    }
    template <class T, class M>
    static Identity MemberIdentity(T* object, M operation) {
        Identity id;
        id.object = ObjectAddress(object);
        id.type = typeid(M);
        id.operation.resize(sizeof(M));
        std::memcpy(id.operation.data(), &operation, sizeof(M));
        return id;
    }
    template <class T, class M>
    static void AddMember(const std::string& eventName, T* object, M operation) {
        if (object == nullptr) {
            throw std::invalid_argument("EventManager::AddEvent: null object for event \"" + eventName +
                                        "\"");
        }
        Entry entry = MakeEntry(BindMember(object, operation));
        entry.identity = MemberIdentity(object, operation);
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            entry.owner = engine::Ref<engine::Object>(static_cast<engine::Object*>(object));
            entry.hasOwner = true;
        }
        Append(eventName, std::move(entry));
    }
    template <class T, class C, class... A>
    static std::function<void(A...)> BindMember(T* object, void (C::*operation)(A...)) {
        static_assert(std::is_base_of_v<C, T>, "the operation must belong to the object's class or a base");
        return [object, operation](A... args) { (object->*operation)(std::forward<A>(args)...); };
    }
    template <class T, class C, class... A>
    static std::function<void(A...)> BindMember(T* object, void (C::*operation)(A...) const) {
        static_assert(std::is_base_of_v<C, T>, "the operation must belong to the object's class or a base");
        return [object, operation](A... args) { (object->*operation)(std::forward<A>(args)...); };
    }

    // Parameter list of a callable.
    template <class F>
    struct Signature : Signature<decltype(&F::operator())> {};
    template <class R, class... A>
    struct Signature<R (*)(A...)> {
        using Function = std::function<void(A...)>;
    };
    template <class R, class... A>
    struct Signature<R(A...)> : Signature<R (*)(A...)> {};
    template <class K, class R, class... A>
    struct Signature<R (K::*)(A...)> : Signature<R (*)(A...)> {};
    template <class K, class R, class... A>
    struct Signature<R (K::*)(A...) const> : Signature<R (*)(A...)> {};
    template <class K, class R, class... A>
    struct Signature<R (K::*)(A...) noexcept> : Signature<R (*)(A...)> {};
    template <class K, class R, class... A>
    struct Signature<R (K::*)(A...) const noexcept> : Signature<R (*)(A...)> {};
    template <class R, class... A>
    struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};

    template <class F>
    static ListenerId AddCallable(const std::string& eventName, F&& listener,
                                  engine::Ref<engine::Object> owner, bool hasOwner) {
        using Function = typename Signature<std::decay_t<F>>::Function;
        Function fn(std::forward<F>(listener));
        if (!fn) {
            throw std::invalid_argument("EventManager::AddEvent: empty listener for event \"" + eventName +
                                        "\"");
        }
        Entry entry = MakeEntry(std::move(fn));
        ListenerId id = NextId();
        entry.identity = TokenIdentity(id);
        entry.owner = std::move(owner);
        entry.hasOwner = hasOwner;
        Append(eventName, std::move(entry));
        return id;
    }

    static ListenerId NextId();
    static Identity TokenIdentity(ListenerId id);
    static void Append(const std::string& eventName, Entry entry);
    static void RemoveEntry(const std::string& eventName, const Identity& identity);
    static void Walk(const std::string& eventName, const std::type_index* types, void* const* args,
                     std::size_t count);

    struct ListenerList;
    struct State;
    static State& state();
};
