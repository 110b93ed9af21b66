/*
 * Answers the SDK server's requests for period ends, score boards and feedback. The rows live in
 * memory and are loaded from the store by the constructor; each accepted upload writes them all
 * back, and a failed write undoes the change in memory. Feedback goes straight to a log and is not
 * kept in memory. Answer picks the handler by target, and the handlers that touch rows or the log
 * take the mutex themselves.
 */
#include "tools/standin-server/SdkServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "engine/base/Files.h"
#include "engine/base/Json.h"

namespace standin {
namespace {

using VerumoFW::Json;

// Knows and Answer compare these with the full target, query action included.
const std::string kDate = "/api/cfgdate.php";
const std::string kUpload = "/api/cfgpm.php?act=uploadpm3";
const std::string kBoard = "/api/cfgpm.php?act=getpm2";
const std::string kHistory = "/api/cfgpm.php?act=getpmhist2";
const std::string kFeedback = "/api/cfgfeedback.php?act=feedback";

// Their names in the store: a document of the rows and a log of one feedback a line.
const std::string kBoardsDocument = "boards";
const std::string kFeedbackLog = "feedback";

std::string Value(const SdkServer::Pairs& pairs, std::string_view key) {
    for (const auto& [k, v] : pairs) {
        if (k == key) {
            return v;
        }
    }
    return {};
}

// Nothing for a missing, empty, partly numeric or too large value, so a caller can either refuse
// it or fall back with value_or.
std::optional<std::int64_t> Number(const SdkServer::Pairs& pairs, std::string_view key) {
    const std::string text = Value(pairs, key);
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return n;
}

Json Code(int code, const std::string& msg = "") {
    Json reply = {{"code", code}};
    if (!msg.empty()) {
        reply["msg"] = msg;
    }
    return reply;
}

// The protocol has one code for "not taken": the client reports it as an answer that did not
// take, where an unknown code would be a broken reply.
Json NotStored() {
    return Code(-1, "not stored");
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing. So does a path
    // whose state can't be read, since only a clear "not found" gives false.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// Runs before the store appended feedback to <folder>/feedback.jsonl, readable to others as the
// umask had it: the log goes into the store, owner-only like the store's own, and never over a
// log the store already has.
void TakeOverFeedbackLog(const std::string& folder) {
    const std::string old = folder + "/" + kFeedbackLog + ".jsonl";
    if (!Exists(old)) {
        return;
    }
    const std::string store = GameStore::Folder(folder);
    const std::string path = store + "/" + kFeedbackLog + ".jsonl";
    if (const engine::Status made = engine::Files::CreateDirectories(store); !made) {
        std::cerr << "standin-server: " << made.error() << "\n";
        return;
    }
    // link fails when the new name exists, where rename would replace it; that is what protects a
    // log already in the store. It also keeps the file's content in place, with two names until
    // the old one is removed, so no feedback is copied or lost on the way.
    if (::link(old.c_str(), path.c_str()) != 0) {
        std::cerr << "standin-server: the feedback log " << old << " stays where it is: it cannot become " << path
                  << " (" << std::strerror(errno) << ")\n";
        return;
    }
    ::chmod(path.c_str(), 0600);
    ::unlink(old.c_str());
    std::cerr << "standin-server: moved the feedback log " << old << " into " << store << "\n";
}

// The next UTC midnight, Monday 00:00 and first of the month after `now`.
struct Ends {
    // Unix seconds, each strictly later than the time they were computed from.
    std::int64_t day, week, month;
};
Ends EndsAfter(std::int64_t now) {
    constexpr std::int64_t kDay = 86400;
    // Exactly at midnight this gives the following midnight: 86400 becomes 172800.
    const std::int64_t day = (now / kDay + 1) * kDay;
    // 1970-01-01 was a Thursday: days since the epoch + 3, mod 7, counts from Monday.
    const std::int64_t weekday = (now / kDay + 3) % 7;
    // Example: time 0 is a Thursday, so weekday is 3 and the result is day 4, Monday 5 January
    // 1970. On a Monday weekday is 0 and the result is the Monday a week later.
    const std::int64_t week = (now / kDay - weekday + 7) * kDay;
    std::time_t t = static_cast<std::time_t>(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    std::tm first{};
    // December rolls over into January of the next year, as tm_mon counts from 0.
    first.tm_year = utc.tm_mon == 11 ? utc.tm_year + 1 : utc.tm_year;
    first.tm_mon = (utc.tm_mon + 1) % 12;
    first.tm_mday = 1;
    // timegm reads the fields as UTC; mktime would shift the month's end by the machine's time
    // zone.
    return {day, week, static_cast<std::int64_t>(timegm(&first))};
}

}  // namespace

engine::Result<SdkServer::Settings> SdkServer::Settings::LoadFile(const std::string& path) {
    using R = engine::Result<Settings>;
    const auto text = engine::Files::ReadAll(path);
    if (!text.ok()) {
        return R::Failure("SDK settings: " + text.error());
    }
    const auto json = engine::Json::Parse(text.value());
    if (!json.ok() || !json.value().is_object()) {
        return R::Failure("SDK settings: " + path + " is not a JSON object");
    }
    const Json& asset = json.value();
    Settings settings;
    std::string address = "http://sdkserver.verumo.example/";
    // A missing field keeps its default, while a field of another type than text fails the load.
    // Each key is paired with the variable it fills.
    for (const auto& [key, field] : {std::pair{"正式服地址", &address}, std::pair{"andAdjustToken", &settings.salt}}) {
        if (asset.contains(key)) {
            if (!asset[key].is_string()) {
                return R::Failure(std::string("SDK settings: field ") + key + " is not a text");
            }
            *field = asset[key].get<std::string>();
        }
    }
    const std::size_t scheme = address.find("://");
    std::string host = scheme == std::string::npos ? address : address.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/:"));
    if (host.empty()) {
        return R::Failure("SDK settings: 正式服地址 names no host");
    }
    settings.host = host;
    return settings;
}

SdkServer::SdkServer(std::string root, std::function<std::int64_t()> clock)
    : store_(root + "/sdk"), clock_(std::move(clock)) {
    const std::string folder = root + "/sdk";
    // Before the tidying, which cuts a torn last line of the log it moved.
    TakeOverFeedbackLog(folder);
    // This server is the store's one writer, and it has not written yet.
    GameStore::Tidy(folder);
    // Comes last because it reads the boards from the tidied store and may write to it.
    Load(folder);
}

bool SdkServer::Knows(const std::string& target) const {
    return target == kDate || target == kUpload || target == kBoard || target == kHistory || target == kFeedback;
}

std::string SdkServer::Answer(const std::string& target, const Pairs& query, const Pairs& body) {
    Json reply;
    if (target == kDate) {
        reply = Date();
    } else if (target == kUpload) {
        reply = Upload(query);
    } else if (target == kBoard || target == kHistory) {
        reply = Board(query, target == kHistory);
    } else {
        // Whatever is left is handled as feedback, so a target has to pass Knows before it comes
        // here.
        reply = Feedback(query, body);
    }
    return reply.dump();
}

Json SdkServer::Date() const {
    // Read once, so the three ends belong to the same moment as the reported time.
    const std::int64_t now = clock_();
    const Ends ends = EndsAfter(now);
    return {{"code", 1}, {"systime", now}, {"dend", ends.day}, {"wend", ends.week}, {"mend", ends.month}};
}

Json SdkServer::Upload(const Pairs& query) {
    Row row;
    row.sid = Value(query, "sid");
    row.nickname = Value(query, "nickname");
    const auto ceng = Number(query, "ceng");
    const auto kind = Number(query, "pmtype");
    const auto end = Number(query, "end");
    if (row.sid.empty() || row.nickname.empty() || !ceng || !kind || !end) {
        return Code(-1, "missing sid, nickname, ceng, pmtype or end");
    }
    const std::int64_t limit = Number(query, "pmlimit").value_or(0);
    // A missing, unreadable, zero or negative limit means no limit. With a limit of 50, a score of
    // 50 is taken and 51 refused.
    if (limit > 0 && *ceng > limit) {
        return Code(-1, "ceng above pmlimit");
    }
    row.ceng = *ceng;
    row.pmType = static_cast<std::int32_t>(*kind);
    row.end = *end;
    row.country = Value(query, "country");
    row.continent = Value(query, "continent");
    row.ext1 = Value(query, "ext1");
    row.ext2 = Value(query, "ext2");
    row.icon = Value(query, "icon");
    row.iconk = Value(query, "iconk");
    row.time = clock_();
    // Held from the search to the end of the save, so the iterator stays valid and the undo steps
    // below remove exactly what this call changed.
    std::lock_guard lock(mutex_);
    // A player has one row per board type and period end. An upload with a new end adds a row, and
    // the finished period's row stays for the history query.
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) {
        return r.sid == row.sid && r.pmType == row.pmType && r.end == row.end;
    });
    if (it == rows_.end()) {
        rows_.push_back(row);
        // The new row is the last one while the lock is held, so pop_back takes back this row and
        // no other.
        if (!Save()) {
            rows_.pop_back();
            return NotStored();
        }
        return Code(1);
    }
    // A copy, because the row is overwritten before the save is known to have worked.
    const Row before = *it;
    // A lower score keeps the best one but takes the new name and details.
    row.ceng = std::max(row.ceng, it->ceng);
    *it = row;
    if (!Save()) {
        *it = before;  // what the board shows is what the store holds
        return NotStored();
    }
    return Code(1);
}

Json SdkServer::Board(const Pairs& query, bool history) const {
    const auto kind = Number(query, "pmtype");
    // Group 0, also the default, matches rows of every group, just as an empty country or
    // continent does below. A negative start or count is raised to 0.
    const std::int64_t group = Number(query, "group").value_or(0);
    const std::int64_t start = std::max<std::int64_t>(0, Number(query, "start").value_or(0));
    const std::int64_t count = std::max<std::int64_t>(0, Number(query, "count").value_or(100));
    const std::string country = Value(query, "country");
    const std::string continent = Value(query, "continent");
    const std::string sid = Value(query, "sid");
    const auto ended = Number(query, "end");
    if (!kind || (history && !ended)) {
        return Code(-1, "missing pmtype or end");
    }
    const std::int64_t now = clock_();
    std::vector<Row> board;
    {
        // The matching rows are copied under the lock, so sorting and building the reply don't
        // hold up uploads.
        std::lock_guard lock(mutex_);
        for (const Row& r : rows_) {
            // History wants the exact end of a past period; the current board takes each row whose
            // end is still ahead.
            const bool period = history ? r.end == *ended : r.end > now;
            if (r.pmType == *kind && period && (group == 0 || r.group == group) &&
                (country.empty() || r.country == country) && (continent.empty() || r.continent == continent)) {
                board.push_back(r);
            }
        }
    }
    if (board.empty()) {
        return Code(-1);
    }
    // Highest score first. Being stable, the sort keeps equal scores in the order of rows_, where
    // updates happen in place, so the player who entered first ranks higher.
    std::stable_sort(board.begin(), board.end(), [](const Row& a, const Row& b) { return a.ceng > b.ceng; });
    Json reply = Code(1);
    Json list = Json::array();
    // Start counts from 0 and ranks from 1, over the full filtered board: with 25 rows, start 20
    // and count 10 list ranks 21 to 25.
    for (std::int64_t i = start; i < static_cast<std::int64_t>(board.size()) && i < start + count; ++i) {
        list.push_back(RowJson(board[static_cast<std::size_t>(i)], i + 1));
    }
    reply["list"] = list;
    // The caller's own row is searched on the full board, so it is sent with its true rank even
    // when it is off the requested page. Without a row, "data" is left out.
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (board[i].sid == sid) {
            reply["data"] = RowJson(board[i], static_cast<std::int64_t>(i) + 1);
        }
    }
    if (Value(query, "needsum") == "1") {
        // Counts the rows after filtering, not those on the page.
        reply["sum"] = board.size();
    }
    return reply;
}

