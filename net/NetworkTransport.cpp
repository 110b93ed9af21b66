// The request chain, the raw POST and the resumable download, all as routines on the host.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/http/HttpRequest.h"
#include "net/Network.h"
#include "net/QovFW.h"
#include "net/protocol/DataFolder.h"
#include "net/protocol/ErrorCode.h"
#include "net/protocol/Protocol.h"
#include "net/protocol/QovFWSettings.h"

namespace VerumoFW {
namespace {

void LogBadReply(const std::string& url) {
    engine::Log::Error("请求结果异常: " + Protocol::MaskUrl(url));
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::optional<std::int64_t> ParseLength(const std::optional<std::string>& header) {
    if (!header || header->empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : *header) {
        if (c < '0' || c > '9' || value > (INT64_MAX - 9) / 10) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

struct Network::RetryState {
    Callback callback;
    std::int32_t retries = 0;
    std::string url;
    std::int64_t time = 0;
    std::optional<Form> form;
    std::optional<std::string> cacheKey;
    bool completed = false;
};

void Network::Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
                   Callback callback) {
    Post(url, time, retry, std::move(form), std::nullopt, std::move(callback));
}

void Network::Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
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

void Network::Attempt(std::shared_ptr<RetryState> state) {
    // Every attempt repeats the same URL, time and signature.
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
        Post(state->url, state->form, *state->cacheKey, report);
    } else {
        Post(state->url, state->time, state->form, report);
    }
}

void Network::Post(const std::string& url, std::int64_t time, std::optional<Form> form, Callback callback) {
    Post(url, std::move(form), RawCallback([url, time, callback](bool ok, const std::string& text) {
             if (!ok) {
                 callback(false, error_msg(ErrorCode::NoNetwork));
                 return;
             }
             Reply reply = Http_to_JsonObject(text, time, false);
             if (!reply) {
                 LogBadReply(url);
             }
             callback(true, reply);
         }));
}

void Network::Post(const std::string& url, std::optional<Form> form, const std::string& cacheKey,
                   Callback callback) {
    Post(url, std::move(form), RawCallback([url, cacheKey, callback](bool ok, const std::string& text) {
             if (!ok) {
                 callback(false, error_msg(ErrorCode::NoNetwork));
                 return;
             }
             Reply reply = Http_to_JsonObject(text, 0, true);
             if (!reply) {
                 LogBadReply(url);
                 callback(true, std::nullopt);
                 return;
             }
             if (engine::Json::GetInt(*reply, "code", 0) == 1) {
                 SaveCache(cacheKey, text, false);
                 callback(true, reply);
                 return;
             }
             callback(true, GetCacheData(cacheKey));
         }));
}

void Network::Post(const std::string& url, std::optional<Form> form, RawCallback callback) {
    GetQovFW()->StartCoroutine(CorPost(url, std::move(form), std::move(callback)));
}

engine::Routine Network::CorPost(std::string url, std::optional<Form> form, RawCallback callback) {
    const QovFWSettings& settings = QovFWSettings::Instance();
    const int timeout = settings.网络模块默认超时秒数;
    auto request = std::make_unique<engine::HttpRequest>(engine::HttpRequest::Method::Post, url);
    request->SetForm(form.value_or(Form{}));
    request->SetTimeout(timeout);
    // A reply past the limit fails as a network error, so the chain retries it like any other.
    request->SetMaxBodyBytes(static_cast<std::uint64_t>(settings.MaxReplyBytes));
    request->Send();
    engine::HttpRequest* r = request.get();
    co_await engine::WaitUntil{[r] { return r->IsDone(); }};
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

void Network::DownloadFile(const std::string& url, const std::string& path, ProgressCallback callback) {
    GetQovFW()->StartCoroutine(CorDownloadFile(url, path, std::move(callback)));
}

engine::Routine Network::CorDownloadFile(std::string url, std::string path, ProgressCallback callback) {
    if (!DataFolder::HasNoParentStep(path)) {
        engine::Log::Error("download refused: the file path climbs out of its folder: " + path);
        co_return;
    }
    Network& network = instance();
    const int timeout = QovFWSettings::Instance().网络模块默认超时秒数;
    engine::HttpRequest head(engine::HttpRequest::Method::Head, url);
    head.SetTimeout(timeout);
    head.Send();
    while (!head.IsDone()) {
        if (network.Pause) {
            head.Abort();
            co_return;
        }
        co_await engine::NextFrame{};
    }
    if (network.Pause || head.IsNetworkError() || head.IsHttpError()) {
        co_return;
    }
    const auto total = ParseLength(head.ResponseHeader("Content-Length"));
    if (!total) {
        co_return;
    }

    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !engine::Files::CreateDirectories(folder).ok()) {
        engine::Log::Error("download: cannot create the folder of " + path);
        co_return;
    }
    File file(std::fopen(path.c_str(), "ab"));
    if (!file) {
        engine::Log::Error("download: cannot open " + path);
        co_return;
    }
    std::fseek(file.get(), 0, SEEK_END);
    std::int64_t present = std::ftell(file.get());
    if (present >= *total) {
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
        if (network.Pause) {
            get.Abort();
            co_return;
        }
        co_await engine::NextFrame{};
        if (network.Pause) {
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
            if (requestedFrom > 0 && get.Status() == 200) {
                // The server ignored the range and sends the whole file: start the file over
                // instead of appending a second copy behind the bytes already there.
                file.reset(std::fopen(path.c_str(), "wb"));
                if (!file) {
                    engine::Log::Error("download: cannot reopen " + path);
                    get.Abort();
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
                engine::Log::Error("download: cannot write " + path);
                get.Abort();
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
