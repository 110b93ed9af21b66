// The game-server client's side of the shared request chain: its salt, time-out, host and
// download pause.

#include <memory>

#include "net/Config.h"
#include "net/Network.h"
#include "net/QovFW.h"
#include "net/chain/RequestChain.h"
#include "net/protocol/QovFWSettings.h"

namespace VerumoFW {

RequestChain& Network::Chain() {
    static RequestChain* chain = [] {
        RequestChain::Profile profile;
        profile.salt = [] { return Config::Key(); };
        profile.timeout = [] { return QovFWSettings::Instance().网络模块默认超时秒数; };
        profile.maxReplyBytes = [] { return QovFWSettings::Instance().MaxReplyBytes; };
        profile.host = []() -> engine::Component* { return GetQovFW(); };
        profile.pauseDownloads = &instance().Pause;
        return new RequestChain(std::move(profile));  // lives until the process ends
    }();
    return *chain;
}

void Network::Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
                   Callback callback) {
    Chain().Post(url, time, retry, std::move(form), std::nullopt, std::move(callback));
}

void Network::Post(const std::string& url, std::int64_t time, int retry, std::optional<Form> form,
                   std::optional<std::string> cacheKey, Callback callback) {
    Chain().Post(url, time, retry, std::move(form), std::move(cacheKey), std::move(callback));
}

void Network::Post(const std::string& url, std::int64_t time, std::optional<Form> form, Callback callback) {
    Chain().PostOnce(url, time, std::move(form), std::move(callback));
}

void Network::Post(const std::string& url, std::optional<Form> form, const std::string& cacheKey,
                   Callback callback) {
    Chain().PostCached(url, std::move(form), cacheKey, std::move(callback));
}

void Network::Post(const std::string& url, std::optional<Form> form, RawCallback callback) {
    Chain().PostRaw(url, std::move(form), std::move(callback));
}

engine::Routine Network::CorPost(std::string url, std::optional<Form> form, RawCallback callback) {
    return Chain().CorPost(std::move(url), std::move(form), std::move(callback));
}

void Network::DownloadFile(const std::string& url, const std::string& path, ProgressCallback callback,
                           FileErrorCallback onFileError) {
    Chain().DownloadFile(url, path, std::move(callback), std::move(onFileError));
}

engine::Routine Network::CorDownloadFile(std::string url, std::string path, ProgressCallback callback,
                                         FileErrorCallback onFileError) {
    return Chain().CorDownloadFile(std::move(url), std::move(path), std::move(callback), std::move(onFileError));
}

}  // namespace VerumoFW
