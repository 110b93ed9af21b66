#include "net/protocol/QovFWSettings.h"

#include <cstdint>
#include <limits>

#include "engine/base/Files.h"
#include "engine/base/Json.h"

namespace VerumoFW {
namespace {

// Reads `name` into `field` when present; false when present with the wrong type.
bool ReadText(const Json& json, const char* name, std::string& field) {
    if (!json.contains(name)) {
        return true;
    }
    if (!json[name].is_string()) {
        return false;
    }
    field = json[name].get<std::string>();
    return true;
}

// Reads `name` into `field` when present; false when present as anything but a whole number
// that fits the field (a value too large would otherwise wrap around silently).
template <class Int>
bool ReadInteger(const Json& json, const char* name, Int& field) {
    if (!json.contains(name)) {
        return true;
    }
    const Json& value = json[name];
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            return false;
        }
        field = static_cast<Int>(n);
        return true;
    }
    if (!value.is_number_integer()) {
        return false;
    }
    const auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) {
        return false;
    }
    field = static_cast<Int>(n);
    return true;
}

}  // namespace

engine::Result<QovFWSettings> QovFWSettings::FromJson(const Json& json) {
    if (!json.is_object()) {
        return engine::Result<QovFWSettings>::Failure("QovFWSettings: the asset is not a JSON object");
    }
    QovFWSettings s;
    const char* bad = nullptr;
    if (!ReadText(json, "开发服服务器域名", s.开发服服务器域名)) {
        bad = "开发服服务器域名";
    } else if (!ReadText(json, "开发服服务器名称", s.开发服服务器名称)) {
        bad = "开发服服务器名称";
    } else if (!ReadText(json, "正式服服务器域名", s.正式服服务器域名)) {
        bad = "正式服服务器域名";
    } else if (!ReadText(json, "正式服服务器名称", s.正式服服务器名称)) {
        bad = "正式服服务器名称";
    } else if (!ReadInteger(json, "网络模块默认超时秒数", s.网络模块默认超时秒数)) {
        bad = "网络模块默认超时秒数";
    } else if (!ReadText(json, "Key", s.Key)) {
        bad = "Key";
    } else if (!ReadInteger(json, "TimeOffset", s.TimeOffset)) {
        bad = "TimeOffset";
    } else if (!ReadText(json, "SdkUrl", s.SdkUrl)) {
        bad = "SdkUrl";
    } else if (!ReadText(json, "Chatroom", s.Chatroom)) {
        bad = "Chatroom";
    } else if (!ReadText(json, "LoginConstant", s.LoginConstant)) {
        bad = "LoginConstant";
    }
    if (bad != nullptr) {
        return engine::Result<QovFWSettings>::Failure(std::string("QovFWSettings: field ") + bad +
                                                      " has the wrong type or is out of range");
    }
    return s;
}

engine::Result<QovFWSettings> QovFWSettings::LoadFile(const std::string& path) {
    const auto text = engine::Files::ReadAll(path);
    if (!text.ok()) {
        return engine::Result<QovFWSettings>::Failure("QovFWSettings: " + text.error());
    }
    const auto json = engine::Json::Parse(text.value());
    if (!json.ok()) {
        return engine::Result<QovFWSettings>::Failure("QovFWSettings: " + path + " is not valid JSON");
    }
    return FromJson(json.value());
}

}  // namespace VerumoFW
