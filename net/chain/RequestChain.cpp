#include "net/chain/RequestChain.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/http/HttpRequest.h"
#include "net/protocol/DataFolder.h"
#include "net/protocol/ErrorCode.h"
#include "net/protocol/Protocol.h"
#include "net/protocol/SignedCache.h"

namespace VerumoFW {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A decimal count of bytes, or nothing.
std::optional<std::int64_t> ParseCount(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || value > (INT64_MAX - 9) / 10) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::int64_t> ParseLength(const std::optional<std::string>& header) {
    return header ? ParseCount(*header) : std::nullopt;
}

// Where the body of a download's GET answer starts in the file: 0 for the whole file (200), the
// first byte of its "Content-Range" for a part (206); nothing for any other answer, a range that
// cannot be read, or one of a file whose length is not `total` (it changed since the HEAD).
std::optional<std::int64_t> BodyStart(const engine::HttpRequest& get, std::int64_t total) {
    if (get.Status() == 200) {
        return 0;
    }
    if (get.Status() != 206) {
        return std::nullopt;
    }
    // "bytes FIRST-LAST/LENGTH", LENGTH "*" when the server does not know it.
    const std::string header = get.ResponseHeader("Content-Range").value_or("");
    const std::string_view range = header;
    constexpr std::string_view kUnit = "bytes ";
    const std::size_t dash = range.find('-');
    const std::size_t slash = range.find('/');
    if (range.substr(0, kUnit.size()) != kUnit || dash == std::string_view::npos ||
        slash == std::string_view::npos || slash < dash) {
        return std::nullopt;
    }
    const auto first = ParseCount(range.substr(kUnit.size(), dash - kUnit.size()));
    const auto last = ParseCount(range.substr(dash + 1, slash - dash - 1));
    const std::string_view length = range.substr(slash + 1);
    if (!first || !last || *last < *first || (length != "*" && ParseCount(length) != total)) {
        return std::nullopt;
    }
    return first;
}

// Files that a download is writing, by normalised absolute path. Game thread only, like every
// download.
std::set<std::string>& FilesBeingWritten() {
    static std::set<std::string> files;
    return files;
}

// Holds a file's entry in FilesBeingWritten while its download routine lives, so that a file
// never has two writers; a routine that ends in any way, or is stopped with its host, lets go.
class WriterClaim {
public:
    explicit WriterClaim(const std::string& path) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
        key_ = (ec ? std::filesystem::path(path) : absolute).lexically_normal().string();
        claimed_ = FilesBeingWritten().insert(key_).second;
    }
    ~WriterClaim() {
        if (claimed_) {
            FilesBeingWritten().erase(key_);
        }
    }
    WriterClaim(const WriterClaim&) = delete;
    WriterClaim& operator=(const WriterClaim&) = delete;

    bool claimed() const { return claimed_; }

private:
    std::string key_;
    bool claimed_ = false;
};

void LogBadReply(const std::string& url) {
    engine::Log::Error("请求结果异常: " + Protocol::MaskUrl(url));
}

}  // namespace

struct RequestChain::RetryState {
    Callback callback;
    std::int32_t retries = 0;
    std::string url;
    std::int64_t time = 0;
    std::optional<Form> form;
    std::optional<std::string> cacheKey;
    bool completed = false;
};

RequestChain::RequestChain(Profile profile) : profile_(std::move(profile)) {}

std::string RequestChain::SignedQuery(Params& params, const std::vector<std::string>* filter) const {
    return Protocol::SignedQuery(params, filter, profile_.salt());
}

RequestChain::Reply RequestChain::CheckReply(std::string_view text, std::int64_t time, bool needUrlDecode) const {
    return Protocol::CheckReply(text, time, needUrlDecode, profile_.salt());
}

bool RequestChain::SaveCache(std::string_view key, const Json& object) const {
    return SignedCache::Save(engine::Application::persistentDataPath(), profile_.salt(), key, object);
}

