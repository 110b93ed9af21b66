/*
 * Answers game requests in two steps: Find maps a host and target to a Route, then Answer runs the
 * handler for its kind and returns the reply as JSON text. Handlers read a document from the
 * store, change their own copy and write it back, relying on the lock that Answer holds. A
 * client's calls build on each other: Register creates the account, ServerLogin creates the
 * session and its secret, and Load hands out the save password that Save then demands. Control and
 * Reset change only the clock and the login states, which are kept in memory.
 */
#include "tools/standin-server/GameServers.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>

#include "engine/base/Base64.h"
#include "engine/base/Json.h"
#include "net/protocol/Protocol.h"

namespace standin {
namespace {

using VerumoFW::Json;
using VerumoFW::Protocol;

// The first pair with the key wins. A missing key and an empty value look the same to callers,
// which is why they test for empty text.
std::string Value(const GameServers::Pairs& pairs, std::string_view key) {
    const auto it = std::find_if(pairs.begin(), pairs.end(), [key](const auto& p) { return p.first == key; });
    return it == pairs.end() ? std::string() : it->second;
}

// The first label of a Host header: "s2.qov.verumo.example:80" -> "s2".
std::string FirstLabel(const std::string& host) {
    // find gives npos when the character is missing, so min picks whichever separator comes first,
    // and with neither the whole host is the label: "member:80" gives "member".
    return host.substr(0, std::min(host.find('.'), host.find(':')));
}

// Checks the form only: "s99" passes here and gets a route from Find, but Answer then replies -4
// because the server is not in the list.
bool IsServerLabel(const std::string& label) {
    return label.size() >= 2 && label.size() <= 16 && label[0] == 's' &&
           std::all_of(label.begin() + 1, label.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsKnownServer(const std::string& label) {
    const auto& servers = GameServers::Servers();
    return std::any_of(servers.begin(), servers.end(), [&](const auto& s) { return s.first == label; });
}

// A whole decimal number, or nothing.
std::optional<std::int64_t> Number(const std::string& text) {
    // Any 18 digits fit in 64 signed bits, so the loop below cannot overflow. Signs and spaces are
    // refused too, so a result is zero or more.
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

Json Code(int code) {
    return Json{{"code", code}};
}

// An account name or password the member server takes: 1 to 64 bytes.
bool IsAccountText(const std::string& text) {
    return !text.empty() && text.size() <= 64;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& GameServers::Servers() {
    static const std::vector<std::pair<std::string, std::string>> servers = {
        {"s1", "192.0.2.11"}, {"s2", "192.0.2.12"}, {"s3", "192.0.2.13"}, {"s4", "192.0.2.14"}};
    return servers;
}

GameServers::GameServers(std::string root, std::string salt, std::string loginConstant)
    : store_(std::move(root)), salt_(std::move(salt)), loginConstant_(std::move(loginConstant)) {}

// The target must equal a table key exactly, so a further query parameter in it would match
// nothing. The tables are static, which keeps the returned pointer valid after the call.
const GameServers::Route* GameServers::Find(const std::string& host, const std::string& target) const {
    static const std::map<std::string, Route> member = {
        {"/user.html?act=login", {Kind::Login, {}}},
        {"/user.html?act=reg", {Kind::Register, {}}},
        {"/servers.html?act=serlist2", {Kind::ServerList, {}}}};
    static const std::map<std::string, Route> api = {{"/api/date.php", {Kind::Date, {}}}};
    static const std::map<std::string, Route> server = {
        {"/server.html?act=login", {Kind::ServerLogin, {}}},
        {"/data.html?act=save4", {Kind::Save, {"gamedata_data"}}},
        {"/data.html?act=load3", {Kind::Load, {}}}};
    const std::string label = FirstLabel(host);
    const std::map<std::string, Route>* routes = nullptr;
    if (label == "member") {
        routes = &member;
    } else if (label == "api") {
        routes = &api;
    } else if (IsServerLabel(label)) {
        routes = &server;
    } else {
        return nullptr;
    }
    const auto it = routes->find(target);
    return it == routes->end() ? nullptr : &it->second;
}

std::string GameServers::Answer(const Route& route, const std::string& host, const Pairs& query,
                                const Pairs& body) {
    // Held for the whole handler, because handlers read a document, change it and write it back.
    // Without it, two registrations could start from the same accounts and the later write would
    // drop the other's account.
    std::lock_guard lock(mutex_);
    const std::string server = FirstLabel(host);
    Json reply;
    switch (route.kind) {
        case Kind::Login:
            reply = Login(query);
            break;
        case Kind::Register:
            reply = Register(query);
            break;
        case Kind::ServerList:
            reply = ServerList();
            break;
        case Kind::Date:
            reply = Date();
            break;
        case Kind::ServerLogin:
            reply = IsKnownServer(server) ? ServerLogin(server, query) : Code(-4);
            break;
        case Kind::Save:
            reply = IsKnownServer(server) ? Save(server, query, body) : Code(-4);
            break;
        case Kind::Load:
            reply = IsKnownServer(server) ? Load(server, query) : Code(-4);
            break;
    }
    return reply.dump();
}

// False has two meanings: for a bad systime the answer holds the reason, and for an unknown
// address the answer is left untouched.
bool GameServers::Control(const std::string& what, const Pairs& form, std::string& answer) {
    if (what == "clock") {
        const std::string text = Value(form, "systime");
        const auto systime = Number(text);
        if (!text.empty() && !systime) {
            answer = "systime must be whole seconds";
            return false;
        }
        std::lock_guard lock(mutex_);
        // Empty text gives no number and so stores 0, which Now takes as the real clock; systime=0
        // has the same effect.
        clock_ = systime.value_or(0);
        answer = "ok";
        return true;
    }
    if (what == "account") {
        const std::string name = Value(form, "mname");
        const std::string state = Value(form, "state");
        const std::string server = Value(form, "server");
        // A ban on one server and a ban on the whole account are separate entries: "ann|s2" and
        // "ann".
        const std::string key = server.empty() ? name : name + "|" + server;
        std::lock_guard lock(mutex_);
        if (state == "ban" || state == "busy") {
            states_[key] = state;
        } else {
            // Any other state clears just this one key, so clearing "ann" leaves an entry for
            // "ann|s2" in force.
            states_.erase(key);
        }
        answer = "ok";
        return true;
    }
    return false;
}

void GameServers::Reset() {
    std::lock_guard lock(mutex_);
    clock_ = 0;
    states_.clear();
}

// Must not take mutex_: Date calls this while Answer already holds it, and a std::mutex cannot be
// locked twice by one thread.
std::int64_t GameServers::Now() const {
    if (clock_ != 0) {
        return clock_;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Passwords and session secrets are stored in this form, so starting on an existing store with a
// different salt makes none of them match.
std::string GameServers::Hash(const std::string& text) const {
    return Protocol::Md5(salt_ + "|" + text);
}

// Changes counter_ and a shared random engine without locking, so the caller must hold mutex_.
std::string GameServers::NewSecret() {
    static std::mt19937_64 random{std::random_device{}()};
    return Protocol::Md5(std::to_string(random()) + std::to_string(++counter_) + salt_);
}

// Hashing keeps the document's name the same length for any account name. It cannot be turned
// back, so ServerLogin also stores the name inside the document.
std::string GameServers::PlayerFile(const std::string& name) {
    return "player-" + Protocol::Md5(name);
}

Json GameServers::Login(const Pairs& query) {
    const std::string name = Value(query, "mname");
    if (Value(query, "lver") != Protocol::Md5(loginConstant_)) {
        return Code(-3);  // a client this server does not know
    }
    const Json accounts = store_.Read("accounts");
    if (!accounts.contains(name)) {
        return Code(-1);
    }
    const Json& account = accounts[name];
    // The account name is part of the hashed text, so equal passwords of two accounts are stored
    // differently. Register must build the text in the same way.
    if (engine::Json::GetString(account, "pass") != Hash(name + "|" + Value(query, "pass"))) {
        return Code(0);
    }
    return Json{{"code", 1},
                {"t", NewSecret()},
                {"sid", engine::Json::GetString(account, "id")},
                {"scode", engine::Json::GetString(account, "scode", "s1")},
                {"country", "US"},
                {"continent", "NA"},
                {"qq", "support@verumo.example"}};
}

Json GameServers::Register(const Pairs& query) {
    const std::string name = Value(query, "mname");
    const std::string pass = Value(query, "pass");
    if (!IsAccountText(name) || !IsAccountText(pass)) {
        return Code(-1);
    }
    Json accounts = store_.Read("accounts");
    if (accounts.contains(name)) {
        return Code(-2);
    }
    // Ids count on from the highest ever handed out, which outlives a damaged accounts file.
    std::int64_t floor = 1000 + static_cast<std::int64_t>(accounts.size());
    // With three accounts, the highest id being 1005, floor starts at 1003 and ends at 1006. An id
    // that is not a number counts as 0 and cannot raise it.
    for (const auto& [other, account] : accounts.items()) {
        floor = std::max(floor, Number(engine::Json::GetString(account, "id")).value_or(0) + 1);
    }
    const auto id = store_.TakeId("accounts", floor);
    if (!id) {
        return Code(-1);
    }
    // The id is kept as text; ServerLogin turns it back into a number for the uid.
    accounts[name] = Json{{"pass", Hash(name + "|" + pass)}, {"id", std::to_string(*id)}, {"scode", "s1"}};
    if (!store_.Write("accounts", accounts)) {
        return Code(-1);
    }
    return Json{{"code", 1}, {"t", NewSecret()}, {"country", "US"}, {"continent", "NA"}};
}

Json GameServers::ServerList() const {
    Json list = Json::array();
    // Ids follow the order of Servers(), s1 being 101 and s4 104, so reordering that list would
    // change them.
    int id = 101;
    for (const auto& [code, ip] : Servers()) {
        list.push_back(Json{{"code", code}, {"ip", ip}, {"id", std::to_string(id++)}, {"name", "Server " + code}});
    }
    return list;
}

Json GameServers::Date() const {
    using namespace std::chrono;
    // The clock is read once, so that all four times belong to the same moment even around
    // midnight. Days are counted in UTC.
    const std::int64_t now = Now();
    const sys_days today = floor<days>(sys_seconds{seconds{now}});
    const sys_days tomorrow = today + days{1};
    const weekday wd{today};
    // iso_encoding runs from 1 for Monday to 7 for Sunday: a Monday gives 7 days, the following
    // Monday, and a Sunday gives 1.
    const sys_days nextMonday = today + days{7 - (wd.iso_encoding() - 1)};
    const year_month_day ymd{today};
    // Goes through the first of the month because adding a month to 31 January would give a date
    // that does not exist. December carries over into January of the next year.
    const sys_days nextMonth = sys_days{year_month_day{ymd.year() / ymd.month() / 1} + months{1}};
    auto at = [](sys_days d) { return static_cast<std::int64_t>(sys_seconds{d}.time_since_epoch().count()); };
    return Json{{"code", 1}, {"systime", now}, {"dend", at(tomorrow)}, {"wend", at(nextMonday)}, {"mend", at(nextMonth)}};
}

Json GameServers::ServerLogin(const std::string& server, const Pairs& query) {
    const std::string name = Value(query, "mname");
    Json accounts = store_.Read("accounts");
    if (name.empty() || !accounts.contains(name)) {
        return Code(-2);
    }
    // The entry for this server is looked up first and decides: busy on s2 and banned everywhere
    // gives -1 on s2 and -3 elsewhere. A refusal returns before the session changes, so the old
    // secret stays valid.
    for (const std::string& key : {name + "|" + server, name}) {
        const auto it = states_.find(key);
        if (it != states_.end()) {
            return Code(it->second == "ban" ? -3 : -1);
        }
    }
    Json player = store_.Read(PlayerFile(name));
    player["name"] = name;
    // A reference into player, so the changes below are saved when player is written.
    Json& session = player["servers"][server];
    // Only the first login on a server sets these, and later ones keep them. Account 1005 gets uid
    // 1005 and nickname "Player1005" on each server it enters.
    if (!session.contains("uid")) {
        // The store's own ids are whole numbers; one edited into anything else is no account.
        const std::string id = engine::Json::GetString(accounts[name], "id");
        const auto uid = Number(id);
        if (!uid) {
            return Code(-1);
        }
        session["uid"] = *uid;
        session["nickname"] = "Player" + id;
    }
    // A new login replaces the secret: a device still holding the old one can no longer write.
    const std::string secret = NewSecret();
    // The store gets only the hash, while the reply carries the secret itself; Load and Save hash
    // what the client sends and compare.
    session["secret"] = Hash(secret);
    // Remembers the last server entered, which Login returns as scode.
    accounts[name]["scode"] = server;
    if (!store_.Write(PlayerFile(name), player) || !store_.Write("accounts", accounts)) {
        return Code(-1);
    }
    return Json{{"code", 1}, {"uid", session["uid"]}, {"nickname", session["nickname"]}, {"secret", secret}};
}

Json GameServers::Load(const std::string& server, const Pairs& query) {
    const std::string name = Value(query, "mname");
    Json player = store_.Read(PlayerFile(name));
    if (name.empty() || !player.contains("servers") || !player["servers"].contains(server)) {
        return Code(-2);
    }
    Json& session = player["servers"][server];
    const std::string version = std::to_string(engine::Json::GetInt(session, "savever"));
    if (engine::Json::GetString(session, "secret") != Hash(Value(query, "secret"))) {
        // Unlike the -2 for a missing session above, this one carries the stored save version.
        return Json{{"code", -2}, {"ver", version}};
    }
    if (!session.contains("gamedata_data")) {
        // The password is made once and written before it is sent, since Save compares against the
        // stored one. Loading again before the first save returns the same password.
        if (!session.contains("savepwd")) {
            session["savepwd"] = NewSecret().substr(0, 12);
            if (!store_.Write(PlayerFile(name), player)) {
                return Code(0);
            }
        }
        return Json{{"code", -1}, {"gamedata_pwd", session["savepwd"]}};
    }
    // A session with data also has the other two fields: Save refuses without a savepwd and sets
    // savever together with the data.
    return Json{{"code", 1},
                {"gamedata_savever", session["savever"]},
                {"gamedata_pwd", session["savepwd"]},
                {"gamedata_data", session["gamedata_data"]}};
}

Json GameServers::Save(const std::string& server, const Pairs& query, const Pairs& body) {
    const std::string name = Value(query, "mname");
    const std::string data = Value(body, "gamedata_data");
    const auto savever = Number(Value(query, "gamedata_savever"));
    // Decoding only tests that the data is valid Base64; the text is stored as it came.
    if (name.empty() || data.empty() || !savever || !engine::Base64::Decode(data)) {
        return Code(0);
    }
    Json player = store_.Read(PlayerFile(name));
    if (!player.contains("servers") || !player["servers"].contains(server)) {
        return Code(-2);
    }
    Json& session = player["servers"][server];
    const std::int64_t stored = engine::Json::GetInt64(session, "savever");
    const Json refused = {{"code", -2}, {"ver", std::to_string(stored)}};
    // A wrong secret, a missing or wrong save password and an old version all get the same reply.
    // The version must grow: with 7 stored, 7 is refused and 8 or 20 is taken, so sending an
    // accepted save again is refused.
    if (engine::Json::GetString(session, "secret") != Hash(Value(query, "secret")) ||
        !session.contains("savepwd") || engine::Json::GetString(session, "savepwd") != Value(query, "gamedata_pwd") ||
        *savever <= stored) {
        return refused;
    }
    // Version and data change together in the local copy and reach the store in one write.
    session["savever"] = *savever;
    session["gamedata_data"] = data;
    if (!store_.Write(PlayerFile(name), player)) {
        return Code(0);
    }
    return Code(1);
}

}  // namespace standin
