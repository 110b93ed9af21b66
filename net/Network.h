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
#include "net/ActionLog.h"
#include "net/CloudBlob.h"
#include "net/PMType.h"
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
    using FileErrorCallback = RequestChain::FileErrorCallback;
    // Fields of a POST body.
    using Form = RequestChain::Form;
    // Extra fields of a cloud save.
    using Fields = std::map<std::string, std::string>;
    template <class T>
    using LoadCallback = std::function<void(bool ok, const Reply& reply, const std::optional<T>& record)>;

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
    // Set (true) in the error object of a load whose cloud save cannot be read.
    static constexpr const char* kDamaged = "damaged";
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
    // and last when the file is complete; present never passes total. A paused or broken
    // download continues from the bytes on disk when called again; a file longer than the total,
    // or a server answer that does not continue at those bytes, starts the file over. A call for
    // a file that another download is writing ends at once without a report (logged). When the
    // file cannot be created, opened or written, `onFileError` is called and nothing more comes.
    void DownloadFile(const std::string& url, const std::string& path, ProgressCallback callback,
                      FileErrorCallback onFileError = {});
    static engine::Routine CorDownloadFile(std::string url, std::string path, ProgressCallback callback,
                                           FileErrorCallback onFileError = {});

    // --- Account and game-server login ---
    // Every operation below answers exactly once, never inside the call: a call refused before
    // sending answers (false, Empty) in the next frame; a reply without a key the operation
    // stores, or an unverified reply, gives (false, Fail); a code the server is not known to
    // send gives (false, Unknown).
    //
    // Account login on the member server: (true, reply) for every code, -1 (no such account)
    // included. A code other than -1 stores the token and the session keys of the reply.
    void Login(const std::string& uname, const std::string& pwd, Callback callback);
    // Creates the account: (true, reply) for every code; -2: it exists, -1: bad data.
    void Register(const std::string& uname, const std::string& pwd, Callback callback);
    // Fills server_list with the member server's list of game servers.
    void GetServerList(Callback callback);
    // Logs in on the game server of code `scode` ("" : userdata.scode). The code must be 1 to 16
    // lower-case letters or digits and the listed server's address letters, digits and ". : -";
    // otherwise (false, Fail) with nothing sent. cur_serverurl changes only on success.
    void Login_Server(const std::string& scode, Callback callback);

    // --- Server time ---
    // The server clock and the ends of the day, week and month; the reply handed on carries
    // isDayReset, isWeekReset (and isMonthReset when the month end came) against the last call.
    void GetServerTime(Callback callback);

    // --- Cloud save ---
    // Uploads `record` as the account's cloud save on the chosen server: (true, reply) only for
    // code 1; code -2 (the account is in use elsewhere, or the save is stale) is Resubmit, with
    // the server's `ver` kept in the error object, except a -2 to a resend (the first send
    // failed on the way) whose `ver` is the version just sent: the first send arrived, the
    // server holds this very save, so (true, reply). Other codes Fail. Before any server login:
    // (false, Empty) with nothing sent and savever unchanged. An extra field that repeats a key
    // of the save is refused the same way, with Fail.
    template <class T>
    void SaveData(const T& record, Callback callback, const std::optional<Fields>& extra = std::nullopt) {
        auto blob = CloudBlob::PackRecord(record);
        SaveBlob(blob.ok() ? std::optional<std::string>(std::move(blob).value()) : std::nullopt,
                 std::move(callback), extra);
    }
    // Fetches the account's cloud save: (true, reply, record); (true, nothing, nothing) when the
    // account has none yet; code -2 is Resubmit. A damaged blob gives (false, Fail, nothing) with
    // kDamaged true in the error object, and takes the server's save version and password, so
    // that the next save replaces the damaged one. Before any server login: (false, Empty) with
    // nothing sent.
    template <class T>
    void LoadData(LoadCallback<T> callback) {
        auto record = std::make_shared<std::optional<T>>();
        LoadBlob(
            [record](std::string_view blob) {
                *record = CloudBlob::UnpackRecord<T>(blob);
                return record->has_value();
            },
            [record, callback = std::move(callback)](bool ok, const Reply& reply) {
                if (callback) {
                    callback(ok, reply, ok && reply ? *record : std::nullopt);
                }
            });
    }

    // --- Configuration sheets, level data and updates ---
    // These go to the framework's fixed addresses and need no server login. Retries: 99 for
    // sheets, level data and the version list, 13 for the level configuration, 5 for the rest.
    // Each may be called with an empty callback: the work is done and the answer dropped.
    //
    // One downloadable bundle and its version.
    struct UpdateList {
        std::int32_t ver = 0;
        std::string abname;
    };
    // A progress report of DownloadUpdate: entry `index` (from 1) of `FileCount`; `Total` 0 means
    // the whole list is done.
    struct DownloadData {
        std::int32_t index = 0;
        std::int32_t FileCount = 0;
        std::string ABName;
        std::int64_t Downloaded = 0;
        std::int64_t Total = 0;
    };
    using VersionCallback = std::function<void(bool ok, int found)>;
    using UpdateCallback = std::function<void(bool ok, const std::optional<std::vector<UpdateList>>& list)>;
    using DownloadCallback = std::function<void(const DownloadData& data)>;

    // The sheet `code`, cached under its code: (true, fresh or cached reply); (false, NoNetwork)
    // after the retries; (false, Fail) when neither a good reply nor a cache is there.
    void GetExcel(const std::string& code, Callback callback);
    // Levels startNum .. startNum + limit - 1 of `mode`, merged by `levelnum` into the mode's store
    // (dicLevelData and the cache file mode + "levelDataV1"); records of the store outside the
    // window are dropped first, never the last one. (true, store) for code 1 and -1 (nothing
    // new; the reply itself without a store); a code the server is not known to send gives
    // (false, Unknown).
    void GetLevelConfig(const std::string& mode, std::int64_t startNum, std::int64_t limit, Callback callback);
    // The windowed level configuration: (true, reply) for code 1, else (false, Unknown).
    void GetLevelConfig(Callback callback);
    // The first record of the mode's store in memory with this `levelnum`, or nothing.
    std::optional<Json> GetLevelByNum(const std::string& mode, std::int64_t num) const;
    // The level-data set `code` from the SDK server, cached under its code. Within `cacheTime`
    // seconds after a good answer the cache file answers inside the call and nothing is sent.
    void GetLevelData(const std::string& code, int cacheTime, Callback callback);
    // Saves the player's level `levelid`; `leveldata` travels in the body only. An entry of
    // `otherData` that repeats a key of the request is refused with (false, Fail), nothing sent.
    void SaveLevel(const std::string& levelid, const std::string& leveldata,
                   const std::optional<Fields>& otherData, Callback callback);
    // The saved level `levelid`: (true, reply) for every code; (false, Fail) without a good reply.
    void LoadLevel(const std::string& levelid, Callback callback);
    // Fills verlist: (true, 1) when the server lists a version, (true, 0) when not, (false, -1).
    void CheckVersion(int level, VersionCallback callback);
    // The bundles listed under `data` of the sheet `code`. An element whose `abname` is not a
    // plain file name is left out with a logged error; a malformed list gives (false, nothing).
    void CheckUpdate(const std::string& code, UpdateCallback callback);
    // Downloads every listed bundle missing from the data folder, from entry `index` on, each
    // into abname + ".temp" and then under its name; present files are kept whatever their
    // version. A paused or broken run resumes its ".temp" file when called again. A bundle whose
    // file cannot be named, opened, written or moved is logged and left for a later run, and
    // the run goes on to the next. With nothing left to fetch, the final report (Total 0) comes
    // inside the call.
    void DownloadUpdate(std::vector<UpdateList> list, DownloadCallback callback, int index = 0);
    // The device clock of GetLevelData's throttle (GetCurTime when empty); tests set their own.
    std::function<std::int64_t()> levelDataClock;

    // Calls `callback` (ok, reply) in the next frame, on the host.
    static void AnswerLater(Callback callback, bool ok, Reply reply);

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

    // --- Leaderboards and matches (on the chosen game server; no local login check) ---
    // Each answers (true, reply) for code 1 and (false, Fail) for code -1 or an unverified reply;
    // a failed exchange is NoNetwork and any other code Unknown. The rows are the server's.
    //
    // Uploads a score for the period ending at `endtime` (server seconds); logs the address
    // with its values masked.
    void UploadPM(std::int32_t pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                  const std::string& ext2, Callback callback);
    void UploadPM(std::int32_t pmtype, std::int64_t ceng, std::int64_t endtime, const std::string& ext1,
                  Callback callback);
    void UploadPM(std::int32_t pmtype, std::int64_t ceng, std::int64_t endtime, Callback callback);
    // The current board of a country (continent ""), a continent (country "") or the world
    // (both ""), `count` rows from position `start`.
    void GetPM(std::int32_t pmtype, const std::string& country, const std::string& continent, Callback callback,
               bool needsum = false, std::int32_t count = 100, std::int32_t start = 0);
    // The board of the period that ended at `endtime`.
    void GetPMHist(std::int32_t pmtype, std::int64_t endtime, const std::string& country,
                   const std::string& continent, Callback callback, std::int32_t count = 100,
                   std::int32_t start = 0);
    // Opponents near the score `ceng`.
    void GetMatch(std::int32_t pmtype, std::int32_t ceng, const std::string& country, const std::string& continent,
                  Callback callback, std::int32_t count = 10);

    // --- Mail, notices, events and gift codes ---
    // The player's mail after `lastid`, texts in `language` ("" : the server's choice): (true,
    // reply) for every code; an unverified reply is Fail, a failed exchange NoNetwork.
    void GetMail(std::int64_t lastid, const std::string& language, Callback callback);
    void GetMail(std::int64_t lastid, Callback callback);
    // The notices for everybody, answered like GetMail.
    void GetNotice(std::int64_t lastid, const std::string& language, Callback callback);
    void GetNotice(std::int64_t lastid, Callback callback);
    // The current events: (true, reply) for every code; code -1 (nothing new) gains an `info`
    // text. An unverified reply is Fail.
    void GetHuodong(std::int64_t last, Callback callback);
    // Redeems a gift code: (true, reply) for code 1 when the reply echoes this call's `cid` (the
    // device clock in seconds, without the time offset), else Fail; -2 (used) is Ban, -4
    // (unknown) NotExist, other codes Unknown.
    void LibaoCard(const std::string& card_code, Callback callback);

    // --- Nickname, feedback, log upload, orders and store links ---
    // A purchase order as the order server takes it.
    struct Order {
        std::string sdk = "2";
        std::string scode = "scode";
        std::string username = "username";
        std::int64_t setup = 0;
        std::string channel = "channel";
        std::string version = "1.0.0";
        std::string order = "订单号";
        std::string openid;
        std::string libaoid = "0";
        std::string proid;

        // The ten values in declared order joined by "||".
        std::string ToString() const;
    };

    // Sets the player's nickname on the chosen game server: code 1 stores it in
    // userdata.nickname and answers (true, reply); -1 (taken) is Exists, -2 NotExist, an
    // unverified reply Fail, other codes Unknown; a failed exchange answers as the chain did.
    void SetNickname(const std::string& nickname, Callback callback);
    // Sends a feedback message: (true, reply) for code 1, else Fail; a failed exchange NoNetwork.
    void Feedback(const std::string& adid, const std::string& msg, const std::string& mail, Callback callback);
    void Feedback(const std::string& adid, const std::string& msg, Callback callback);
    // Uploads action-log records (in the body, not signed), answered like Feedback. Without a
    // player id: (false, nothing) at once, nothing sent.
    void UploadLog(const std::vector<ActionLog>& listLog, Callback callback);
    // Registers a purchase order: code 1 (true, reply), -1 (already there) Resubmit, an
    // unverified reply Fail, other codes Unknown.
    void NewPayOrder(const Order& order, Callback callback);
    // Opens this app's store page.
    void JumpToAppStore();
    // Opens the store page the app-start answer named (storeid); nothing when there is none, or
    // when it is not a package name (logged).
    void JumpToUpdate();
    // Opens the store page of `appPkg` in the store app `marketPkg` through the platform; when
    // that fails, hands the "market://" address to Application::OpenURL. Nothing in the editor.
    void RateToOther(const std::string& appPkg, const std::string& marketPkg);
    // Calls `callback` with the app-start answer now when it came, else when it comes; a later
    // call replaces a callback still waiting.
    void GetGameInitState(std::function<void(const GameInitState&)> callback);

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
    // The cloud save with its blob already built (nothing when the record could not be packed).
    void SaveBlob(std::optional<std::string> blob, Callback callback, const std::optional<Fields>& extra);
    // The cloud load; `read` takes the blob's text and says whether it held a record. A reply
    // reaches `callback` only when the account has a save and `read` accepted it.
    void LoadBlob(std::function<bool(std::string_view blob)> read, Callback callback);
    // The request chain with this client's salt, time-out, host and download pause.
    static RequestChain& Chain();

    static engine::Ref<QovFW> _qovfw;
};

}  // namespace VerumoFW
