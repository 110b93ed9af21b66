/*
 * Puts one PublishedData on a StandinServer as three services on different hosts. Each service
 * accepts only its own kinds of request, and all three answer from the same object, so data
 * published through one host shows on the others.
 */
#include "tools/standin-server/PublishedService.h"

#include <string_view>

namespace standin {
namespace {

// The host of an address: "http://sdk.example:80/x" -> "sdk.example".
std::string HostOf(std::string_view url) {
    if (const std::size_t scheme = url.find("://"); scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
    }
    // Without a port or path the search finds nothing and substr takes the full rest, so
    // "sdk.example" comes back as it is.
    return std::string(url.substr(0, url.find_first_of(":/")));
}

}  // namespace

void AddPublishedService(StandinServer& server, PublishedData& data, const VerumoFW::QovFWSettings& settings) {
    using Kind = PublishedData::Kind;
    const std::string domain = settings.正式服服务器名称 + "." + settings.正式服服务器域名;
    const auto add = [&](std::string host, std::function<bool(Kind)> serves, bool withControl) {
        StandinServer::Service service;
        service.host = std::move(host);
        service.salt = settings.Key;
        // serves is copied into the callback, which lives on in the server after add has returned.
        service.knows = [serves](const std::string& target) {
            const auto kind = PublishedData::Find(target);
            return kind && serves(*kind);
        };
        service.answer = [&data](const std::string& target, const StandinServer::Pairs& query,
                                 const StandinServer::Pairs& body) {
            // Needs a target that knows has accepted: for others Find gives nothing to
            // dereference.
            return data.Answer(*PublishedData::Find(target), query, body);
        };
        if (withControl) {
            service.control = [&data](const std::string& what, const StandinServer::Pairs& form,
                                      std::string& answer) { return data.Control(what, form, answer); };
        }
        server.AddService(std::move(service));
    };
    add("member." + domain, [](Kind kind) { return kind == Kind::Sheet; }, true);
    add(HostOf(settings.SdkUrl), [](Kind kind) { return kind == Kind::LevelData; }, false);
    // Defined by what the other two hosts leave over, so a kind added to the enum is served here
    // unless this test is changed.
    add("api." + domain, [](Kind kind) { return kind != Kind::Sheet && kind != Kind::LevelData; }, false);
}

}  // namespace standin
