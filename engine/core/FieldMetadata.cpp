/*
 * Stores field descriptions per type name and uses their ranges to clamp numbers in template json.
 * HoldRanges looks up the type's table, compares each ranged field with its bounds and copies the
 * json only when a first value lies outside. The bounds pass through WrittenBound beforehand, so
 * that float rounding does not make a value equal to its bound look out of range.
 */
#include "engine/core/FieldMetadata.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {

namespace {

// std::less<> allows lookups by string_view without building a string.
std::map<std::string, std::vector<FieldInfo>, std::less<>>& Tables() {
    static std::map<std::string, std::vector<FieldInfo>, std::less<>> tables;
    return tables;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Ranges are mostly written as float constants, so a bound of 0.1 arrives as 0.100000001490116.
// A bound that a float holds exactly is taken as the shortest decimal that reads back as that
// float: the bound its author wrote, which a template's 0.1 then meets exactly.
double WrittenBound(double bound) {
    const auto asFloat = static_cast<float>(bound);
    if (!std::isfinite(bound) || static_cast<double>(asFloat) != bound) {
        return bound;
    }
    char text[32];
    // Nine significant digits are enough to identify any float, and counting up finds the shortest
    // form first. For 0.75 one digit is too coarse and two read back exactly.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, bound);
        const double written = std::strtod(text, nullptr);
        if (static_cast<float>(written) == asFloat) {
            return written;
        }
    }
    return bound;
}

}  // namespace

// Registering a name again replaces its table, so pointers that Find returned for that type no
// longer hold.
void FieldMetadata::Register(std::string typeName, std::vector<FieldInfo> fields) {
    Tables().insert_or_assign(std::move(typeName), std::move(fields));
}

const std::vector<FieldInfo>* FieldMetadata::Of(std::string_view typeName) {
    auto& tables = Tables();
    auto it = tables.find(typeName);
    return it == tables.end() ? nullptr : &it->second;
}

const FieldInfo* FieldMetadata::Find(std::string_view typeName, std::string_view field) {
    if (const std::vector<FieldInfo>* table = Of(typeName)) {
        for (const FieldInfo& info : *table) {
            if (info.name == field) {
                return &info;
            }
        }
    }
    return nullptr;
}

// On false `held` is left untouched, and the caller must go on with `fields`.
bool FieldMetadata::HoldRanges(std::string_view typeName, const nlohmann::json& fields, std::string_view source,
                               nlohmann::json& held) {
    const std::vector<FieldInfo>* table = Of(typeName);
    if (table == nullptr || !fields.is_object()) {
        return false;
    }
    bool changed = false;
    for (const FieldInfo& info : *table) {
        if (!info.range) {
            continue;
        }
        auto it = fields.find(info.name);
        if (it == fields.end() || !it->is_number()) {
            continue;
        }
        const double v = it->get<double>();
        const double min = WrittenBound(info.range->min);
        const double max = WrittenBound(info.range->max);
        // Both bounds belong to the range.
        if (!std::isfinite(v) || (v >= min && v <= max)) {
            continue;
        }
        // For a range of 0.5 to 3, a whole 7 becomes a whole 3, while a whole 0 becomes 0.5.
        const double to = v < min ? min : max;
        // Copied once, at the first change; later corrections go into the same copy, while the
        // values tested still come from `fields`.
        if (!changed) {
            held = fields;
            changed = true;
        }
        // A whole number stays one unless the bound has a fraction, which it keeps.
        if (it->is_number_float() || std::floor(to) != to) {
            held[info.name] = to;
        } else {
            held[info.name] = static_cast<long long>(to);
        }
        Log::Warning(std::string(source) + ": " + std::string(typeName) + "." + info.name + " " + Number(v) +
                     " lies outside " + Number(min) + ".." + Number(max) +
                     " and is taken as " + Number(to));
    }
    return changed;
}

}  // namespace engine