bool RequestChain::SaveCache(std::string_view key, std::string_view text, bool needEncode) const {
    return SignedCache::Save(engine::Application::persistentDataPath(), profile_.salt(), key, text, needEncode);
}

RequestChain::Reply RequestChain::GetCacheData(std::string_view key) const {
    return SignedCache::Load(engine::Application::persistentDataPath(), profile_.salt(), key,
                             profile_.logFailedCacheRead);
}

std::int32_t RequestChain::GetCacheTime(std::string_view key) const {
    return SignedCache::Time(engine::Application::persistentDataPath(), profile_.salt(), key,
                             profile_.logFailedCacheRead);
}

void RequestChain::LogFailedCheck(const std::string& url) const {
    if (profile_.logFailedCheck) {
        LogBadReply(url);
    }
}

void RequestChain::Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
                        std::optional<std::string> cacheKey, Callback callback) {
    auto state = std::make_shared<RetryState>();
    state->callback = std::move(callback);
    state->retries = retry;
    state->url = url;
    state->time = time;
    state->form = std::move(form);
    state->cacheKey = std::move(cacheKey);
    Attempt(std::move(state));
}

void RequestChain::Attempt(std::shared_ptr<RetryState> state) {
    auto report = [this, state](bool ok, const Reply& reply) {
        if (state->completed) {
            return;
        }
        if (!ok && state->retries > 0) {
            --state->retries;
            Attempt(state);
            return;
        }
        state->completed = true;
        if (state->callback) {
            state->callback(ok, reply);
        }
    };
    if (state->cacheKey) {
        PostCached(state->url, state->form, *state->cacheKey, report);
    } else {
        PostOnce(state->url, state->time, state->form, report);
    }
}

void RequestChain::CheckThen(std::string text, std::int64_t time, bool needUrlDecode, CheckedCallback then) const {
    if (text.size() <= kInlineCheckBytes) {
        then(CheckReply(text, time, needUrlDecode), text);
        return;
    }
    profile_.host()->StartCoroutine(
        [](std::string text, std::int64_t time, bool needUrlDecode, std::string salt,
           CheckedCallback then) -> engine::Routine {
            // The worker reads only its own copies; the answer is taken back on the game thread.
            auto shared = std::make_shared<const std::string>(std::move(text));
            auto checked = std::async(std::launch::async, [shared, time, needUrlDecode, salt] {
                return Protocol::CheckReply(*shared, time, needUrlDecode, salt);
            });
            engine::WaitUntil answered{[&checked] {
                return checked.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            }};
            co_await answered;
            then(checked.get(), *shared);
        }(std::move(text), time, needUrlDecode, profile_.salt(), std::move(then)));
}

void RequestChain::PostOnce(const std::string& url, std::int64_t time, std::optional<Form> form,
                            Callback callback) {
    PostRaw(url, std::move(form), [this, url, time, callback](bool ok, const std::string& text) {
        if (!ok) {
            callback(false, Protocol::ErrorObject(ErrorCode::NoNetwork));
            return;
        }
        CheckThen(text, time, false, [this, url, callback](Reply reply, const std::string&) {
            if (!reply) {
                LogFailedCheck(url);
            }
            callback(true, reply);
        });
    });
}

void RequestChain::PostCached(const std::string& url, std::optional<Form> form, const std::string& cacheKey,
                              Callback callback) {
    PostRaw(url, std::move(form), [this, url, cacheKey, callback](bool ok, const std::string& text) {
        if (!ok) {
            callback(false, Protocol::ErrorObject(ErrorCode::NoNetwork));
            return;
        }
        CheckThen(text, 0, true, [this, url, cacheKey, callback](Reply reply, const std::string& checkedText) {
            if (!reply) {
                LogBadReply(url);
                callback(true, std::nullopt);
                return;
            }
            if (engine::Json::GetInt(*reply, "code", 0) == 1) {
                SaveCache(cacheKey, checkedText, false);
                callback(true, reply);
                return;
            }
            Reply cached = GetCacheData(cacheKey);
            if (!cached && profile_.liveReplyWithoutCache) {
                callback(true, reply);
                return;
            }
            callback(true, cached);
        });
    });
}

