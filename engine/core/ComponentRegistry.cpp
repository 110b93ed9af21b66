/*
 * Two maps carry the registry: one from a name to the type's factory, reader and clone function,
 * the other from the C++ type back to its name. Create and Read go by name, while NameOf starts
 * from the component's dynamic type.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/FieldMetadata.h"
#include "engine/core/Template.h"

namespace engine {

namespace {

struct Entry {
    std::type_index type;
    ComponentRegistry::Factory factory;
    ComponentRegistry::Reader reader;
    std::unique_ptr<Component> (*clone)(const Component&);
};

struct Types {
    std::map<std::string, Entry, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> names;
};

// Built on first call, so registration works even from another file's static initialiser.
Types& T() {
    static Types t;
    return t;
}

}  // namespace

void ComponentRegistry::RegisterType(std::string name, std::type_index type, Factory factory, Reader reader,
                                     std::unique_ptr<Component> (*clone)(const Component&)) {
    auto& t = T();
    // Copies the name before the next line moves it away. A type registered under two names can be
    // made by both, but NameOf reports the later one.
    t.names[type] = name;
    t.byName.insert_or_assign(std::move(name), Entry{type, std::move(factory), std::move(reader), clone});
}

bool ComponentRegistry::IsRegistered(std::string_view name) {
    return T().byName.find(name) != T().byName.end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(name);
    if (it == t.byName.end() || !it->second.factory) {
        return nullptr;
    }
    std::unique_ptr<Component> c = it->second.factory();
    if (c && c->clone_ == nullptr) {
        c->clone_ = it->second.clone;
    }
    return c;
}

void ComponentRegistry::Read(std::string_view name, Component& comp, const nlohmann::json& fields,
                             TemplateContext& ctx) {
    // Values outside the editor's range of their field are held within it first.
    nlohmann::json held;
    // `held` is filled only when a value had to change; otherwise the caller's json is used
    // without a copy.
    const nlohmann::json& use = FieldMetadata::HoldRanges(name, fields, ctx.sourceName(), held) ? held : fields;
    auto& t = T();
    auto it = t.byName.find(name);
    if (it != t.byName.end() && it->second.reader) {
        it->second.reader(comp, use, ctx);
        return;
    }
    comp.Deserialize(use, ctx);
}

std::string_view ComponentRegistry::NameOf(const Component& comp) {
    // typeid sees the most derived type, so an unregistered subclass of a registered type has no
    // name here.
    auto& t = T();
    auto it = t.names.find(typeid(comp));
    return it == t.names.end() ? std::string_view{} : std::string_view(it->second);
}

}  // namespace engine
