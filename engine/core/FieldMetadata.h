#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Base of the markers that the editor's field drawers read (a read-only drawer, say). A marker
// carries no data and changes nothing at run time.
class FieldAttribute {
public:
    virtual ~FieldAttribute() = default;
};

// The editor's range of a number field, both ends included.
struct FieldRange {
    double min = 0.0;
    double max = 0.0;
};

// What the editor knows of one field of a component (or one member of an enumeration): its help
// text, its range, whether the field view hides it and its markers.
struct FieldInfo {
    std::string name{};
    std::string help{};
    std::optional<FieldRange> range{};
    bool hidden = false;
    std::vector<std::shared_ptr<const FieldAttribute>> attributes{};

    template <class A>
    bool Has() const {
        for (const auto& a : attributes) {
            if (dynamic_cast<const A*>(a.get()) != nullptr) {
                return true;
            }
        }
        return false;
    }
};

// The field tables, one per component or enumeration type, keyed by the type's registered name.
// Templates stand for what the editor saves, so a template value outside a field's range is held
// within it when the component is read from the template, with a warning.
class FieldMetadata {
public:
    // Replaces the type's table.
    static void Register(std::string typeName, std::vector<FieldInfo> fields);
    // The type's table; null when it has none.
    static const std::vector<FieldInfo>* Of(std::string_view typeName);
    // One field of a type; null when either is unknown.
    static const FieldInfo* Find(std::string_view typeName, std::string_view field);

    // When a number of `fields` lies outside its field's range (a value that is not a finite
    // number is left to the reader): fills `held` with a copy whose such values are held at the
    // nearer end, logs one warning each (naming `source`, the type and the field), and returns
    // true. False, with `held` untouched, when nothing needs holding.
    static bool HoldRanges(std::string_view typeName, const nlohmann::json& fields, std::string_view source,
                           nlohmann::json& held);
};

}  // namespace engine
