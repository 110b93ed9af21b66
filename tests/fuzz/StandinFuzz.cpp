// Fuzz target: the server stand-in's handling of requests, in process: one stand-in with every
// service of the real program on a fresh root, and per input one request as sent and one signed
// as the client signs. The input is four lines, each optional: the Host, the target (path and
// "?act="), the query pairs "k=v&..." and the form body pairs. Every request gets an answer; the
// control addresses under /_standin/ (test tools, not outside input) are left out.
#include <httplib.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/protocol/Protocol.h"
#include "net/protocol/QovFWSettings.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/standin-server/PlayerServices.h"
#include "tools/standin-server/PublishedData.h"
#include "tools/standin-server/PublishedService.h"
#include "tools/standin-server/SdkServer.h"
#include "tools/standin-server/SdkService.h"
#include "tools/standin-server/StandinServer.h"

namespace {

using VerumoFW::Params;
using VerumoFW::Protocol;

// The stand-in as its program sets it up, serving from a thread for the whole run.
struct Stand {
    VerumoFW::QovFWSettings settings;
    standin::SdkServer::Settings sdkSettings;
    std::string root;
    std::unique_ptr<standin::StandinServer> server;
    std::unique_ptr<standin::SdkServer> sdk;
    std::unique_ptr<standin::PublishedData> published;
    std::unique_ptr<standin::PlayerServices> players;
    std::unique_ptr<httplib::Client> client;
    std::thread thread;

    Stand() {
        std::signal(SIGPIPE, SIG_IGN);
        settings = VerumoFW::QovFWSettings::LoadFile(FUZZ_ASSETS_DIR "/Settings/QovFWSettings.json").value();
        sdkSettings = standin::SdkServer::Settings::LoadFile(FUZZ_ASSETS_DIR "/Settings/VerumoSettings.json").value();
        char folder[] = "/tmp/fuzz-standin-XXXXXX";
        root = mkdtemp(folder) != nullptr ? folder : "/tmp";
        std::filesystem::create_directories(root + "/files");
        server = std::make_unique<standin::StandinServer>(standin::StandinServer::Settings{
            settings.Key, root, settings.LoginConstant, settings.TimeOffset, standin::StandinServer::kDefaultTimeWindow});
        auto clock = [s = server.get()] { return s->Now(); };
        sdk = std::make_unique<standin::SdkServer>(root, clock);
        standin::AddSdkService(*server, *sdk, sdkSettings);
        published = std::make_unique<standin::PublishedData>(root, clock, "", "com.pipepuzzle.game");
        standin::AddPublishedService(*server, *published, settings);
        players = std::make_unique<standin::PlayerServices>(root, clock);
        standin::PlayerServices::AddTo(*server, *players, settings.正式服服务器名称 + "." + settings.正式服服务器域名,
                                       settings.Key);
        const int port = server->Bind(0);
        if (port < 0) {
            std::abort();
        }
        thread = std::thread([this] { server->Run(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        client->set_url_encode(false);  // targets go out exactly as signed
        client->set_read_timeout(10);
    }
    ~Stand() {
        client.reset();
        server->Stop();
        thread.join();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void Post(const std::string& host, const std::string& target, const std::string& body) {
        auto res = client->Post(target, httplib::Headers{{"Host", host}}, body, "application/x-www-form-urlencoded");
        if (!res && res.error() == httplib::Error::Read) {
            std::abort();  // no answer in time: the request hangs its worker
        }
    }
};

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) {
            return parts;
        }
        at = end + 1;
    }
}

Params Pairs(std::string_view text) {
    Params params;
    for (std::string_view pair : Split(text, '&')) {
        const std::size_t eq = pair.find('=');
        const std::string_view key = pair.substr(0, eq);
        if (!key.empty() && !params.Contains(key)) {  // a set takes each key once
            params.Add(std::string(key), eq == std::string_view::npos ? "" : std::string(pair.substr(eq + 1)));
        }
    }
    return params;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    static Stand stand;
    static int served = 0;
    if (++served % 1000 == 0) {
        stand.Post("127.0.0.1", "/_standin/reset", "");  // the stand-in keeps every request it was sent
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines = Split(input, '\n');
    lines.resize(std::max<std::size_t>(lines.size(), 4));
    const std::string host(lines[0]);
    std::string target(lines[1]);
    if (target.empty() || target[0] != '/') {
        target.insert(target.begin(), '/');
    }
    if (target.starts_with("/_standin")) {
        return 0;
    }
    const std::string_view query = lines[2];
    const std::string_view body = input.substr(std::min(input.size(), static_cast<std::size_t>(
        lines[3].data() - input.data())));
    // As sent.
    const char* joiner = target.find('?') == std::string::npos ? "?" : "&";
    stand.Post(host, query.empty() ? target : target + joiner + std::string(query), std::string(body));
    // Signed: every body field is signed with the query, and a request without a time gets the
    // stand-in's own.
    Params params = Pairs(query);
    const Params form = Pairs(body);
    std::vector<std::string> filter;
    std::string formText;
    for (const auto& [key, value] : form.Entries()) {
        if (params.Contains(key)) {
            continue;
        }
        params.Add(key, value);
        filter.push_back(key);
        formText += (formText.empty() ? "" : "&") + key + "=" + Protocol::EscapeValue(value);
    }
    if (!params.Contains("time")) {
        params.Add("time", std::to_string(Protocol::CurTime() + stand.settings.TimeOffset));
    }
    // The SDK's server signs with its own salt.
    const std::string& salt = host == stand.sdkSettings.host ? stand.sdkSettings.salt : stand.settings.Key;
    stand.Post(host, target + Protocol::SignedQuery(params, &filter, salt), formText);
    return 0;
}
