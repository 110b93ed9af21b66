#include "engine/core/FieldMetadata.h"

#include <cmath>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::map<std::string, std::vector<FieldInfo>, std::less<>>& Tables() {
    static std::map<std::string, std::vector<FieldInfo>, std::less<>> tables;
    return tables;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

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
        if (!std::isfinite(v) || (v >= info.range->min && v <= info.range->max)) {
            continue;
        }
        const double to = v < info.range->min ? info.range->min : info.range->max;
        if (!changed) {
            held = fields;
            changed = true;
        }
        if (it->is_number_float()) {
            held[info.name] = to;
        } else {
            held[info.name] = static_cast<long long>(to);
        }
        Log::Warning(std::string(source) + ": " + std::string(typeName) + "." + info.name + " " + Number(v) +
                     " lies outside " + Number(info.range->min) + ".." + Number(info.range->max) +
                     " and is taken as " + Number(to));
    }
    return changed;
}

}  // namespace engine
