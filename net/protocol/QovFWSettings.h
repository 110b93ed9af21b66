#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Result.h"
#include "net/protocol/Json.h"

namespace VerumoFW {

// The framework's settings asset "QovFWSettings": server names, the request time-out, and the
// values both sides of the protocol must share (salt, time offset, fixed addresses). The salt and
// the time offset live only in the asset; without it they are empty and 0.
struct QovFWSettings {
    std::string 开发服服务器域名 = "verumo.example";
    std::string 开发服服务器名称 = "qovdev";
    std::string 正式服服务器域名 = "verumo.example";
    std::string 正式服服务器名称 = "qov";
    std::int32_t 网络模块默认超时秒数 = 8;
    // Signing salt of requests, replies and cache files.
    std::string Key;
    // Seconds added to the device clock to form the request time.
    std::int64_t TimeOffset = 0;
    // Base address of the SDK server (app-start report, level data); ends in "/".
    std::string SdkUrl = "http://sdk.verumo.example/";
    // Chat server address; nothing reads it.
    std::string Chatroom = "ws://chat.qov.verumo.example:9948";
    // The build's login constant (9 upper-case letters and digits): account logins send its MD5
    // as `lver`, which the member server checks. Lives only in the asset, like the salt; never
    // logged.
    std::string LoginConstant;

    // Reads the asset's JSON object. Missing fields keep their defaults; a field of the wrong
    // type, a number too large for its field, or a text that is not an object, is an error.
    static engine::Result<QovFWSettings> FromJson(const Json& json);
    // FromJson of a JSON file.
    static engine::Result<QovFWSettings> LoadFile(const std::string& path);

    // The settings in use: the asset "QovFWSettings" from the resources at the first read, or
    // the defaults when there is none; later reads return the same object. (Defined by the `net`
    // library, which owns the resources; the protocol part alone only parses.)
    static const QovFWSettings& Instance();
    // The asset "QovFWSettings" from the resources, or nothing when it is missing or unreadable.
    static std::optional<QovFWSettings> NullableInstance();
};

}  // namespace VerumoFW
