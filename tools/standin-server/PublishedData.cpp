/*
 * Serves published game data and players' saved levels from JSON documents in a GameStore. Find
 * turns a request target into a Kind. Answer then takes the mutex, runs the handler for that kind
 * and dumps its reply as text. Control replaces one entry of a document under the same mutex. The
 * handlers take no lock themselves and read their document from the store on each request, so a
 * publish shows in the next answer. Seed runs from the constructor, before a request can arrive.
 */
#include "tools/standin-server/PublishedData.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include "engine/base/Json.h"
#include "net/protocol/DataFolder.h"

namespace standin {
namespace {

using VerumoFW::Json;

// Names of the store's documents. Sheets and level data are keyed by code, levels by mode and
// saved levels by player id, while the versions document has the single key "list".
constexpr const char* kSheets = "published-sheets";
constexpr const char* kLevelData = "published-leveldata";
constexpr const char* kLevels = "published-levels";
constexpr const char* kSaved = "published-savedlevels";
constexpr const char* kVersions = "published-versions";

// The most records one window answer carries.
constexpr std::int64_t kMaxWindow = 500;

// The first pair with the key wins. A missing key and an empty value both give "", so callers
// can't tell them apart and treat both as not given.
std::string Value(const PublishedData::Pairs& pairs, std::string_view key) {
    const auto it = std::find_if(pairs.begin(), pairs.end(), [key](const auto& p) { return p.first == key; });
    return it == pairs.end() ? std::string() : it->second;
}

// A whole decimal number with an optional minus sign, or nothing.
std::optional<std::int64_t> Number(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so the end test is what refuses
    // "12x", which would otherwise pass as 12. A number too large for 64 bits fails through ec.
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

Json Code(int code) {
    return Json{{"code", code}};
}

// The time of each set is what PublishedSet compares with the caller's, so a client holding an
// older copy, or none, gets the seeded rows. The "abname" row names the bundle that Seed puts in
// place.
Json SeedSheets(std::int64_t now) {
    Json sheets = Json::object();
    sheets["sorrelgatev101"] = {
        {"updtime", now},
        {"data",
         Json::array({Json{{"id", 1}, {"key", "coins_per_level"}, {"value", "10"}},
                      Json{{"id", 2}, {"key", "hint_price"}, {"value", "100"}},
                      Json{{"id", 3}, {"key", "rating_from_level"}, {"value", "5"}}})}};
    sheets["updatetest"] = {{"updtime", now},
                            {"data", Json::array({Json{{"ver", 1}, {"abname", PublishedData::kSeedBundleName}}})}};
    return sheets;
}

Json SeedLevelData(std::int64_t now) {
    Json levels = Json::array();
    for (int n = 1; n <= 20; ++n) {
        // Integer division makes steps: level 1 has size 3 and 2 pairs, level 5 is the first of
        // size 4, and level 20 reaches size 7 (3 + 19 / 4) with 8 pairs (2 + 19 / 3).
        levels.push_back({{"levelnum", n}, {"size", 3 + (n - 1) / 4}, {"pairs", 2 + (n - 1) / 3}});
    }
    Json sets = Json::object();
    sets["leveldata"] = {{"updtime", now}, {"data", levels}};
    return sets;
}

Json SeedLevels(std::int64_t now) {
    Json records = Json::array();
    for (int n = 1; n <= 100; ++n) {
        // The size grows by one every 15 levels: 1 to 15 have size 3, 16 starts size 4 and 100 has
        // size 9.
        records.push_back({{"levelnum", n}, {"updtime", now}, {"size", 3 + (n - 1) / 15}});
    }
    Json modes = Json::object();
    modes["classic"] = records;
    return modes;
}

Json SeedVersions() {
    // Versions filters on "level": a caller at level 9 sees the first entry alone, one at level 10
    // sees both.
    return Json::array({Json{{"ver", "1.0.0"}, {"level", 0}, {"info", "first release"}},
                        Json{{"ver", "1.1.0"}, {"level", 10}, {"info", "more levels"}}});
}

}  // namespace

PublishedData::PublishedData(std::string root, std::function<std::int64_t()> clock, const std::string& seedBundle,
                             const std::string& package)
    : store_(root), clock_(std::move(clock)) {
    // Needs store_ and clock_, which the initializer list has set by now. It takes no lock, since
    // no other thread can know the object yet.
    Seed(root, seedBundle, package);
}

void PublishedData::Seed(const std::string& root, const std::string& seedBundle, const std::string& package) {
    // The sheets document alone decides whether these four documents are written. Saved levels are
    // not seeded. One clock reading gives all the sets and records the same change time.
    if (store_.Read(kSheets).empty()) {
        const std::int64_t now = clock_();
        store_.Write(kSheets, SeedSheets(now));
        store_.Write(kLevelData, SeedLevelData(now));
        store_.Write(kLevels, SeedLevels(now));
        store_.Write(kVersions, Json{{"list", SeedVersions()}});
    }
    if (seedBundle.empty()) {
        return;
    }
    const auto folder = VerumoFW::DataFolder::Join(root + "/files/uploadfiles", package);
    // The package name becomes a folder name, so it has to pass both tests before a path is built
    // from it. A refusal skips the bundle only; the documents above are seeded by then.
    if (!folder || !VerumoFW::DataFolder::IsPlainName(package)) {
        std::cerr << "standin-server: package name refused: " << package << "\n";
        return;
    }
    const std::filesystem::path target = std::filesystem::path(*folder) / kSeedBundleName;
    std::error_code ec;
    // A bundle already in place is kept, even when seedBundle names a different file.
    if (std::filesystem::exists(target, ec)) {
        return;
    }
    std::filesystem::create_directories(*folder, ec);
    const std::filesystem::path temp = target.string() + ".part";
    // The copy goes to a ".part" file and gets its final name by a rename, so a half-copied bundle
    // does not appear under the served name. A ".part" left by a broken run is overwritten. The
    // error of create_directories must be tested first, because copy_file reuses ec. The comma
    // expression is there because rename returns nothing and reports through ec.
    if (ec || !std::filesystem::copy_file(seedBundle, temp, std::filesystem::copy_options::overwrite_existing, ec) ||
        (std::filesystem::rename(temp, target, ec), ec)) {
        std::filesystem::remove(temp, ec);
        std::cerr << "standin-server: cannot place the seed bundle " << seedBundle << "\n";
    }
}

std::optional<PublishedData::Kind> PublishedData::Find(const std::string& target) {
    static const std::map<std::string, Kind> kinds = {
        {"/servers.html?act=gameexcel", Kind::Sheet},       {"/api/level.php?act=getpass", Kind::LevelData},
        {"/api/level.php?act=getlevel", Kind::Levels},      {"/api/vade.php?act=levelconfig", Kind::LevelConfig},
        {"/api/level.php?act=savelevel", Kind::SaveLevel}, {"/api/level.php?act=loadlevel", Kind::LoadLevel},
        {"/api/vade.php?act=verlist", Kind::Versions}};
    // The whole target has to match, path and "?act=" together, so a target with further
    // parameters attached is not found.
    const auto it = kinds.find(target);
    return it == kinds.end() ? std::nullopt : std::optional<Kind>(it->second);
}

std::string PublishedData::Answer(Kind kind, const Pairs& query, const Pairs& body) {
    // Held for the whole request, so SaveLevel's read, change and write can't interleave with
    // another save or a Control call. A handler that locked the mutex again would hang or worse,
    // as it is not recursive.
    std::lock_guard lock(mutex_);
    Json reply;
    switch (kind) {
        case Kind::Sheet:
            reply = PublishedSet(kSheets, query);
            break;
        case Kind::LevelData:
            reply = PublishedSet(kLevelData, query);
            break;
        case Kind::Levels:
            reply = Levels(query);
            break;
        case Kind::LevelConfig:
            reply = LevelConfig();
            break;
        case Kind::SaveLevel:
            reply = SaveLevel(query, body);
            break;
        case Kind::LoadLevel:
            reply = LoadLevel(query);
            break;
        case Kind::Versions:
            reply = Versions(query);
            break;
    }
    return engine::Json::Dump(reply);
}

Json PublishedData::PublishedSet(const char* document, const Pairs& query) const {
    const Json sets = store_.Read(document);
    const auto set = sets.find(Value(query, "code"));
    if (set == sets.end() || !set->is_object()) {
        return Code(-1);
    }
    const std::int64_t published = engine::Json::GetInt64(*set, "updtime", 0);
    const auto held = Number(Value(query, "updtime"));
    // With a set published at 1000, a caller sending 1000 gets "unchanged" and one sending 999
    // gets the set. A missing or unreadable time counts as holding nothing and also gets the set.
    if (held && *held >= published) {
        return Json{{"code", 0}, {"info", "unchanged"}};
    }
    Json reply = *set;
    // Set after the copy, so a "code" field inside the published set can't hide the status.
    reply["code"] = 1;
    return reply;
}

Json PublishedData::Levels(const Pairs& query) const {
    const auto start = Number(Value(query, "start"));
    const auto limit = Number(Value(query, "limit"));
    const auto lastend = Number(Value(query, "lastend"));
    const auto laststart = Number(Value(query, "laststart"));
    const auto updtime = Number(Value(query, "updtime"));
    // All five numbers are required; a missing one is an error here, not a default. The limit may
    // be 1 to 500.
    if (!start || !limit || !lastend || !laststart || !updtime || *limit < 1 || *limit > kMaxWindow) {
        return Json{{"code", -1}, {"error", "bad window"}};
    }
    const Json modes = store_.Read(kLevels);
    const auto records = modes.find(Value(query, "mode"));
    if (records == modes.end() || !records->is_array()) {
        return Code(-1);
    }
    Json list = Json::array();
    for (const Json& record : *records) {
        const auto num = engine::Json::FindInt64(record, "levelnum");
        // The window counts level numbers, not positions in the array: start 11 and limit 10 cover
        // levels 11 to 20, and gaps are not filled from later levels.
        if (!num || *num < *start || *num >= *start + *limit) {
            continue;
        }
        // Example: with start 1, limit 20, laststart 1 and lastend 10, levels 11 to 20 are sent
        // outright, and of 1 to 10 just those changed after the caller's time. If laststart is
        // above lastend, nothing counts as held and the full window is sent.
        const bool held = *laststart <= *num && *num <= *lastend;
        if (!held || engine::Json::GetInt64(record, "updtime", 0) > *updtime) {
            list.push_back(record);
        }
    }
    // The same code covers an empty window and a caller who is up to date.
    if (list.empty()) {
        return Code(-1);
    }
    return Json{{"code", 1}, {"list", list}};
}

Json PublishedData::LevelConfig() const {
    const Json modes = store_.Read(kLevels);
    Json list = Json::array();
    for (const auto& [mode, records] : modes.items()) {
        std::int64_t changed = 0;
        for (const Json& record : records) {
            // A mode's change time is that of its newest record. Records without a time count as
            // 0, as does a mode with no records.
            changed = std::max(changed, engine::Json::GetInt64(record, "updtime", 0));
        }
        list.push_back({{"mode", mode}, {"count", records.size()}, {"updtime", changed}});
    }
    return Json{{"code", 1}, {"list", list}};
}

Json PublishedData::SaveLevel(const Pairs& query, const Pairs& body) {
    const std::string id = Value(query, "id");
    const std::string level = Value(body, "ldata");
    if (id.empty() || level.empty()) {
        return Code(-1);
    }
    Json saved = Json{{"id", id}, {"ldata", level}, {"updtime", clock_()}};
    for (const auto& [key, value] : query) {
        // The entry already has id, ldata and updtime, so the contains test keeps query fields
        // from replacing them and lets the first of a repeated field win. The request's own time,
        // sign and act are left out.
        if (key != "time" && key != "sign" && key != "act" && key != "id" && !saved.contains(key)) {
            saved[key] = value;
        }
    }
    Json levels = store_.Read(kSaved);
    // Replaces the player's earlier save as a whole; fields of the old one are not merged in.
    levels[id] = saved;
    return store_.Write(kSaved, levels) ? Code(1) : Code(-1);
}

Json PublishedData::LoadLevel(const Pairs& query) const {
    const Json levels = store_.Read(kSaved);
    const auto saved = levels.find(Value(query, "id"));
    if (saved == levels.end()) {
        return Code(-1);
    }
    Json reply = *saved;
    // SaveLevel may have kept a query field named "code", so the status is written last.
    reply["code"] = 1;
    return reply;
}

Json PublishedData::Versions(const Pairs& query) const {
    // A missing or unreadable level counts as 0. The reply has code 1 even when the list comes out
    // empty.
    const std::int64_t level = Number(Value(query, "level")).value_or(0);
    const Json versions = store_.Read(kVersions);
    Json list = Json::array();
    if (const auto all = versions.find("list"); all != versions.end() && all->is_array()) {
        for (const Json& version : *all) {
            if (engine::Json::GetInt64(version, "level", 0) <= level) {
                list.push_back(version);
            }
        }
    }
    return Json{{"code", 1}, {"list", list}};
}

int PublishedData::Control(const std::string& what, const Pairs& form, std::string& answer) {
    if (what != "publish" && what != "levels") {
        return 0;
    }
    // Parsing touches no shared state, so it is done before the lock. A failed parse is reported
    // further down, together with the other form errors.
    const auto parsed = engine::Json::Parse(Value(form, "json"), GameStore::kMaxDepth);
    std::lock_guard lock(mutex_);
    const char* document = kLevels;
    std::string key = Value(form, "mode");
    if (what == "publish") {
        const std::string kind = Value(form, "kind");
        // An unknown kind gives a null document, which the test below refuses before the store is
        // read.
        document = kind == "sheet" ? kSheets : kind == "leveldata" ? kLevelData : nullptr;
        key = Value(form, "code");
        if (document == nullptr || key.empty() || !parsed || !parsed.value().is_object()) {
            answer = "publish needs kind=sheet|leveldata, a code and a JSON object";
            return 400;
        }
    } else if (key.empty() || !parsed || !parsed.value().is_array()) {
        answer = "levels needs a mode and a JSON array of records";
        return 400;
    }
    Json value = parsed.value();
    // Applies to published sets only, since "levels" sends an array. Records there bring their own
    // time; one without it counts as 0 when Levels compares it.
    if (value.is_object() && !value.contains("updtime")) {
        value["updtime"] = clock_();
    }
    Json sets = store_.Read(document);
    // Only this key changes; the document's other sets or modes are written back as they were
    // read.
    sets[key] = value;
    if (!store_.Write(document, sets)) {
        answer = "not stored";
        return 500;
    }
    answer = "ok";
    return 200;
}

}  // namespace standin
