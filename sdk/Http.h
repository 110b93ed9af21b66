#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "net/chain/RequestChain.h"
#include "net/protocol/Json.h"
#include "net/protocol/Params.h"

namespace VerumoSDK {

class QovSDK;

// The SDK's own client for the SDK server. It speaks the game servers' signed query protocol and
// runs the same request chain as VerumoFW::Network, but with the SDK's salt and base address
// (Config, from VerumoSettings), the settings' time-out, the host object "QovSDK", a pause of
// requests before they send (IsPauseRequest), no log line for a reply or cache file that fails
// its check, and the live reply in place of an empty cache. Game thread only.
class Http {
public:
    using Json = VerumoFW::Json;
    using Params = VerumoFW::Params;
    using Reply = VerumoFW::RequestChain::Reply;
    using Callback = VerumoFW::RequestChain::Callback;
    using RawCallback = VerumoFW::RequestChain::RawCallback;
    using ProgressCallback = VerumoFW::RequestChain::ProgressCallback;
    using Form = VerumoFW::RequestChain::Form;

    // The certificate check of every request: transfers always run the platform's standard
    // validation (HttpRequest cannot turn it off), so by the time this is asked the certificate
    // has passed it.
    struct WebRequestCert {
        static bool ValidateCertificate(const std::vector<std::uint8_t>& certificate);
    };

    // The client, made on first use.
    static Http& instance();

    // The host that runs every routine of the client: made (and kept across scene loads) when
    // there is none; an existing host is returned as it is, also when disabled.
    static QovSDK* GetQovSDK();
    // Start-up hook, to run once after the first scene has loaded: makes the host.
    static void onAfterSceneLoad();
    // A host component that belongs to no scene object; nothing uses it.
    static std::unique_ptr<QovSDK> FW();

    // The settings' time-out in seconds (网络模块默认超时秒数), read afresh at every call.
    static int Timeout();

    // --- Protocol (with the SDK's salt) ---
    static std::string md5(std::string_view text);
    static void DictionarySort(Params& params);
    std::string Form_to_Http(Params& params, const std::vector<std::string>* filter = nullptr);
    // The device clock as VerumoFW::Network::GetCurTime counts it; the endpoints use
    // VerumoApp::GetCurTime, which is the same.
    static std::int64_t GetCurTime();
    // VerumoApp::GetCurTime plus the protocol's time offset: the `time` of an SDK request.
    static std::int64_t RequestTime();
    static Reply Http_to_JsonObject(std::string_view text, std::int64_t time, bool needUrlDecode);
    static bool SaveCache(std::string_view key, const Json& object);
    static bool SaveCache(std::string_view key, std::string_view text, bool needEncode);
    // A cache file that fails its check reads as nothing, without a log line.
    static Reply GetCacheData(std::string_view key);
    static std::int32_t GetCacheTime(std::string_view key);
    // Deletes the cache file of `key` when there is one; every failure is ignored.
    static void ClearCache(std::string_view key);
    static Json error_msg(int code, std::string_view msg = {});

    // --- Request chain ---
    void Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
              Callback callback);
    void Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
              std::optional<std::string> cacheKey, Callback callback);
    void Post(const std::string& url, std::int64_t time, std::optional<Form> form, Callback callback);
    void Post(const std::string& url, std::optional<Form> form, const std::string& cacheKey, Callback callback);
    void Post(const std::string& url, std::optional<Form> form, RawCallback callback);
    static engine::Routine CorPost(std::string url, std::optional<Form> form, RawCallback callback);
    void DownloadFile(const std::string& url, const std::string& path, ProgressCallback callback);
    static engine::Routine CorDownloadFile(std::string url, std::string path, ProgressCallback callback);

    // While true, a running download stops at its next frame.
    bool Pause = false;
    // While true, a request routine that starts waits before it sends.
    bool IsPauseRequest = false;

private:
    Http() = default;
    static VerumoFW::RequestChain& Chain();

    static engine::Ref<QovSDK> _qovsdk;
};

}  // namespace VerumoSDK
