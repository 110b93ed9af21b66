/*
 * Answers the game's web requests and the control posts from JSON documents held in memory and
 * written through to a GameStore. AddTo registers one service per host; each passes its requests
 * to Answer, which picks a handler by target, while Control stores the mail, notices, events and
 * gift codes that the handlers later serve. Both hold mutex_ for the whole request, so handlers
 * and helpers run without locking of their own. A handler that changes a document edits the copy
 * from Doc and then calls Save, reporting success only if that worked. The action log bypasses the
 * documents and is appended directly.
 */
#include "tools/standin-server/PlayerServices.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/base/Json.h"
#include "tools/standin-server/StandinServer.h"

namespace standin {
namespace {

using VerumoFW::Json;
using Pairs = PlayerServices::Pairs;

// All numbered game servers share the "server" row. A target is compared as a whole, path and act
// together, so each string here must equal the one Answer tests for.
const std::map<std::string, std::vector<std::string>>& Endpoints() {
    static const std::map<std::string, std::vector<std::string>> endpoints = {
        {"server",
         {"/zl.html?act=uploadpm2", "/zl.html?act=getpm2", "/zl.html?act=getpmhist2", "/zl.html?act=getmatch",
          "/nickname.html?act=setnickname"}},
        {"api",
         {"/api/mail.php?act=check", "/api/mail.php?act=gonggao", "/api/ddl_card.php?act=use3",
          "/api/feedback.php?act=feedback", "/api/vade.php?act=uploadlog"}},
        {"member", {"/servers.html?act=huodongv2"}},
        {"", {"/order.html?act=add"}},
    };
    return endpoints;
}

// "s1" and "s12" pass; "s", "s1a" and "server" do not.
bool IsServerLabel(const std::string& label) {
    return label.size() >= 2 && label[0] == 's' &&
           std::all_of(label.begin() + 1, label.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The first of several equal keys counts. A missing key and an empty value look the same to the
// caller.
std::string Value(const Pairs& pairs, const std::string& key) {
    for (const auto& [k, v] : pairs) {
        if (k == key) {
            return v;
        }
    }
    return "";
}

// A whole decimal number (an optional "-", then 1 to 18 digits), or nothing.
std::optional<std::int64_t> Number(const Pairs& pairs, const std::string& key) {
    const std::string text = Value(pairs, key);
    // Skips a leading minus. The size test after it turns away both an empty text and a lone "-".
    // Eighteen digits fit in 64 bits, so strtoll cannot overflow; "+5", " 5" and "5x" are refused.
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits || text.size() - digits > 18 ||
        !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::strtoll(text.c_str(), nullptr, 10);
}

Json Code(int code, const std::string& error = "") {
    Json reply = {{"code", code}};
    if (!error.empty()) {
        reply["error"] = error;
    }
    return reply;
}

// The answer to a request whose change could not be stored: the client takes it as a failure.
Json NotStored() {
    return Code(0, "the change could not be stored");
}

}  // namespace

PlayerServices::PlayerServices(std::string root, std::function<std::int64_t()> clock)
    : store_(std::move(root)), clock_(std::move(clock)) {}

// "s12" is looked up in the "server" row, other labels under their own name. An unlisted label is
// simply unknown.
bool PlayerServices::Knows(const std::string& label, const std::string& target) {
    const auto it = Endpoints().find(IsServerLabel(label) ? "server" : label);
    return it != Endpoints().end() && std::find(it->second.begin(), it->second.end(), target) != it->second.end();
}

// The handlers keep a reference to `services`, so it must live as long as `server` may call them.
// The label is captured by value because the loop's own variable is gone by then.
void PlayerServices::AddTo(StandinServer& server, PlayerServices& services, const std::string& domain,
                           const std::string& salt) {
    std::vector<std::string> labels = {"api", "member", ""};
    for (const auto& [code, ip] : GameServers::Servers()) {
        labels.push_back(code);
    }
    for (const std::string& label : labels) {
        StandinServer::Service service;
        service.host = label.empty() ? domain : label + "." + domain;
        service.salt = salt;
        service.knows = [label](const std::string& target) { return Knows(label, target); };
        service.answer = [&services, label](const std::string& target, const Pairs& query, const Pairs& body) {
            return services.Answer(label, target, query, body);
        };
        if (label == "api") {
            // One service answers the control addresses.
            service.control = [&services](const std::string& what, const Pairs& form, std::string& answer) {
                return services.Control(what, form, answer);
            };
        }
        server.AddService(std::move(service));
    }
}

std::string PlayerServices::Answer(const std::string& label, const std::string& target, const Pairs& query,
                                   const Pairs& body) {
    // Held until the reply is dumped: handlers read, change and save documents through references,
    // and a second request in between could change or drop what they point to.
    std::lock_guard lock(mutex_);
    Json reply;
    if (target == "/zl.html?act=uploadpm2") {
        reply = UploadPM(label, query);
    } else if (target == "/zl.html?act=getpm2" || target == "/zl.html?act=getpmhist2") {
        reply = Board(label, query, target == "/zl.html?act=getpmhist2");
    } else if (target == "/zl.html?act=getmatch") {
        reply = Match(label, query);
    } else if (target == "/nickname.html?act=setnickname") {
        reply = SetNickname(label, query);
    } else if (target == "/api/mail.php?act=check" || target == "/api/mail.php?act=gonggao") {
        reply = Mail(query, target == "/api/mail.php?act=gonggao");
    } else if (target == "/servers.html?act=huodongv2") {
        reply = Events(query);
    } else if (target == "/api/ddl_card.php?act=use3") {
        reply = GiftCode(query);
    } else if (target == "/api/feedback.php?act=feedback") {
        if (Value(query, "msg").empty()) {
            reply = Code(-1, "empty feedback");
        } else {
            // Only these keys are kept, whatever else the query carries; one that was not sent is
            // stored as an empty text.
            Json entry = Json::object();
            for (const char* key : {"nickname", "scode", "sid", "country", "continent", "adid", "msg", "mail",
                                    "pkg", "ver"}) {
                entry[key] = Value(query, key);
            }
            reply = Keep("feedback", std::move(entry));
        }
    } else if (target == "/api/vade.php?act=uploadlog") {
        reply = UploadLog(query, body);
    } else {
        // Whatever matched nothing above is handled as an order. Answer does not test the target
        // itself, so callers ask Knows first, and a new endpoint needs a branch here as well as
        // its entry in Endpoints.
        reply = Order(query);
    }
    return reply.dump();
}

int PlayerServices::Control(const std::string& what, const Pairs& form, std::string& answer) {
    static const std::map<std::string, std::vector<std::string>> fields = {
        {"mail", {"userid", "scode", "title", "content", "lang"}},
        {"notice", {"title", "content", "lang"}},
        {"event", {"name", "content"}},
    };
    std::lock_guard lock(mutex_);
    if (what == "giftcode") {
        const std::string code = Value(form, "code");
        if (code.empty()) {
            answer = "giftcode needs a code";
            return 400;
        }
        // Gift codes are keyed by the code, not kept in a list with ids. An empty usedBy means not
        // yet used, and posting an existing code replaces its entry with an unused one.
        Doc("giftcodes")[code] = {{"reward", Value(form, "reward")}, {"usedBy", ""}};
        if (!Save("giftcodes")) {
            answer = "the gift code could not be stored";
            return 500;
        }
        answer = code;
        return 200;
    }
    const auto it = fields.find(what);
    if (it == fields.end()) {
        // Zero leaves the address to the caller; `answer` is not touched.
        return 0;
    }
    // Only one field per kind must be filled. The others are stored as empty texts, which Mail
    // reads as no limit: an empty scode reaches every server and an empty lang every language.
    const std::string required = what == "mail" ? "userid" : what == "event" ? "name" : "title";
    if (Value(form, required).empty()) {
        answer = what + " needs " + required;
        return 400;
    }
    Json item = Json::object();
    for (const std::string& key : it->second) {
        item[key] = Value(form, key);
    }
    item["time"] = clock_();
    const auto id = Post(what == "mail" ? "mail" : what == "notice" ? "notices" : "events", std::move(item));
    if (!id) {
        answer = "the " + what + " could not be stored";
        return 500;
    }
    answer = std::to_string(*id);
    return 200;
}

// The store is read at the first use of a name. Adding other documents to the std::map does not
// move this one, so the reference holds until a failed Save of the same name erases it.
Json& PlayerServices::Doc(const std::string& name) {
    auto it = docs_.find(name);
    if (it == docs_.end()) {
        it = docs_.emplace(name, store_.Read(name)).first;
    }
    return it->second;
}

bool PlayerServices::Save(const std::string& name) {
    // Doc finds the changed copy in memory here, so this writes the caller's edits rather than
    // reading the file.
    if (store_.Write(name, Doc(name))) {
        return true;
    }
    // What memory holds must be what the store holds: the next use reads the stored one again.
    docs_.erase(name);
    return false;
}

std::optional<std::int64_t> PlayerServices::Post(const std::string& name, Json item) {
    Json& doc = Doc(name);
    // Ids go on from the highest handed out, even when the document had to start afresh.
    const auto id = store_.TakeId(name, engine::Json::GetInt64(doc, "next", 1));
    if (!id) {
        return std::nullopt;
    }
    item["id"] = *id;
    doc["next"] = *id + 1;
    // On the first post "list" does not exist yet; push_back turns the new null value into an
    // array.
    doc["list"].push_back(std::move(item));
    // A failure here leaves the id used up, so ids may have gaps but still rise.
    if (!Save(name)) {
        return std::nullopt;
    }
    return id;
}

// For entries that are only collected: the sender learns whether the entry was stored, not its id.
Json PlayerServices::Keep(const std::string& name, Json entry) {
    entry["time"] = clock_();
    return Post(name, std::move(entry)) ? Code(1) : NotStored();
}

Json PlayerServices::UploadPM(const std::string& server, const Pairs& query) {
    const std::string sid = Value(query, "sid");
    const auto ceng = Number(query, "ceng");
    const auto kind = Number(query, "pmtype");
    const auto end = Number(query, "end");
    if (sid.empty() || !ceng || !kind || !end) {
        return Code(-1, "missing sid, ceng, pmtype or end");
    }
    const std::string name = "boards-" + server;
    // A document nests as kind, then period end, then sid. Turning the numbers back into text
    // gives one key per value, so "007" and "7" meet in the same board. These keys are numeric, so
    // they cannot clash with the "uploads" counter beside them.
    Json& period = Doc(name)[std::to_string(*kind)][std::to_string(*end)];
    Json row = {{"sid", sid}, {"ceng", *ceng}};
    for (const char* key : {"nickname", "country", "continent", "ext1", "ext2", "icon", "iconk"}) {
        row[key] = Value(query, key);
    }
    if (period.contains(sid)) {
        // A lower score keeps the best one (and when it was reached) but takes the new details.
        const Json& old = period[sid];
        // With 50 stored at place 3, an upload of 40 or 50 keeps ceng 50 and place 3 but takes the
        // new nickname and the rest. An upload of 60 passes by and gets a new place below.
        if (old.value("ceng", std::int64_t{0}) >= *ceng) {
            row["ceng"] = old["ceng"];
            row["at"] = old["at"];
        }
    }
    // "at" is a running number, not a time. It moves on only for a first or a better score, so
    // whoever reached a score earlier has the lower number and wins the tie in Ranked.
    if (!row.contains("at")) {
        Json& doc = Doc(name);
        const std::int64_t at = engine::Json::GetInt64(doc, "uploads", 0) + 1;
        doc["uploads"] = at;
        row["at"] = at;
    }
    period[sid] = std::move(row);
    return Save(name) ? Code(1) : NotStored();
}

// An empty country or continent lets every row through; when both are given, both must match. The
// rows are copies, so callers may strip or move them without changing the stored board.
std::vector<Json> PlayerServices::Ranked(const Json& rows, const Pairs& query) const {
    const std::string country = Value(query, "country");
    const std::string continent = Value(query, "continent");
    std::vector<Json> board;
    for (const auto& [sid, row] : rows.items()) {
        if ((country.empty() || row.value("country", "") == country) &&
            (continent.empty() || row.value("continent", "") == continent)) {
            board.push_back(row);
        }
    }
    // Higher ceng first, then lower "at". Rows of 50 at 7, 50 at 3 and 60 at 9 come out as 60,
    // then 50 at 3, then 50 at 7.
    std::sort(board.begin(), board.end(), [](const Json& a, const Json& b) {
        const auto ca = a.value("ceng", std::int64_t{0});
        const auto cb = b.value("ceng", std::int64_t{0});
        return ca != cb ? ca > cb : a.value("at", std::int64_t{0}) < b.value("at", std::int64_t{0});
    });
    return board;
}

Json PlayerServices::Board(const std::string& server, const Pairs& query, bool history) {
    const auto kind = Number(query, "pmtype");
    const auto count = Number(query, "count");
    const auto start = Number(query, "start");
    const auto ended = Number(query, "end");
    if (!kind || !count || !start || *count < 0 || *start < 0 || (history && !ended)) {
        return Code(-1, "missing pmtype, count, start or end");
    }
    // A copy with a default: asking for a kind nobody has uploaded to gives an empty board and
    // adds nothing to the document.
    const Json periods = Doc("boards-" + server).value(std::to_string(*kind), Json::object());
    // The current board: the first period that has not ended yet.
    bool found = history;
    std::int64_t chosen = history ? *ended : 0;
    if (!history) {
        const std::int64_t now = clock_();
        for (const auto& [end, rows] : periods.items()) {
            const std::int64_t e = std::strtoll(end.c_str(), nullptr, 10);
            // The keys are texts, and as text "1000" sorts before "900", so the nearest end is
            // found by comparing numbers. At time 950 with ends 900, 1000 and 2000 the choice is
            // 1000. A period that ends exactly now is over.
            if (e > now && (!found || e < chosen)) {
                chosen = e;
                found = true;
            }
        }
    }
    std::vector<Json> board;
    // A period that is not stored is no error: the reply has code 1 and an empty list.
    if (found && periods.contains(std::to_string(chosen))) {
        board = Ranked(periods[std::to_string(chosen)], query);
    }
    Json list = Json::array();
    // Start 10 and count 5 on a board of 12 rows give indexes 10 and 11, ranked 11 and 12. A start
    // past the end gives no rows. Number allows at most 18 digits, so the sum of start and count
    // cannot overflow.
    for (std::int64_t i = *start; i < static_cast<std::int64_t>(board.size()) && i < *start + *count; ++i) {
        Json row = board[static_cast<std::size_t>(i)];
        // The tie-break number serves only the ordering and stays out of replies.
        row.erase("at");
        row["rank"] = i + 1;
        list.push_back(std::move(row));
    }
    Json reply = Code(1);
    reply["list"] = std::move(list);
    if (found) {
        reply["end"] = chosen;
    }
    if (Value(query, "needsum") == "1") {
        // Counts the whole board after the country and continent filter, not just the rows sent.
        reply["sum"] = board.size();
    }
    return reply;
}

Json PlayerServices::Match(const std::string& server, const Pairs& query) {
    const auto kind = Number(query, "pmtype");
    const auto ceng = Number(query, "ceng");
    const auto count = Number(query, "count");
    if (!kind || !ceng || !count || *count < 0) {
        return Code(-1, "missing pmtype, ceng or count");
    }
    const std::int64_t now = clock_();
    const std::string sid = Value(query, "sid");
    std::vector<Json> near;
    const Json periods = Doc("boards-" + server).value(std::to_string(*kind), Json::object());
    // Takes rows from every period still running, not only the nearest as Board does.
    for (const auto& [end, rows] : periods.items()) {
        if (std::strtoll(end.c_str(), nullptr, 10) > now) {
            for (Json& row : Ranked(rows, query)) {
                if (row.value("sid", "") != sid) {
                    near.push_back(std::move(row));
                }
            }
        }
    }
    const auto distance = [&](const Json& row) { return std::llabs(row.value("ceng", std::int64_t{0}) - *ceng); };
    // A stable sort keeps the order of Ranked where distances are equal. For ceng 100, the rows
    // 103, 98, 97 become 98, then 103, then 97, the last two both being 3 away.
    std::stable_sort(near.begin(), near.end(), [&](const Json& a, const Json& b) { return distance(a) < distance(b); });
    Json list = Json::array();
    for (std::size_t i = 0; i < near.size() && static_cast<std::int64_t>(i) < *count; ++i) {
        near[i].erase("at");
        list.push_back(std::move(near[i]));
    }
    Json reply = Code(1);
    reply["list"] = std::move(list);
    return reply;
}

Json PlayerServices::SetNickname(const std::string& server, const Pairs& query) {
    const std::string nickname = Value(query, "nickname");
    const std::string uname = Value(query, "uname");
    if (nickname.empty() || uname.empty()) {
        return Code(-2, "no nickname or account name");
    }
    const std::string name = "nicknames-" + server;
    Json& names = Doc(name);
    // The document maps nickname to account, so this one lookup finds the owner. An account may
    // set its present nickname again.
    if (names.contains(nickname) && names[nickname] != uname) {
        return Code(-1, "the nickname is taken");
    }
    // An account holds one nickname: its old entry goes before the new one is added, which frees
    // the old name for others. erase returns the next position, so the walk never steps on from a
    // removed entry.
    for (auto it = names.begin(); it != names.end();) {
        it = *it == uname ? names.erase(it) : std::next(it);
    }
    names[nickname] = uname;
    if (!Save(name)) {
        return NotStored();
    }
    Json reply = Code(1);
    reply["nickname"] = nickname;
    return reply;
}

Json PlayerServices::Mail(const Pairs& query, bool notices) {
    const auto after = Number(query, "lasttime");
    if (!after) {
        return Code(-1, "missing lasttime");
    }
    const std::string userid = Value(query, "userid");
    const std::string scode = Value(query, "scode");
    const std::string lang = Value(query, "lang");
    Json list = Json::array();
    for (const Json& item : Doc(notices ? "notices" : "mail").value("list", Json::array())) {
        const std::string to = item.value("userid", "all");
        const std::string server = item.value("scode", "");
        const std::string itemLang = item.value("lang", "");
        // Despite its name, lasttime is compared with ids: 7 returns the items from 8 up. Notices
        // skip the player and server tests, but the language test holds for both kinds, where an
        // empty language on either side matches.
        if (item.value("id", std::int64_t{0}) > *after && (notices || to == "all" || to == userid) &&
            (notices || server.empty() || server == scode) &&
            (lang.empty() || itemLang.empty() || itemLang == lang)) {
            list.push_back(item);
        }
    }
    Json reply = Code(1);
    reply["list"] = std::move(list);
    return reply;
}

Json PlayerServices::Events(const Pairs& query) {
    const auto after = Number(query, "last");
    if (!after) {
        return Code(-2, "missing last");
    }
    Json list = Json::array();
    for (const Json& item : Doc("events").value("list", Json::array())) {
        if (item.value("id", std::int64_t{0}) > *after) {
            list.push_back(item);
        }
    }
    // Unlike Mail, which sends an empty list with code 1, having nothing new is a code of its own
    // here.
    if (list.empty()) {
        return Code(-1);
    }
    Json reply = Code(1);
    reply["list"] = std::move(list);
    return reply;
}

Json PlayerServices::GiftCode(const Pairs& query) {
    const std::string code = Value(query, "code");
    Json& codes = Doc("giftcodes");
    if (code.empty() || !codes.contains(code)) {
        return Code(-4, "no such gift code");
    }
    Json& entry = codes[code];
    if (!entry.value("usedBy", "").empty()) {
        return Code(-2, "the gift code was used");
    }
    const std::string userid = Value(query, "userid");
    // An empty usedBy would leave the code unused, so a request without a userid is marked "?".
    entry["usedBy"] = userid.empty() ? "?" : userid;
    entry["usedAt"] = clock_();
    // The reply is filled before Save, because a failed Save erases the document that `entry`
    // refers to. The reward goes out only when the use has been stored.
    Json reply = Code(1);
    reply["cid"] = Value(query, "cid");
    reply["reward"] = entry.value("reward", "");
    return Save("giftcodes") ? reply : NotStored();
}

Json PlayerServices::UploadLog(const Pairs& query, const Pairs& body) {
    const auto data = engine::Json::Parse(Value(body, "data"), GameStore::kMaxDepth);
    // The order of the tests matters: value() needs a successful parse, and indexing a constant
    // object needs the key to be there.
    if (!data.ok() || !data.value().is_object() || !data.value().contains("target") ||
        !data.value()["target"].is_array()) {
        return Code(-1, "the data field holds no record list");
    }
    // The log only grows: its records are added to the end of the file, never rewritten.
    std::vector<Json> entries;
    const std::int64_t now = clock_();
    // Each record becomes a line of its own that repeats sid, channel and time, so a line can be
    // read without its neighbours. An empty record list adds nothing and still answers 1.
    for (const Json& record : data.value()["target"]) {
        entries.push_back(
            {{"sid", Value(query, "sid")}, {"channel", Value(query, "channel")}, {"record", record}, {"time", now}});
    }
    return store_.Append("actionlogs", entries) ? Code(1) : NotStored();
}

Json PlayerServices::Order(const Pairs& query) {
    const std::string ext = Value(query, "ext");
    std::vector<std::string> values;
    // Splits at "||" and keeps empty parts, so "a||b||" gives "a", "b" and "". Positions therefore
    // stay fixed even when a value is left out.
    for (std::size_t begin = 0;;) {
        const std::size_t bars = ext.find("||", begin);
        values.push_back(ext.substr(begin, bars == std::string::npos ? std::string::npos : bars - begin));
        if (bars == std::string::npos) {
            break;
        }
        begin = bars + 2;
    }
    // Exactly ten values means nine separators. The seventh, at index 6, is the key of the order
    // and may not be empty.
    if (values.size() != 10 || values[6].empty()) {
        return Code(-3, "ext is not an order's ten values");
    }
    Json& orders = Doc("orders");
    // A repeated order number leaves the first entry as it was, so sending a request again cannot
    // overwrite its ext, pid or time.
    if (orders.contains(values[6])) {
        return Code(-1, "the order is already there");
    }
    orders[values[6]] = {{"ext", ext}, {"pid", Value(query, "pid")}, {"time", clock_()}};
    if (!Save("orders")) {
        return NotStored();
    }
    Json reply = Code(1);
    reply["order"] = values[6];
    return reply;
}

}  // namespace standin
