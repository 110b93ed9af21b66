/*
 * Copies a reply row's values into a PMRank. The small readers write a field only when the lookup
 * yields a value, so refilling a used row keeps old values for keys that are absent or unreadable.
 */
#include "sdk/PMRank.h"

#include "engine/base/Json.h"

namespace VerumoSDK {
namespace {

void ReadText(const nlohmann::json& row, const char* key, std::string& field) {
    if (auto v = engine::Json::FindString(row, key)) {
        field = std::move(*v);
    }
}

void ReadInt(const nlohmann::json& row, const char* key, std::int32_t& field) {
    if (auto v = engine::Json::FindInt(row, key)) {
        field = *v;
    }
}

// Chosen by the field's type: std::int64_t fields such as ceng and group take this 64-bit lookup.
void ReadInt(const nlohmann::json& row, const char* key, std::int64_t& field) {
    if (auto v = engine::Json::FindInt64(row, key)) {
        field = *v;
    }
}

}  // namespace

void PMRank::SetData(const nlohmann::json& value) {
    if (!value.is_object() || value.empty()) {
        return;
    }
    ReadText(value, "pm_sid", sid);
    ReadInt(value, "pm_ceng", ceng);
    // Absence and a bad value differ here: on a row with pm 5, a missing key gives 999999, an
    // unreadable value leaves 5.
    if (value.contains("pm_paiming")) {
        ReadInt(value, "pm_paiming", pm);
    } else {
        pm = kNoRank;
    }
    ReadInt(value, "pm_group", group);
    ReadText(value, "pm_icon", icon);
    ReadText(value, "pm_iconk", iconk);
    ReadText(value, "pm_nickname", nickname);
    ReadText(value, "pm_ext1", ext1);
    ReadText(value, "pm_ext2", ext2);
    ReadInt(value, "pm_time", time);
    ReadInt(value, "pm_type", pmType);
    ReadInt(value, "pm_end", end);
    ReadText(value, "pm_country", country);
    ReadText(value, "pm_continent", continuet);
}

}  // namespace VerumoSDK
