/*
 * Builds server addresses by joining strings from QovFWSettings. Host gives the common tail, each
 * base function puts its prefix before it, and the endpoint functions add a path and query to a
 * base. Nothing is cached, so a change in the settings shows at the next call.
 */
#include "net/Config.h"

#include "engine/base/Application.h"

namespace VerumoFW {
namespace {

const QovFWSettings& S() {
    return QovFWSettings::Instance();
}

std::string Host(const QovFWSettings& s) {
    // With "a" and "b" in the two fields this gives "a.b/"; the closing slash is what lets callers
    // append a path directly.
    return s.正式服服务器名称 + "." + s.正式服服务器域名 + "/";
}

}  // namespace

std::string Config::Key() {
    return S().Key;
}
std::string Config::Chatroom() {
    return S().Chatroom;
}

std::string Config::onlineUrl(const QovFWSettings& s) {
    return "http://api." + Host(s);
}
std::string Config::mainUrl(const QovFWSettings& s) {
    return "http://member." + Host(s);
}
std::string Config::serverUrl(const QovFWSettings& s) {
    return "http://s1." + Host(s);
}
std::string Config::orderUrl(const QovFWSettings& s) {
    // The bare host without a subdomain; staticUrl builds on it as well.
    return "http://" + Host(s);
}
std::string Config::staticUrl(const QovFWSettings& s) {
    // The application's identifier is a folder of its own, so applications sharing a host get
    // different static addresses.
    return orderUrl(s) + "uploadfiles/" + engine::Application::identifier() + "/";
}

std::string Config::serverUrlFor(const std::string& code, const QovFWSettings& s) {
    std::string url = serverUrl(s);
    // The first match is the one serverUrl writes at position 7, right after the scheme, so an
    // "s1" later in the host stays untouched. The code may have another length: "s12" turns
    // "s1.a.b/" into "s12.a.b/".
    if (const std::size_t at = url.find("s1"); at != std::string::npos) {
        url.replace(at, 2, code);
    }
    return url;
}
std::string Config::serverUrlFor(const std::string& code) {
    return serverUrlFor(code, S());
}

std::string Config::onlineUrl() {
    return onlineUrl(S());
}
std::string Config::mainUrl() {
    return mainUrl(S());
}
std::string Config::serverUrl() {
    return serverUrl(S());
}
std::string Config::orderUrl() {
    return orderUrl(S());
}
std::string Config::staticUrl() {
    return staticUrl(S());
}
std::string Config::sdkBaseUrl() {
    // Returned as stored, unlike the bases built from Host: the setting itself has to end in "/",
    // because sdkUrl and gamelevelurl append to it directly.
    return S().SdkUrl;
}

std::string Config::getdate() {
    // Ends in a bare "?", so a first parameter can follow at once. The other endpoints already
    // carry act, and further parameters need "&".
    return onlineUrl() + "api/date.php?";
}
std::string Config::getlevelconfig() {
    return onlineUrl() + "api/vade.php?act=levelconfig";
}
std::string Config::getlevel() {
    // The three level endpoints here share one page and differ in act; gamelevelurl has the same
    // path but lies under the SDK base.
    return onlineUrl() + "api/level.php?act=getlevel";
}
std::string Config::savelevel() {
    return onlineUrl() + "api/level.php?act=savelevel";
}
std::string Config::loadlevel() {
    return onlineUrl() + "api/level.php?act=loadlevel";
}
std::string Config::getversion() {
    return onlineUrl() + "api/vade.php?act=verlist";
}
std::string Config::log() {
    return onlineUrl() + "api/vade.php?act=log";
}
std::string Config::uploadlog() {
    return onlineUrl() + "api/vade.php?act=uploadlog";
}
std::string Config::feedback() {
    return onlineUrl() + "api/feedback.php?act=feedback";
}
std::string Config::card_use() {
    return onlineUrl() + "api/ddl_card.php?act=use3";
}
std::string Config::mail() {
    return onlineUrl() + "api/mail.php?act=check";
}
std::string Config::gonggao() {
    return onlineUrl() + "api/mail.php?act=gonggao";
}
std::string Config::regurl() {
    // From here to huodongurl the base is mainUrl, not onlineUrl.
    return mainUrl() + "user.html?act=reg";
}
std::string Config::loginurl() {
    return mainUrl() + "user.html?act=login";
}
std::string Config::serlisturl() {
    return mainUrl() + "servers.html?act=serlist2";
}
std::string Config::gameexcelurl() {
    return mainUrl() + "servers.html?act=gameexcel";
}
std::string Config::huodongurl() {
    return mainUrl() + "servers.html?act=huodongv2";
}
std::string Config::addorder() {
    // Adding and querying an order use the same page under orderUrl, told apart by act.
    return orderUrl() + "order.html?act=add";
}
std::string Config::getorderurl() {
    return orderUrl() + "order.html?act=query";
}
std::string Config::uploadsjpm() {
    return onlineUrl() + "api/gh.php?act=uploadsjpm";
}
std::string Config::getsjpm() {
    return onlineUrl() + "api/gh.php?act=getsjpm";
}
std::string Config::getsjpmhist() {
    return onlineUrl() + "api/gh.php?act=getsjpmhist";
}
std::string Config::sdkUrl() {
    return sdkBaseUrl() + "api/gameinit.php?act=init";
}
std::string Config::gamelevelurl() {
    return sdkBaseUrl() + "api/level.php?act=getpass";
}

}  // namespace VerumoFW
