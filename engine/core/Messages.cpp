/*
 * Keeps one table of handlers by component type and operation name; Send gathers the matching
 * receivers of an object first and then calls them.
 */
#include "engine/core/Messages.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

namespace {

using Key = std::pair<std::type_index, std::string>;

// Built on first use, so registering during static initialisation works too.
std::map<Key, Messages::Handler>& Handlers() {
    static std::map<Key, Messages::Handler> handlers;
    return handlers;
}

}  // namespace

void Messages::RegisterHandler(std::type_index type, std::string name, Handler handler) {
    // Registering the same type and name again replaces the earlier handler.
    Handlers().insert_or_assign(Key{type, std::move(name)}, std::move(handler));
}

int Messages::Send(GameObject& go, std::string_view name, const std::string& argument) {
    // The receivers as they stand when the message goes out; a call may add or destroy components.
    std::vector<std::pair<Ref<Component>, const Handler*>> receivers;
    const std::string key(name);
    for (Component* c : go.GetComponents<Component>()) {
        // Looks up the exact run-time type: a handler registered for a base class is not found for
        // a derived component.
        auto it = Handlers().find(Key{typeid(*c), key});
        if (it != Handlers().end()) {
            receivers.emplace_back(Ref<Component>(c), &it->second);
        }
    }
    int calls = 0;
    for (auto& [receiver, handler] : receivers) {
        if (Component* c = receiver.get(); c != nullptr) {
            (*handler)(*c, argument);
            ++calls;
        }
    }
    return calls;
}

}  // namespace engine
