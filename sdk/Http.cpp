/*
 * Sets up one request chain with the SDK's salt, time-out, host and pause flags, and forwards
 * nearly all protocol, cache and transfer calls to it. The chain is built on first use and shared
 * by the static and the member functions. Its routines run on the QovSDK host, which is made again
 * when it is gone. The time-out and the deletion of cache files are worked out here.
 */
#include "sdk/Http.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "net/protocol/DataFolder.h"
#include "net/protocol/Protocol.h"
#include "net/protocol/QovFWSettings.h"
#include "sdk/Config.h"
#include "sdk/QovSDK.h"
#include "sdk/VerumoApp.h"
#include "sdk/VerumoSettings.h"

namespace VerumoSDK {
namespace {

// The salt, with one error each time it is found empty after it was set or at the first use
// (requests are then signed without it, which no deployed server accepts). The salt itself is
// never logged.
std::string Salt() {
    std::string key = Config::Key();
    static bool reported = false;
    if (key.empty() && !reported) {
        engine::Log::Error(
            "SDK server client: the signing salt (VerumoSettings andAdjustToken) is empty; requests are "
            "signed without it");
    }
    // Remembers the state of this call, so the error comes once per change to empty: empty, empty,
    // set, empty gives two errors.
    reported = key.empty();
    return key;
}

}  // namespace

engine::Ref<QovSDK> Http::_qovsdk;

bool Http::WebRequestCert::ValidateCertificate(const std::vector<std::uint8_t>&) {
    return true;
}

Http& Http::instance() {
    // Never deleted, so the pointers to its pause flags that the chain holds stay valid until the
    // process ends.
    static Http* http = new Http();  // lives until the process ends
    return *http;
}

VerumoFW::RequestChain& Http::Chain() {
    // Salt, time-out and host go in as functions and the pause flags as pointers, not as values,
    // so the chain can see later changes without being rebuilt.
    static VerumoFW::RequestChain* chain = [] {
        VerumoFW::RequestChain::Profile profile;
        profile.salt = &Salt;
        profile.timeout = &Timeout;
        profile.host = []() -> engine::Component* { return GetQovSDK(); };
        profile.pauseDownloads = &instance().Pause;
        profile.pauseRequests = &instance().IsPauseRequest;
        profile.logFailedCheck = false;
        profile.logFailedCacheRead = false;
        profile.liveReplyWithoutCache = true;
        return new VerumoFW::RequestChain(std::move(profile));
    }();
    return *chain;
}

QovSDK* Http::GetQovSDK() {
    // The Ref yields null once the host has been destroyed, and a new host is then made below.
    if (QovSDK* host = _qovsdk.get()) {
        return host;
    }
    engine::GameObject* object = engine::GameObject::Create("QovSDK");
    QovSDK* host = object->AddComponent<QovSDK>();
    // Without this a scene change would destroy the host together with the routines running on it.
    engine::Object::DontDestroyOnLoad(object);
    _qovsdk = engine::Ref<QovSDK>(host);
    return host;
}

void Http::onAfterSceneLoad() {
    GetQovSDK();
}

std::unique_ptr<QovSDK> Http::FW() {
    return std::make_unique<QovSDK>();
}

int Http::Timeout() {
    using Range = VerumoFW::QovFWSettings;
    // The HTTP client reads 0 as "no limit at all": a value outside the range of the
    // framework's time-out gives way to the default, with one error while it stays.
    const int seconds = VerumoSettings::Instance().网络模块默认超时秒数;
    // The last bad value that was logged. With the range 1 to 120, the readings 0, 0, 500, 30, 0
    // log an error for the first 0, for 500 and for the last 0, because 30 clears the memory.
    static std::optional<int> reported;
    if (seconds >= Range::kMinTimeoutSeconds && seconds <= Range::kMaxTimeoutSeconds) {
        reported.reset();
        return seconds;
    }
    // Taken from a freshly constructed settings object, so it is the default written in the code
    // and not the asset's value.
    static const int fallback = VerumoSettings().网络模块默认超时秒数;
    // An empty optional differs from every number, so the first bad value is reported too.
    if (reported != seconds) {
        reported = seconds;
        engine::Log::Error("SDK server client: VerumoSettings 网络模块默认超时秒数 is " + std::to_string(seconds) +
                           "; it must be " + std::to_string(Range::kMinTimeoutSeconds) + " to " +
                           std::to_string(Range::kMaxTimeoutSeconds) + " seconds, " +
                           std::to_string(fallback) + " are used");
    }
    return fallback;
}

std::string Http::md5(std::string_view text) {
    return VerumoFW::Protocol::Md5(text);
}

void Http::DictionarySort(Params& params) {
    params.Sort();
}

std::string Http::Form_to_Http(Params& params, const std::vector<std::string>* filter) {
    return Chain().SignedQuery(params, filter);
}

std::int64_t Http::GetCurTime() {
    return VerumoFW::Protocol::CurTime();
}

std::int64_t Http::RequestTime() {
    // The offset comes from the framework's settings, not from VerumoSettings, so both clients
    // share it. A clock of 1000 and an offset of 30 give 1030.
    return VerumoApp::GetCurTime() + VerumoFW::QovFWSettings::Instance().TimeOffset;
}

Http::Reply Http::Http_to_JsonObject(std::string_view text, std::int64_t time, bool needUrlDecode) {
    // `time` must be the value the text was signed with; for the text of a cache file that is 0.
    return Chain().CheckReply(text, time, needUrlDecode);
}

bool Http::SaveCache(std::string_view key, const Json& object) {
    return Chain().SaveCache(key, object);
}

bool Http::SaveCache(std::string_view key, std::string_view text, bool needEncode) {
    return Chain().SaveCache(key, text, needEncode);
}

Http::Reply Http::GetCacheData(std::string_view key) {
    return Chain().GetCacheData(key);
}

std::int32_t Http::GetCacheTime(std::string_view key) {
    return Chain().GetCacheTime(key);
}

void Http::ClearCache(std::string_view key) {
    // A key that would leave the data folder gives no path, so nothing outside it can be deleted.
    const auto path = VerumoFW::DataFolder::Join(engine::Application::persistentDataPath(), key);
    if (!path) {
        return;
    }
    std::error_code ignored;
    // Only a regular file is removed, so a directory of that name stays. The error_code overloads
    // report a failure through `ignored` instead of throwing.
    if (std::filesystem::is_regular_file(*path, ignored)) {
        std::filesystem::remove(*path, ignored);
    }
}

Http::Json Http::error_msg(int code, std::string_view) {
    // The object depends on `code` alone; the text argument is not used.
    return VerumoFW::Protocol::ErrorObject(code);
}

void Http::Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
                Callback callback) {
    // Passes no cache key; otherwise this is the same chain call as in the next overload.
    Chain().Post(url, time, retry, std::move(form), std::nullopt, std::move(callback));
}