void RequestChain::PostRaw(const std::string& url, std::optional<Form> form, RawCallback callback) {
    profile_.host()->StartCoroutine(CorPost(url, std::move(form), std::move(callback)));
}

engine::Routine RequestChain::CorPost(std::string url, std::optional<Form> form, RawCallback callback) const {
    if (const bool* pause = profile_.pauseRequests; pause != nullptr && *pause) {
        engine::WaitUntil resumed{[pause] { return !*pause; }};
        co_await resumed;
    }
    const int timeout = profile_.timeout();
    const std::int64_t maxReply = profile_.maxReplyBytes ? profile_.maxReplyBytes() : kDefaultMaxReplyBytes;
    auto request = std::make_unique<engine::HttpRequest>(engine::HttpRequest::Method::Post, url);
    request->SetForm(form.value_or(Form{}));
    request->SetTimeout(timeout);
    request->SetMaxBodyBytes(static_cast<std::uint64_t>(std::max<std::int64_t>(maxReply, 1)));
    // The signed query and form go to the address the endpoint chose or nowhere: a redirect is a
    // failed exchange, retried like any other.
    request->SetRedirects(engine::HttpRequest::Redirects::Refuse);
    request->Send();
    engine::HttpRequest* r = request.get();
    engine::WaitUntil done{[r] { return r->IsDone(); }};
    co_await done;
    if (r->IsNetworkError() || r->IsHttpError()) {
        // The wait after a failed exchange is game time.
        co_await engine::WaitForSeconds{static_cast<double>(timeout)};
        if (callback) {
            callback(false, r->Error());
        }
        co_return;
    }
    if (callback) {
        callback(true, r->Body());
    }
}

void RequestChain::DownloadFile(const std::string& url, const std::string& path, ProgressCallback callback,
                                FileErrorCallback onFileError) {
    profile_.host()->StartCoroutine(CorDownloadFile(url, path, std::move(callback), std::move(onFileError)));
}

