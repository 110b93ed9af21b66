#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "net/protocol/Json.h"
#include "net/protocol/Params.h"

namespace engine {
class Component;
}

namespace VerumoFW {

// The request chain that both server clients run (the game servers' Network and the SDK's
// Http): signed replies checked with the client's salt, retries of failed exchanges, one
// attempt with or without a signed cache, the raw POST routine and the resumable download, all
// as routines on the client's persistent host. A Profile holds what tells the two clients
// apart; everything else is the same code. Game thread only.
class RequestChain {
public:
    // A verified reply, or nothing.
    using Reply = std::optional<Json>;
    using Callback = std::function<void(bool ok, const Reply& reply)>;
    using RawCallback = std::function<void(bool ok, const std::string& text)>;
    using ProgressCallback = std::function<void(std::int64_t present, std::int64_t total)>;
    // A download whose file cannot be created, opened or written calls this instead of any
    // further report.
    using FileErrorCallback = std::function<void()>;
    // Fields of a POST body.
    using Form = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::int64_t kDefaultMaxReplyBytes = 4 * 1024 * 1024;

    struct Profile {
        // The signing salt, read at every use.
        std::function<std::string()> salt;
        // Seconds of the HTTP time-out and of the wait after a failed exchange, read per exchange;
        // also how long a download may go without a new byte.
        std::function<int()> timeout;
        // The largest reply body, read per exchange (kDefaultMaxReplyBytes when not set): a longer
        // reply fails as a network error, and the chain retries it like any other.
        std::function<std::int64_t()> maxReplyBytes;
        // The host whose routines carry every request and download (made when missing).
        std::function<engine::Component*()> host;
        // While *pauseDownloads is true a running download stops at its next frame.
        const bool* pauseDownloads = nullptr;
        // When set: a request routine that starts while *pauseRequests is true waits, one frame at
        // a time, until it is false before it sends.
        const bool* pauseRequests = nullptr;
        // Log "请求结果异常: " + URL for an uncached reply that fails its check.
        bool logFailedCheck = true;
        // Log a cache file that fails its check.
        bool logFailedCacheRead = true;
        // A cached attempt whose verified reply has a code other than 1 and whose cache is empty
        // reports the live reply (otherwise nothing).
        bool liveReplyWithoutCache = false;
    };

    explicit RequestChain(Profile profile);

    // --- Protocol with this client's salt ---
    std::string SignedQuery(Params& params, const std::vector<std::string>* filter) const;
    Reply CheckReply(std::string_view text, std::int64_t time, bool needUrlDecode) const;
    bool SaveCache(std::string_view key, const Json& object) const;
    bool SaveCache(std::string_view key, std::string_view text, bool needEncode) const;
    Reply GetCacheData(std::string_view key) const;
    std::int32_t GetCacheTime(std::string_view key) const;

    // --- Requests ---
    // Sends up to retry + 1 times while the exchange fails; calls back exactly once. Every
    // attempt repeats the same URL, time and signature.
    void Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
              std::optional<std::string> cacheKey, Callback callback);
    // One attempt, checked against the request time.
    void PostOnce(const std::string& url, std::int64_t time, std::optional<Form> form, Callback callback);
    // One attempt of a cached request (time 0, URL-decoded; replies with code 1 are cached).
    void PostCached(const std::string& url, std::optional<Form> form, const std::string& cacheKey,
                    Callback callback);
    // One plain POST: no signing, no check, no retry.
    void PostRaw(const std::string& url, std::optional<Form> form, RawCallback callback);
    engine::Routine CorPost(std::string url, std::optional<Form> form, RawCallback callback) const;

    // Resumable download into `path` (see Network::DownloadFile).
    void DownloadFile(const std::string& url, const std::string& path, ProgressCallback callback,
                      FileErrorCallback onFileError = {});
    engine::Routine CorDownloadFile(std::string url, std::string path, ProgressCallback callback,
                                    FileErrorCallback onFileError = {}) const;

    const Profile& profile() const { return profile_; }

private:
    struct RetryState;
    // Replies up to this size are checked at once; longer ones (parsing a few MiB takes longer than
    // a frame) on a worker thread, and the answer goes on in a later frame on the game thread.
    static constexpr std::size_t kInlineCheckBytes = 256 * 1024;
    using CheckedCallback = std::function<void(Reply reply, const std::string& text)>;

    void Attempt(std::shared_ptr<RetryState> state);
    void CheckThen(std::string text, std::int64_t time, bool needUrlDecode, CheckedCallback then) const;
    void LogFailedCheck(const std::string& url) const;

    Profile profile_;
};

}  // namespace VerumoFW