void Http::Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
                std::optional<std::string> cacheKey, Callback callback) {
    Chain().Post(url, time, retry, std::move(form), std::move(cacheKey), std::move(callback));
}

void Http::Post(const std::string& url, std::int64_t time, std::optional<Form> form, Callback callback) {
    // Takes no retry count, unlike the two overloads above.
    Chain().PostOnce(url, time, std::move(form), std::move(callback));
}

void Http::Post(const std::string& url, std::optional<Form> form, const std::string& cacheKey,
                Callback callback) {
    // Here the cache key is required and the caller gives no time, whereas the overload with a
    // retry count takes an optional key.
    Chain().PostCached(url, std::move(form), cacheKey, std::move(callback));
}

void Http::Post(const std::string& url, std::optional<Form> form, RawCallback callback) {
    Chain().PostRaw(url, std::move(form), std::move(callback));
}

engine::Routine Http::CorPost(std::string url, std::optional<Form> form, RawCallback callback) {
    // The caller gets the routine itself and can wait for it, while Post gives back nothing to
    // wait on.
    return Chain().CorPost(std::move(url), std::move(form), std::move(callback));
}

void Http::DownloadFile(const std::string& url, const std::string& path, ProgressCallback callback) {
    Chain().DownloadFile(url, path, std::move(callback));
}

engine::Routine Http::CorDownloadFile(std::string url, std::string path, ProgressCallback callback) {
    // Like CorPost, returns the routine; DownloadFile is the form without one.
    return Chain().CorDownloadFile(std::move(url), std::move(path), std::move(callback));
}

}  // namespace VerumoSDK
