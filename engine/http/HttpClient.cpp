#include "engine/http/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/base/CryptoLibrary.h"
#include "engine/base/SharedLibrary.h"
#include "engine/core/FrameLoop.h"

#include "engine/http/CurlShared.h"

namespace engine {
namespace {

struct ClientState {
    CURLM* multi = nullptr;  // made with the first request
    std::size_t active = 0;  // transfers in the multi handle
    std::vector<std::string> connectTo;
    std::vector<HttpRequest*> waiting;  // sent before the library was open
    std::vector<HttpRequest*> naming;   // their server's name is being looked up
    std::thread loader;
    std::atomic<bool> loaded{false};  // LoadCurl has an answer, good or bad
};

// Never destroyed: requests held by static objects may still be torn down after main returns.
ClientState& State() {
    static ClientState* state = new ClientState();
    return *state;
}

}  // namespace

namespace http_detail {

const Result<CurlLibrary>& LoadCurl() {
    static const Result<CurlLibrary> loaded = []() -> Result<CurlLibrary> {
        // Started first by us, without its exit handler (see CryptoLibrary.h): libcurl's TLS
        // brings it along. A libcurl built on another TLS library does without it.
        CryptoLibrary::Open();
        Result<CurlLibrary> curl = SharedLibrary::OpenTable<CurlLibrary>(
            ENGINE_CURL_LIBRARY, [](const SharedLibrary& lib, CurlLibrary& curl, std::string& missing) {
                lib.Bind(curl.global_init, "curl_global_init", missing);
                lib.Bind(curl.easy_init, "curl_easy_init", missing);
                lib.Bind(curl.easy_cleanup, "curl_easy_cleanup", missing);
                lib.Bind(curl.easy_setopt, "curl_easy_setopt", missing);
                lib.Bind(curl.easy_getinfo, "curl_easy_getinfo", missing);
                lib.Bind(curl.easy_strerror, "curl_easy_strerror", missing);
                lib.Bind(curl.multi_init, "curl_multi_init", missing);
                lib.Bind(curl.multi_add_handle, "curl_multi_add_handle", missing);
                lib.Bind(curl.multi_remove_handle, "curl_multi_remove_handle", missing);
                lib.Bind(curl.multi_perform, "curl_multi_perform", missing);
                lib.Bind(curl.multi_info_read, "curl_multi_info_read", missing);
                lib.Bind(curl.multi_poll, "curl_multi_poll", missing);
                lib.Bind(curl.slist_append, "curl_slist_append", missing);
                lib.Bind(curl.slist_free_all, "curl_slist_free_all", missing);
                lib.Bind(curl.url, "curl_url", missing);
                lib.Bind(curl.url_cleanup, "curl_url_cleanup", missing);
                lib.Bind(curl.url_set, "curl_url_set", missing);
                lib.Bind(curl.url_get, "curl_url_get", missing);
                lib.Bind(curl.free, "curl_free", missing);
            });
        if (curl && curl.value().global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            return Result<CurlLibrary>::Failure(std::string(ENGINE_CURL_LIBRARY) + " did not start");
        }
        return curl;
    }();
    // Set once the answer is there; a reader that sees it in the instant before the guard of
    // `loaded` opens just waits for the guard.
    State().loaded.store(true, std::memory_order_release);
    return loaded;
}

bool LibraryReady() {
    return State().loaded.load(std::memory_order_acquire);
}

void LoadLibrarySoon() {
    ClientState& state = State();
    if (state.loader.joinable() || LibraryReady()) {
        return;
    }
    // Joined before the process's later exit handlers can pull anything from under a load still
    // running (the crypto library, which the load starts, has none: CryptoLibrary.h).
    static const bool joinAtExit = std::atexit([] {
        if (State().loader.joinable()) {
            State().loader.join();
        }
    }) == 0;
    if (!joinAtExit) {
        LoadCurl();
        return;
    }
    try {
        state.loader = std::thread([] { LoadCurl(); });
    } catch (const std::system_error&) {
        LoadCurl();  // no thread to spare: open it here
    }
}

void WaitForLibrary(HttpRequest* request) {
    State().waiting.push_back(request);
}

void StopWaitingForLibrary(HttpRequest* request) {
    std::vector<HttpRequest*>& waiting = State().waiting;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), request), waiting.end());
}

void WaitForName(HttpRequest* request) {
    State().naming.push_back(request);
}

void StopWaitingForName(HttpRequest* request) {
    std::vector<HttpRequest*>& naming = State().naming;
    naming.erase(std::remove(naming.begin(), naming.end(), request), naming.end());
}

const CurlLibrary& Curl() {
    return LoadCurl().value();
}

CURLM* Multi() {
    ClientState& state = State();
    if (state.multi == nullptr && LoadCurl()) {
        state.multi = Curl().multi_init();
    }
    return state.multi;
}
void TransferStarted() {
    ++State().active;
}
void TransferEnded() {
    if (State().active > 0) {
        --State().active;
    }
}

}  // namespace http_detail

void HttpClient::Poll() {
    ClientState& state = State();
    if (!state.waiting.empty() && http_detail::LibraryReady()) {
        std::vector<HttpRequest*> ready;
        ready.swap(state.waiting);
        for (HttpRequest* request : ready) {
            request->waitingForLibrary_ = false;
            request->StartTransfer();
        }
    }
    if (!state.naming.empty()) {
        // A copy: a request that moves on leaves the list.
        const std::vector<HttpRequest*> naming = state.naming;
        for (HttpRequest* request : naming) {
            if (request->OnLookupProgress()) {
                http_detail::StopWaitingForName(request);
            }
        }
    }
    CURLM* multi = state.multi;
    if (multi == nullptr) {
        return;  // nothing was ever sent
    }
    int running = 0;
    http_detail::Curl().multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = http_detail::Curl().multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        char* owner = nullptr;
        http_detail::Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        // Finish removes the handle from the multi; the message stays readable until then.
        if (auto* request = reinterpret_cast<HttpRequest*>(owner)) {
            request->Finish(static_cast<int>(msg->data.result));
        }
    }
}

void HttpClient::PollEachFrame() {
    // The system holds the token; when a frame loop drops its systems the token goes with them.
    static std::weak_ptr<int> hooked;
    if (!hooked.expired()) {
        return;
    }
    auto token = std::make_shared<int>(0);
    hooked = token;
    // Before every other early system, so the frame sees the transfers' newest state.
    constexpr int kFirst = -1000;
    FrameLoop::AddSystem(
        FramePoint::EarlyUpdate, [token] { Poll(); }, kFirst);
}

void HttpClient::Wait(std::chrono::milliseconds max) {
    if (!State().waiting.empty()) {
        http_detail::LoadCurl();  // returns once the library is open
        Poll();
    }
    CURLM* multi = State().multi;
    if (multi == nullptr) {
        std::this_thread::sleep_for(max);  // nothing in libcurl to wake the wait early
        Poll();                            // a name may have been found meanwhile
        return;
    }
    int fds = 0;
    http_detail::Curl().multi_poll(multi, nullptr, 0, static_cast<int>(max.count()), &fds);
    Poll();
}

std::size_t HttpClient::ActiveCount() {
    return State().active + State().waiting.size() + State().naming.size();
}

void HttpClient::SetConnectTo(std::vector<std::string> rules) {
    State().connectTo = std::move(rules);
}

const std::vector<std::string>& HttpClient::ConnectTo() {
    return State().connectTo;
}

}  // namespace engine
