#include "engine/http/HttpClient.h"

#include <memory>

#include "engine/core/FrameLoop.h"

#include "engine/http/CurlShared.h"

namespace engine {
namespace {

struct ClientState {
    CURLM* multi = nullptr;
    std::size_t active = 0;
    std::vector<std::string> connectTo;
};

ClientState& State() {
    static ClientState* state = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto* s = new ClientState();
        s->multi = curl_multi_init();
        return s;
    }();
    return *state;
}

}  // namespace

namespace http_detail {

CURLM* Multi() {
    return State().multi;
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
    CURLM* multi = State().multi;
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        char* owner = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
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
    int fds = 0;
    curl_multi_poll(State().multi, nullptr, 0, static_cast<int>(max.count()), &fds);
    Poll();
}

std::size_t HttpClient::ActiveCount() {
    return State().active;
}

void HttpClient::SetConnectTo(std::vector<std::string> rules) {
    State().connectTo = std::move(rules);
}

const std::vector<std::string>& HttpClient::ConnectTo() {
    return State().connectTo;
}

}  // namespace engine