engine::Routine RequestChain::CorDownloadFile(std::string url, std::string path, ProgressCallback callback,
                                              FileErrorCallback onFileError) const {
    if (!DataFolder::HasNoParentStep(path)) {
        engine::Log::Error("download refused: the file path climbs out of its folder: " + path);
        co_return;
    }
    const WriterClaim claim(path);
    if (!claim.claimed()) {
        // Two writers would append into one file, each counting only its own bytes.
        engine::Log::Warning("download not started: another download is writing " + path);
        co_return;
    }
    const auto fileError = [&path, &onFileError](const std::string& what) {
        engine::Log::Error("download: cannot " + what + " " + path);
        if (onFileError) {
            onFileError();
        }
    };
    const bool* pause = profile_.pauseDownloads;
    const auto paused = [pause] { return pause != nullptr && *pause; };
    const int timeout = profile_.timeout();
    engine::HttpRequest head(engine::HttpRequest::Method::Head, url);
    head.SetTimeout(timeout);
    head.Send();
    while (!head.IsDone()) {
        if (paused()) {
            head.Abort();
            co_return;
        }
        co_await engine::NextFrame{};
    }
    if (paused() || head.IsNetworkError() || head.IsHttpError()) {
        co_return;
    }
    const auto total = ParseLength(head.ResponseHeader("Content-Length"));
    if (!total) {
        co_return;
    }

    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !engine::Files::CreateDirectories(folder).ok()) {
        fileError("create the folder of");
        co_return;
    }
    File file(std::fopen(path.c_str(), "ab"));
    if (!file) {
        fileError("open");
        co_return;
    }
    std::fseek(file.get(), 0, SEEK_END);
    std::int64_t present = std::ftell(file.get());
    if (present < 0) {
        fileError("read the length of");
        co_return;
    }
    if (present > *total) {
        // More bytes than the file has cannot be a part of it.
        engine::Log::Warning("download: " + path + " holds " + std::to_string(present) + " bytes, more than the " +
                             std::to_string(*total) + " announced: starting it over");
        file.reset(std::fopen(path.c_str(), "wb"));
        if (!file) {
            fileError("reopen");
            co_return;
        }
        present = 0;
    }
    if (present == *total) {
        file.reset();
        if (callback) {
            callback(present, *total);
        }
        co_return;
    }

    const std::int64_t requestedFrom = present;
    engine::HttpRequest get(engine::HttpRequest::Method::Get, url);
    get.SetHeader("Range", "bytes=" + std::to_string(present) + "-" + std::to_string(*total));
    // A connection that goes silent fails like a lost one; the bytes on disk stay for the next
    // call. The body never needs more than the announced length (a server that ignores the
    // range sends the whole file once).
    get.SetStallTimeout(timeout);
    get.SetMaxBodyBytes(static_cast<std::uint64_t>(*total));
    get.Send();
    if (get.IsDone() && (get.IsNetworkError() || get.IsHttpError())) {
        co_return;
    }
    bool statusChecked = false;
    while (true) {
        if (paused()) {
            get.Abort();
            co_return;
        }
        co_await engine::NextFrame{};
        if (paused()) {
            // Set while this routine waited: stop before taking more bytes or reporting.
            get.Abort();
            co_return;
        }
        if (get.BytesReceived() == 0) {
            // A request that ended before any byte came is a failure before the transfer (an
            // empty answer included: it would otherwise be polled for ever).
            if (get.IsDone()) {
                co_return;
            }
            continue;
        }
        if (!statusChecked) {
            statusChecked = true;
            if (get.IsHttpError()) {
                // An error page is not part of the file.
                get.Abort();
                co_return;
            }
            // Only bytes that continue the file where it ends are appended. The whole file, or
            // a part from its first byte, replaces what is there; any other part would leave a
            // gap or a repeat in it.
            const auto start = BodyStart(get, *total);
            if (!start || (*start != requestedFrom && *start != 0)) {
                engine::Log::Error("download: the answer (status " + std::to_string(get.Status()) +
                                   ", Content-Range \"" + get.ResponseHeader("Content-Range").value_or("") +
                                   "\") does not continue " + path + " at byte " + std::to_string(requestedFrom) +
                                   ": " + Protocol::MaskUrl(url));
                get.Abort();
                co_return;
            }
            if (*start != requestedFrom) {
                engine::Log::Warning("download: the server sends " + path + " from its first byte: starting it over");
                file.reset(std::fopen(path.c_str(), "wb"));
                if (!file) {
                    get.Abort();
                    fileError("reopen");
                    co_return;
                }
                present = 0;
            }
        }
        std::string bytes = get.TakeBody();
        // Nothing past the announced length reaches the file.
        if (static_cast<std::int64_t>(bytes.size()) > *total - present) {
            bytes.resize(static_cast<std::size_t>(*total - present));
        }
        if (!bytes.empty()) {
            if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
                std::fflush(file.get()) != 0) {
                get.Abort();
                fileError("write");
                co_return;
            }
            present += static_cast<std::int64_t>(bytes.size());
        }
        if (present >= *total) {
            file.reset();
            if (callback) {
                callback(present, *total);
            }
            co_return;
        }
        if (get.IsDone()) {
            // The transfer ended short of the file: cut off, gone silent or refused. What came
            // stays on disk, and the next call resumes from it.
            engine::Log::Error("download broke off at " + std::to_string(present) + " of " +
                               std::to_string(*total) + " bytes: " + Protocol::MaskUrl(url));
            co_return;
        }
        if (callback) {
            callback(present, *total);
        }
    }
}

}  // namespace VerumoFW
