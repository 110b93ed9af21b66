#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace engine {

class TemplateContext;

// Component types by name, so templates can make them. Each module registers its types once at
// start-up (an explicit RegisterComponents() of the module is the reliable way; static
// registrars in static libraries may be dropped by the linker):
//   engine::ComponentRegistry::Register<UIMain>("UIMain");
// By default a made component reads its template fields through its virtual Deserialize; a
// registered reader replaces that for types that cannot override it.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Reader = std::function<void(Component&, const nlohmann::json& fields, TemplateContext& ctx)>;

    template <class T>
    static void Register(std::string name, Reader reader = nullptr) {
        static_assert(std::is_base_of_v<Component, T>);
        Factory factory = [] {
            auto comp = std::make_unique<T>();
            return std::unique_ptr<Component>(std::move(comp));
        };
        RegisterType(std::move(name), typeid(T), std::move(factory), std::move(reader), CloneOf<T>());
    }
    static void RegisterType(std::string name, std::type_index type, Factory factory, Reader reader = nullptr,
                             std::unique_ptr<Component> (*clone)(const Component&) = nullptr);

    static bool IsRegistered(std::string_view name);
    // A new component of the named type, not yet attached; null when unknown.
    static std::unique_ptr<Component> Create(std::string_view name);
    // Reads fields into a component through the type's reader or its Deserialize.
    static void Read(std::string_view name, Component& comp, const nlohmann::json& fields,
                     TemplateContext& ctx);
    // Registered name of a component's type; empty when not registered.
    static std::string_view NameOf(const Component& comp);

private:
    template <class T>
    static auto CloneOf() -> std::unique_ptr<Component> (*)(const Component&) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        } else {
            return nullptr;
        }
    }
};

}  // namespace engine
