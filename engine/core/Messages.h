#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

// Operations of component types that data can call by name, the way an animation clip's events
// name the operation they call on the components of the clip's object. Each module registers the
// operations of its types once at start-up:
//   engine::Messages::Register<AnimatorEvent>("EndOfGuessing", &AnimatorEvent::EndOfGuessing);
// An operation takes no argument or one text argument (an event's text parameter).
class Messages {
public:
    using Handler = std::function<void(Component&, const std::string& argument)>;

    template <class T>
    static void Register(std::string name, void (T::*operation)()) {
        RegisterHandler(typeid(T), std::move(name),
                        [operation](Component& c, const std::string&) { (static_cast<T&>(c).*operation)(); });
    }
    template <class T>
    static void Register(std::string name, void (T::*operation)(const std::string&)) {
        RegisterHandler(typeid(T), std::move(name), [operation](Component& c, const std::string& argument) {
            (static_cast<T&>(c).*operation)(argument);
        });
    }
    static void RegisterHandler(std::type_index type, std::string name, Handler handler);

    // Calls the named operation on every component of `go` whose type has one, in component
    // order; the number of calls. A component destroyed by an earlier call is skipped.
    static int Send(GameObject& go, std::string_view name, const std::string& argument = {});
};

}  // namespace engine