Json SdkServer::Feedback(const Pairs& query, const Pairs& body) {
    if (Value(query, "msg").empty()) {
        return Code(-1, "empty feedback");
    }
    Json entry = {{"time", clock_()}};
    for (const char* key : {"sid", "nickname", "country", "continent", "adid", "msg", "mail", "pkg", "ver"}) {
        // A field the client did not send is stored as an empty text, so log entries have the same
        // keys.
        entry[key] = Value(query, key);
    }
    entry["data1"] = Value(body, "data1");
    entry["data2"] = Value(body, "data2");
    // Taken only for the append, as the entry above is local to this call.
    std::lock_guard lock(mutex_);
    return store_.Append(kFeedbackLog, {entry}) ? Code(1) : NotStored();
}

// One shape serves both replies and the store, so a renamed key here changes the protocol and must
// be matched in RowOf, or stored rows lose that field on the next start.
Json SdkServer::RowJson(const Row& r, std::int64_t rank) {
    return {{"pm_sid", r.sid},         {"pm_ceng", r.ceng},         {"pm_paiming", rank},
            {"pm_group", r.group},     {"pm_icon", r.icon},         {"pm_iconk", r.iconk},
            {"pm_nickname", r.nickname}, {"pm_ext1", r.ext1},       {"pm_ext2", r.ext2},
            {"pm_time", r.time},       {"pm_type", r.pmType},       {"pm_end", r.end},
            {"pm_country", r.country}, {"pm_continent", r.continent}};
}

