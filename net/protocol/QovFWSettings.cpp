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

engine::Result<QovFWSettings> QovFWSettings::FromJson(const Json& json, std::vector<std::string>* problems) {
    if (!json.is_object()) {
        return engine::Result<QovFWSettings>::Failure("QovFWSettings: the asset is not a JSON object");
    }
    QovFWSettings s;
    const QovFWSettings defaults;
    auto report = [problems](const char* field, const std::string& why) {
        if (problems != nullptr) {
            problems->push_back(std::string("QovFWSettings: field ") + field + " " + why +
                                "; its default stays");
        }
    };
    // A field read that fails leaves the field's default in place.
    auto text = [&](const char* name, std::string& field) {
        if (!ReadText(json, name, field)) {
            report(name, "is not a text");
        }
    };
    auto integer = [&](const char* name, auto& field) {
        const auto before = field;
        if (!ReadInteger(json, name, field)) {
            field = before;
            report(name, "is not a whole number that fits it");
        }
    };
    text("开发服服务器域名", s.开发服服务器域名);
    text("开发服服务器名称", s.开发服服务器名称);
    text("正式服服务器域名", s.正式服服务器域名);
    text("正式服服务器名称", s.正式服服务器名称);
    integer("网络模块默认超时秒数", s.网络模块默认超时秒数);
    if (s.网络模块默认超时秒数 < kMinTimeoutSeconds || s.网络模块默认超时秒数 > kMaxTimeoutSeconds) {
        report("网络模块默认超时秒数", "must be " + std::to_string(kMinTimeoutSeconds) + " to " +
                                           std::to_string(kMaxTimeoutSeconds) + " seconds");
        s.网络模块默认超时秒数 = defaults.网络模块默认超时秒数;
    }
    integer("MaxReplyBytes", s.MaxReplyBytes);
    if (s.MaxReplyBytes <= 0) {
        report("MaxReplyBytes", "must be a positive number of bytes");
        s.MaxReplyBytes = defaults.MaxReplyBytes;
    }
    text("Key", s.Key);
    integer("TimeOffset", s.TimeOffset);
    text("SdkUrl", s.SdkUrl);
    text("Chatroom", s.Chatroom);
    text("LoginConstant", s.LoginConstant);
    text("ObjectFileKey", s.ObjectFileKey);
    return s;
}

engine::Result<QovFWSettings> QovFWSettings::LoadFile(const std::string& path,
                                                      std::vector<std::string>* problems) {
    const auto text = engine::Files::ReadAll(path);
    if (!text.ok()) {
        return engine::Result<QovFWSettings>::Failure("QovFWSettings: " + text.error());
    }
    const auto json = engine::Json::Parse(text.value());
    if (!json.ok()) {
        return engine::Result<QovFWSettings>::Failure("QovFWSettings: " + path + ": " + json.error());
    }
    return FromJson(json.value(), problems);
}

}  // namespace VerumoFW
