/*
 * Load finds the settings asset, reads it, parses it and hands the JSON to FromJson; a failure at
 * any of these steps is logged and gives the defaults. FromJson fills a default object field by
 * field and stops at the first bad one, so a single bad field discards the good ones too.
 */
#include "shell/ShellSettings.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"

engine::Result<ShellSettings> ShellSettings::FromJson(const nlohmann::json& json) {
    using R = engine::Result<ShellSettings>;
    if (!json.is_object()) {
        return R::Failure("ShellSettings: the asset is not a JSON object");
    }
    ShellSettings s;
    // Pairs a field name with the member it fills, so both texts go through the same check.
    for (auto [name, field] : {std::pair{"ProbeAddress", &s.ProbeAddress}, std::pair{"ProbeAddressBD", &s.ProbeAddressBD}}) {
        if (json.contains(name)) {
            if (!json[name].is_string()) {
                return R::Failure(std::string("ShellSettings: field ") + name + " is not a text");
            }
            *field = json[name].get<std::string>();
        }
    }
    if (json.contains("ProbeTimeoutSeconds")) {
        const auto& t = json["ProbeTimeoutSeconds"];
        // The type test comes first because get throws on a text. Comparing in 64 bits refuses
        // 4294967298, which a 32-bit int could turn into 2. A value written as 2.0 is refused as
        // well.
        if (!t.is_number_integer() || t.get<std::int64_t>() < 1 || t.get<std::int64_t>() > 600) {
            return R::Failure("ShellSettings: field ProbeTimeoutSeconds is not a number of seconds from 1 to 600");
        }
        s.ProbeTimeoutSeconds = t.get<int>();
    }
    if (json.contains("MaxClipSeconds")) {
        const auto& t = json["MaxClipSeconds"];
        if (!t.is_number_integer() || t.get<std::int64_t>() < 1 || t.get<std::int64_t>() > 86400) {
            return R::Failure("ShellSettings: field MaxClipSeconds is not a number of seconds from 1 to 86400");
        }
        s.MaxClipSeconds = t.get<int>();
    }
    return s;
}

ShellSettings ShellSettings::Load() {
    const auto file = engine::Resources::FilePath("Settings/ShellSettings", ".json");
    // Stays as the reason when FilePath gives nothing, since ReadFile is then not called.
    std::string error = "no usable path";
    const auto text = file ? engine::Resources::ReadFile(*file, &error) : std::nullopt;
    if (!text) {
        engine::Log::Error("ShellSettings: " + error + "; the defaults are used");
        return {};
    }
    const auto json = engine::Json::Parse(*text);
    // A parse error is wrapped as a failed result so that it shares the log and fallback below.
    auto settings = json ? FromJson(json.value()) : engine::Result<ShellSettings>::Failure(json.error());
    if (!settings) {
        engine::Log::Error("ShellSettings: " + settings.error() + "; the defaults are used");
        return {};
    }
    return std::move(settings).value();
}
