#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "net/chain/RequestChain.h"
#include "net/protocol/Json.h"
#include "net/protocol/Params.h"

namespace VerumoFW {

class QovFW;

// The one client of the game servers. Requests are signed queries (Protocol), sent through the
// retrying chain of Post as timed routines on the persistent host object "QovFW", and answered
// through callbacks on the game thread. Use from the game thread only.
class Network {
public:
    // A verified reply, or nothing.
    using Reply = RequestChain::Reply;
    using Callback = RequestChain::Callback;
    using RawCallback = RequestChain::RawCallback;
    using ProgressCallback = RequestChain::ProgressCallback;
    // Fields of a POST body.
    using Form = RequestChain::Form;

    // The session on the game servers.
    struct UserData {
        std::string sid;
        std::string scode;
        std::string username;
        std::string pwd;
        std::string kf;
        std::string country;
        std::string continent;
        std::string serip;
        std::string paramsip;
        std::string nickname;
        std::string uid;
        std::string secret;
        std::string savepwd;
        std::int32_t savever = 0;
        std::int32_t icon = 0;
        std::int32_t iconk = 0;
        std::string channel;
    };

    // The answer of the app-start report.
    struct GameInitState {
        bool options1 = false;
        bool needUpdate = false;
        std::string storeid;
        std::int32_t updatelevel = 0;
    };

    // Common parameter values.
    static constexpr const char* kPid = "11";  // the platform code the servers know the game by
    static constexpr const char* kSdk = "2";
    static constexpr const char* kGameCode = "quillmarsh";
    static constexpr const char* kSub = "123";

    // The client, made on first use.
    static Network& instance();

    // The host that runs every routine of the client; made (and kept across scene loads) when
    // there is none.
    static QovFW* GetQovFW();
    static QovFW* FW() { return GetQovFW(); }
    // Start-up hook, to run once after the first scene has loaded: makes the host (which hooks
    // the engine log for the error-log upload) and sends the app-start report.
    static void onAfterSceneLoad();

    // The settings' time-out in seconds.
    static int Timeout();

    // --- Protocol (no session state) ---
    static std::string md5(std::string_view text);
    static void DictionarySort(Params& params);
    static std::string Form_to_Http(Params& params, const std::vector<std::string>* filter = nullptr);
    static std::int64_t GetCurTime();
    // GetCurTime plus the settings' time offset: the `time` of a request.
    static std::int64_t RequestTime();
    static Reply Http_to_JsonObject(std::string_view text, std::int64_t time, bool needUrlDecode);
    static bool SaveCache(std::string_view key, const Json& object);
    static bool SaveCache(std::string_view key, std::string_view text, bool needEncode);
    static Reply GetCacheData(std::string_view key);
    static std::int32_t GetCacheTime(std::string_view key);
    static Json error_msg(int code, std::string_view msg = {});
    // The path of a file in the persistent data folder, or nothing for a name (from a server,
    // say) that would leave that folder.
    static std::optional<std::string> DataFilePath(std::string_view name);

    // --- Request chain ---
    // Sends up to retry + 1 times while the exchange fails; calls back exactly once.
    void Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
              Callback callback);
    void Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
              std::optional<std::string> cacheKey, Callback callback);
    // One attempt, checked against the request time.
    void Post(const std::string& url, std::int64_t time, std::optional<Form> form, Callback callback);
    // One attempt of a cached request (time 0, URL-decoded; replies with code 1 are cached).
    void Post(const std::string& url, std::optional<Form> form, const std::string& cacheKey,
              Callback callback);
    // One plain POST: no signing, no check, no retry.
    void Post(const std::string& url, std::optional<Form> form, RawCallback callback);
    static engine::Routine CorPost(std::string url, std::optional<Form> form, RawCallback callback);

    // Resumable download into `path`: reports (present, total) every frame once bytes arrive,
    // and last when the file is complete. A paused or broken download continues from the bytes
    // on disk when called again.
    void DownloadFile(const std::string& url, const std::string& path, ProgressCallback callback);
    static engine::Routine CorDownloadFile(std::string url, std::string path, ProgressCallback callback);

    // --- Framework reports ---
    // Uploads one log text to the log endpoint; the answer is ignored.
    void SendErrorLog(const std::string& log);
    // Sends the app-start report; the answer fills gameInitState and the update hints.
    void GameInit();
    // The installed package's path, or "" when the platform cannot tell.
    static std::string GetApkInfo();
    // The device locale's country code, or "" when the platform cannot tell.
    static std::string GetLocale();

    // Reads an app-start answer (also used by GameInit's callback).
    void OnGameInitAnswer(bool ok, const Reply& reply);

    bool Pause = false;
    std::string token;
    UserData userdata;
    Json server_list;  // null until the server list arrives
    std::int64_t cursertime = 0;
    std::int64_t day_end = 0;
    std::int64_t day_end_last = 0;
    std::int64_t week_end = 0;
    std::int64_t week_end_last = 0;
    std::int64_t month_end = 0;
    std::map<std::string, Json> dicLevelData;
    Json verlist = Json::array();
    bool needUpdate = false;
    std::string storeid;
    std::int32_t updatelevel = 0;
    std::optional<GameInitState> gameInitState;
    std::function<void(const GameInitState&)> gameInitCallback;
    std::int64_t lastGetLevelTime = 0;
    std::int64_t lastGetLevelCacheTime = 0;

private:
    Network() = default;
    // The request chain with this client's salt, time-out, host and download pause.
    static RequestChain& Chain();

    static engine::Ref<QovFW> _qovfw;
};

}  // namespace VerumoFW
