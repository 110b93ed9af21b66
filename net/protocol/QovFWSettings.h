#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    // Largest reply body the request chain accepts; a longer one fails as a network error.
    std::int64_t MaxReplyBytes = 4 * 1024 * 1024;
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
    // Default key of the framework's encrypted object files: 16 printable ASCII characters, used
    // both as AES-128 key and as IV. Lives only in the asset, like the salt; never logged.
    std::string ObjectFileKey;

    // The range of the time-out: libcurl reads 0 as "no limit at all".
    static constexpr std::int32_t kMinTimeoutSeconds = 1;
    static constexpr std::int32_t kMaxTimeoutSeconds = 120;

    // Reads the asset's JSON object; only a text that is not an object is an error. Missing
    // fields keep their defaults, and so does a field of the wrong type or out of its range:
    // one line naming it goes to `problems`, and the other fields still count.
    static engine::Result<QovFWSettings> FromJson(const Json& json,
                                                  std::vector<std::string>* problems = nullptr);
    // FromJson of a JSON file.
    static engine::Result<QovFWSettings> LoadFile(const std::string& path,
                                                  std::vector<std::string>* problems = nullptr);

    // The settings in use: the asset "QovFWSettings" from the resources at the first read, or
    // the defaults when there is none; later reads return the same object. (Defined by the `net`
    // library, which owns the resources; the protocol part alone only parses.)
    static const QovFWSettings& Instance();
    // The asset "QovFWSettings" from the resources, or nothing when it is missing or unreadable.
    static std::optional<QovFWSettings> NullableInstance();
};

}  // namespace VerumoFW
