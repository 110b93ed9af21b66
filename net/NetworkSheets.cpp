// Configuration sheets, level records by mode, level-data sets, saved levels and the version list:
// data the servers publish for the game, fetched from the framework's fixed addresses.

#include <algorithm>
#include <memory>

#include "engine/base/Application.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/NetworkReplies.h"
#include "net/protocol/ErrorCode.h"

namespace VerumoFW {
namespace {

constexpr int kSheetRetries = 99;
constexpr int kLevelConfigRetries = 13;
constexpr int kLevelRetries = 5;

// The start values of a window walk: nothing of the store lies in the window.
constexpr std::int64_t kNoLastEnd = -1;
constexpr std::int64_t kNoLastStart = 9999999;
constexpr std::int64_t kNoUpdTime = -1;

std::string LevelStoreKey(const std::string& mode) {
    return mode + "levelDataV1";
}

// The store's record list when it holds one with at least one record.
Json* RecordsOf(Json& store) {
    if (!store.is_object()) {
        return nullptr;
    }
    auto it = store.find("list");
    if (it == store.end() || !it->is_array() || it->empty()) {
        return nullptr;
    }
    return &*it;
}

std::optional<std::int64_t> LevelNum(const Json& record) {
    return engine::Json::FindInt64(record, "levelnum");
}

// The parameters both cached requests share after their own `time`, `macode` and package key.
void AddCachedRequestTail(Params& params, const std::string& code) {
    const std::string version = engine::Application::version();
    params.Add("code", code)
        .Add("ver", version)
        .Add("pid", Network::kPid)
        .Add("pkgver", version)
        .Add("updtime", std::to_string(Network::GetCacheTime(code)));
}

}  // namespace

void Network::GetExcel(const std::string& code, Callback callback) {
    callback = OrIgnore(std::move(callback));
    Params params;
    params.Add("time", "0").Add("macode", userdata.username).Add("apkname", engine::Application::identifier());
    AddCachedRequestTail(params, code);
    const std::string url = Config::gameexcelurl() + Form_to_Http(params);
    Post(url, 0, kSheetRetries, std::nullopt, code, [callback = std::move(callback)](bool ok, const Reply& reply) {
        // Neither a good reply nor a cached one is a failure, not a success without data.
        if (Answered(ok, reply, callback)) {
            callback(true, reply);
        }
    });
}

void Network::GetLevelData(const std::string& code, int cacheTime, Callback callback) {
    callback = OrIgnore(std::move(callback));
    if (lastGetLevelCacheTime >= 1) {
        const std::int64_t c = lastGetLevelCacheTime;
        const std::int64_t l = lastGetLevelTime;
        const std::int64_t now = levelDataClock ? levelDataClock() : GetCurTime();
        const std::int64_t d = std::llabs(std::llabs(c - l) - std::llabs(c - now));
        if (d < cacheTime) {
            if (auto cached = GetCacheData(code)) {
                callback(true, cached);
                return;
            }
        } else {
            lastGetLevelTime = 0;
            lastGetLevelCacheTime = 0;
        }
    }
    Params params;
    params.Add("time", "0").Add("macode", userdata.username).Add("app", engine::Application::identifier());
    AddCachedRequestTail(params, code);
    const std::string url = Config::gamelevelurl() + Form_to_Http(params);
    Post(url, 0, kSheetRetries, std::nullopt, code,
         [this, code, callback = std::move(callback)](bool ok, const Reply& reply) {
             if (!Answered(ok, reply, callback)) {
                 return;
             }
             Json answer = *reply;
             const auto replyCode = engine::Json::FindInt(answer, "code");
             if (replyCode == -1) {
                 answer["msg"] = "没有数据";
             } else if (replyCode == 1) {
                 lastGetLevelCacheTime = GetCacheTime(code);
                 lastGetLevelTime = levelDataClock ? levelDataClock() : GetCurTime();
             }
             callback(true, answer);
         });
}

void Network::GetLevelConfig(const std::string& mode, std::int64_t startNum, std::int64_t limit,
                             Callback callback) {
    callback = OrIgnore(std::move(callback));
    auto stored = dicLevelData.find(mode);
    if (stored == dicLevelData.end()) {
        if (auto cached = GetCacheData(LevelStoreKey(mode))) {
            stored = dicLevelData.emplace(mode, std::move(*cached)).first;
        }
    }
    std::int64_t lastend = kNoLastEnd;
    std::int64_t updtime = kNoUpdTime;
    std::int64_t laststart = kNoLastStart;
    // A store with an empty list counts as none for this call (and stays as it is).
    Json* records = stored == dicLevelData.end() ? nullptr : RecordsOf(stored->second);
    const bool hadStore = records != nullptr;
    if (records != nullptr) {
        // Pruned in place from the back: the store in memory loses what lies outside the
        // window; its cache file keeps the older content until the next merge writes it.
        for (std::size_t i = records->size(); i-- > 0;) {
            const Json& record = (*records)[i];
            const auto num = LevelNum(record);
            if (num && startNum - 2 <= *num && *num < startNum + limit) {
                updtime = std::max(updtime, engine::Json::GetInt64(record, "updtime", kNoUpdTime));
                lastend = std::max(lastend, *num);
                laststart = std::min(laststart, *num);
            } else if (records->size() >= 2) {
                records->erase(records->begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("scode", userdata.scode)
        .Add("userid", userdata.uid)
        .Add("pkg", engine::Application::identifier())
        .Add("mode", mode)
        .Add("start", std::to_string(startNum))
        .Add("limit", std::to_string(limit))
        .Add("lastend", std::to_string(lastend))
        .Add("laststart", std::to_string(laststart))
        .Add("updtime", std::to_string(updtime))
        .Add("pkgver", engine::Application::version())
        .Add("pid", kPid);
    const std::string url = Config::getlevel() + Form_to_Http(params);
    Post(url, time, kLevelRetries, std::nullopt,
         [this, mode, hadStore, callback = std::move(callback)](bool ok, const Reply& reply) {
             if (!Answered(ok, reply, callback)) {
                 return;
             }
             // The store as it is now: a call for the same mode may have merged into it meanwhile.
             auto store = dicLevelData.find(mode);
             const bool haveStore = hadStore && store != dicLevelData.end();
             const auto code = engine::Json::FindInt(*reply, "code");
             if (code == -1) {
                 if (haveStore) {
                     callback(true, store->second);
                     return;
                 }
                 Json answer = *reply;
                 answer["info"] = "无数据";
                 callback(true, answer);
                 return;
             }
             if (code != 1) {
                 callback(false, error_msg(ErrorCode::Unknown));
                 return;
             }
             Json* records = haveStore ? RecordsOf(store->second) : nullptr;
             if (records == nullptr) {
                 Json& slot = dicLevelData[mode];
                 slot = *reply;
                 store = dicLevelData.find(mode);
             } else if (const auto incoming = reply->find("list");
                        incoming != reply->end() && incoming->is_array()) {
                 // Merged by levelnum: a known level is replaced where it stands, a new one goes
                 // to the end. The list is never sorted.
                 for (const Json& record : *incoming) {
                     const auto num = LevelNum(record);
                     auto same = num ? std::find_if(records->begin(), records->end(),
                                                    [&](const Json& r) { return LevelNum(r) == num; })
                                     : records->end();
                     if (same != records->end()) {
                         *same = record;
                     } else {
                         records->push_back(record);
                     }
                 }
             }
             SaveCache(LevelStoreKey(mode), store->second);
             callback(true, store->second);
         });
}

void Network::GetLevelConfig(Callback callback) {
    callback = OrIgnore(std::move(callback));
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time));
    const std::string url = Config::getlevelconfig() + Form_to_Http(params);
    Post(url, time, kLevelConfigRetries, std::nullopt, [callback = std::move(callback)](bool ok, const Reply& reply) {
        if (!Answered(ok, reply, callback)) {
            return;
        }
        if (engine::Json::FindInt(*reply, "code") == 1) {
            callback(true, reply);
        } else {
            callback(false, error_msg(ErrorCode::Unknown));
        }
    });
}

std::optional<Json> Network::GetLevelByNum(const std::string& mode, std::int64_t num) const {
    const auto stored = dicLevelData.find(mode);
    if (stored == dicLevelData.end() || !stored->second.is_object()) {
        return std::nullopt;
    }
    const auto records = stored->second.find("list");
    if (records == stored->second.end() || !records->is_array()) {
        return std::nullopt;
    }
    for (const Json& record : *records) {
        if (LevelNum(record) == num) {
            return record;
        }
    }
    return std::nullopt;
}

void Network::SaveLevel(const std::string& levelid, const std::string& leveldata,
                        const std::optional<Fields>& otherData, Callback callback) {
    callback = OrIgnore(std::move(callback));
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("id", levelid)
        .Add("pkg", engine::Application::identifier())
        .Add("pkgver", engine::Application::version())
        .Add("pid", kPid);
    if (otherData) {
        for (const auto& [key, value] : *otherData) {
            if (params.Contains(key)) {
                engine::Log::Error("level save refused: an extra field repeats " + key);
                AnswerLater(std::move(callback), false, error_msg(ErrorCode::Fail));
                return;
            }
            params.Add(key, value);
        }
    }
    // The level travels in the body alone: neither signed nor in the address.
    const std::string url = Config::savelevel() + Form_to_Http(params);
    Post(url, time, kLevelRetries, Form{{"ldata", leveldata}},
         [callback = std::move(callback)](bool ok, const Reply& reply) {
             if (!Answered(ok, reply, callback)) {
                 return;
             }
             Json answer = *reply;
             if (engine::Json::FindInt(answer, "code") == -1) {
                 answer["msg"] = "更新失败";
             }
             callback(true, answer);
         });
}

void Network::LoadLevel(const std::string& levelid, Callback callback) {
    callback = OrIgnore(std::move(callback));
    const std::int64_t time = RequestTime();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("id", levelid)
        .Add("pkg", engine::Application::identifier())
        .Add("pkgver", engine::Application::version())
        .Add("pid", kPid);
    const std::string url = Config::loadlevel() + Form_to_Http(params);
    Post(url, time, kLevelRetries, std::nullopt, [callback = std::move(callback)](bool ok, const Reply& reply) {
        // A reply that failed its check is a failure, not a success without data.
        if (Answered(ok, reply, callback)) {
            callback(true, reply);
        }
    });
}

void Network::CheckVersion(int level, VersionCallback callback) {
    callback = OrIgnore(std::move(callback));
    const std::int64_t time = RequestTime();
    const std::string version = engine::Application::version();
    Params params;
    params.Add("time", std::to_string(time))
        .Add("pid", kPid)
        .Add("sdk", kSdk)
        .Add("ver", version)
        .Add("pname", engine::Application::identifier())
        .Add("pkgver", version)
        .Add("level", std::to_string(level));
    const std::string url = Config::getversion() + Form_to_Http(params);
    Post(url, time, kSheetRetries, std::nullopt, [this, callback = std::move(callback)](bool ok, const Reply& reply) {
        if (!ok || !reply) {
            callback(false, -1);
            return;
        }
        const auto list = reply->find("list");
        if (list == reply->end() || !list->is_array()) {
            callback(true, 0);
            return;
        }
        verlist = *list;
        callback(true, list->empty() ? 0 : 1);
    });
}

}  // namespace VerumoFW