// Leaves out pm_paiming: a rank depends on the query, so Board works it out anew.
SdkServer::Row SdkServer::RowOf(const Json& r) {
    Row row;
    row.sid = engine::Json::GetString(r, "pm_sid");
    row.ceng = engine::Json::GetInt64(r, "pm_ceng");
    row.group = engine::Json::GetInt64(r, "pm_group");
    row.icon = engine::Json::GetString(r, "pm_icon");
    row.iconk = engine::Json::GetString(r, "pm_iconk");
    row.nickname = engine::Json::GetString(r, "pm_nickname");
    row.ext1 = engine::Json::GetString(r, "pm_ext1");
    row.ext2 = engine::Json::GetString(r, "pm_ext2");
    row.time = engine::Json::GetInt64(r, "pm_time");
    row.pmType = engine::Json::GetInt(r, "pm_type");
    row.end = engine::Json::GetInt64(r, "pm_end");
    row.country = engine::Json::GetString(r, "pm_country");
    row.continent = engine::Json::GetString(r, "pm_continent");
    return row;
}

void SdkServer::Load(const std::string& folder) {
    const std::string old = folder + "/" + kBoardsDocument + ".json";
    // The old file is used only while the store has no boards document, so a leftover can't
    // replace newer rows.
    const bool takeOver = !Exists(GameStore::Folder(folder) + "/" + kBoardsDocument + ".json") && Exists(old);
    Json rows;
    if (takeOver) {
        // A run before the store kept the rows as a bare array beside it.
        const auto text = engine::Files::ReadAll(old);
        auto json = engine::Json::Parse(text.value_or(""), 2 * GameStore::kMaxDepth);
        // A failed read is parsed as empty text, which is why the reason below asks about the read
        // before the parse.
        if (!text || !json || !json.value().is_array()) {
            const std::string why = !text ? text.error() : !json ? json.error() : "it holds no JSON array";
            std::cerr << "standin-server: the boards file " << old << " of an earlier run is not taken over (" << why
                      << "); it stays as it is and the boards start empty\n";
            return;
        }
        rows = std::move(json).value();
    } else {
        Json document = store_.Read(kBoardsDocument);
        // A document without "rows" gives null here, which the array test turns into an empty
        // start.
        rows = std::move(document["rows"]);
    }
    if (!rows.is_array()) {
        return;
    }
    for (const Json& r : rows) {
        // Entries that are no objects are skipped, and the rest still load.
        if (r.is_object()) {
            rows_.push_back(RowOf(r));
        }
    }
    // The old file goes once the store holds its rows.
    if (takeOver && Save()) {
        ::unlink(old.c_str());
        std::cerr << "standin-server: moved the boards file " << old << " into " << GameStore::Folder(folder) << "\n";
    }
}

// Writes out all rows, not just the changed one. It takes no lock: Upload holds the mutex when
// calling it, and Load runs within the constructor.
bool SdkServer::Save() const {
    Json rows = Json::array();
    for (const Row& r : rows_) {
        // Rank 0 is a filler, since RowOf does not read it back.
        rows.push_back(RowJson(r, 0));
    }
    const Json document = {{"rows", std::move(rows)}};
    return store_.Write(kBoardsDocument, document);
}

}  // namespace standin
