/*
 * Keeps JSON on disk with a signature and hands it back only if that signature still matches. Both
 * Save overloads end in one atomic write, and Time reads through Load, so writer and reader must
 * agree on folder, salt and key. No state is held between calls.
 */
#include "net/protocol/SignedCache.h"

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "net/protocol/DataFolder.h"
#include "net/protocol/Protocol.h"

namespace VerumoFW {

bool SignedCache::Save(std::string_view folder, std::string_view salt, std::string_view key,
                       const Json& object) {
    return Save(folder, salt, key, engine::Json::Dump(object, 2), true);
}

bool SignedCache::Save(std::string_view folder, std::string_view salt, std::string_view key,
                       std::string_view text, bool needEncode) {
    const auto path = DataFolder::Join(folder, key);
    if (!path) {
        engine::Log::Error("缓存文件名无效: " + std::string(key));
        return false;
    }
    // The time 0 must equal the 0 that Load passes to CheckReply. Text saved with `needEncode`
    // false must already be signed that way, or it will not load.
    const std::string content = needEncode ? Protocol::SignReply(text, 0, salt) : std::string(text);
    return engine::Files::WriteAtomic(*path, content).ok();
}

std::optional<Json> SignedCache::Load(std::string_view folder, std::string_view salt, std::string_view key,
                                      bool logFailure) {
    const auto path = DataFolder::Join(folder, key);
    if (!path) {
        return std::nullopt;
    }
    const auto content = engine::Files::ReadAll(*path);
    // An empty file counts as no cache and returns before the check, so it logs nothing.
    if (!content.ok() || content.value().empty()) {
        return std::nullopt;
    }
    auto object = Protocol::CheckReply(content.value(), 0, true, salt);
    if (!object && logFailure) {
        engine::Log::Error("获取本地缓存结果异常: " + std::string(key));
    }
    return object;
}

std::int32_t SignedCache::Time(std::string_view folder, std::string_view salt, std::string_view key,
                               bool logFailure) {
    const auto object = Load(folder, salt, key, logFailure);
    // 0 stands alike for no file, a failed check and a missing `updtime`.
    return object ? engine::Json::GetInt(*object, "updtime", 0) : 0;
}

}  // namespace VerumoFW
