/*
 * Checks the level table against fixed expectations. Each line that ReadTsv accepts is turned into
 * seven numbers, tested for a known and unrepeated level, and passed to CheckRow, which judges the
 * row by itself and against the ids of the text table. The kept rows are then compared with each
 * other and with the constants below: fixed rows, the order of texts, unused texts, missing levels
 * and emoji totals. The text table has to be read first, because its ids are an input here.
 * Findings are collected without stopping, so one wrong row can lead to several reports.
 */
#include "tools/tablegen/LevelRules.h"

#include <algorithm>
#include <map>

#include "tools/tablegen/Tsv.h"

namespace tablegen {

namespace {

// 102 early levels and 170 later ones make 272; the emoji totals below add up to the same number,
// so a changed set of levels touches all three.
constexpr std::size_t kLevelCount = 272;
bool IsLevel(long level) { return (level >= 1 && level <= 102) || (level >= 1001 && level <= 1170); }

// Levels of the first kind whose second tip is left out.
const std::set<long> kWithoutSecondTip = {1,  5,  8,  20, 33, 38, 46, 47, 48, 49, 50, 51, 52,
                                          53, 61, 62, 67, 74, 75, 83, 87, 92, 93, 98, 101, 102};
// Levels of the first kind whose ids do not simply count up in field order.
const std::set<long> kNotConsecutive = {1, 20, 52};
// Text rows between the level texts of levels 1-100 that no level uses.
const std::set<long> kUnreferencedLevelTexts = {73, 74, 75, 132, 133, 337, 401, 402, 403};
// How many levels show each emoji (1 to 7).
constexpr std::array<std::size_t, 7> kEmojiCounts = {91, 35, 21, 34, 50, 27, 14};

// Rows whose values the game's design fixes.
const std::vector<std::array<long, 7>> kTellingRows = {
    {1, 1, 30, 56, 0, 57, 1},          {2, 1, 58, 59, 60, 61, 1},         {20, 1, 131, 553, 0, 134, 7},
    {39, 2, 205, 0, 0, 206, 1},        {51, 1, 246, 247, 0, 248, 7},      {52, 1, 249, 247, 0, 248, 6},
    {53, 1, 246, 247, 0, 248, 7},      {100, 1, 426, 427, 428, 429, 6},   {101, 1, 556, 557, 0, 558, 3},
    {102, 1, 559, 560, 0, 561, 5},     {1001, 2, 10055, 0, 0, 0, 1},      {1141, 2, 10204, 0, 0, 0, 5},
    {1170, 2, 10233, 0, 0, 0, 4},
};

// The title of each level from 1001 on: one new text per level, in ascending order around the
// screen words 10190-10203, except five levels that repeat an earlier title.
long ExpectedLaterTitle(long level) {
    // Built once by walking the levels. 1001 takes 10055 and 1034 takes 10088, which 1035 repeats
    // without using up a text, so 1036 goes on with 10089. The 170 levels less five repeats need
    // 165 texts.
    static const std::map<long, long> titles = [] {
        std::map<long, long> result;
        long next = 10055;
        for (long l = 1001; l <= 1170; ++l) {
            if (l == 1035 || l == 1040 || l == 1041) {
                result[l] = 10088;
            } else if (l == 1048 || l == 1059) {
                result[l] = 10098;
            } else {
                // Jumps over the screen words: level 1140 takes 10189, 1141 takes 10204, and 1170
                // ends at 10233.
                if (next == 10190) next = 10204;
                result[l] = next++;
            }
        }
        return result;
    }();
    // at() throws for a level outside 1001-1170. CheckRow asks for 1001 and up, and IsLevel has
    // already ruled out anything above 1170.
    return titles.at(level);
}

std::string Describe(const LevelRow& row) { return "level " + std::to_string(row.level); }

// The row's text ids that are set, in field order.
std::vector<long> SetIds(const LevelRow& row) {
    // Zero stands for a field that is not set. Level 1 with title 30, tips 56 and 0 and pass text
    // 57 gives 30, 56, 57.
    std::vector<long> ids;
    for (long id : {row.titleId, row.tipId1, row.tipId2, row.passId}) {
        if (id != 0) ids.push_back(id);
    }
    return ids;
}

// Expects a row whose level has passed IsLevel. It reports what it finds and returns nothing, so
// the caller keeps the row either way.
void CheckRow(const std::string& path, const LevelRow& row, const std::set<long>& textIds,
              Diagnostics& diagnostics) {
    const std::string what = Describe(row);
    // Level 39 is the one early level of the second kind: no tips and tipType 2 like the later
    // levels, but with a pass text of its own.
    const bool secondKind = row.level == 39 || row.level >= 1001;
    if (row.tipType != (secondKind ? 2 : 1)) {
        diagnostics.Add(path, row.line, "tip-type",
                        what + " must have tipType " + std::string(secondKind ? "2" : "1"));
    }
    if (row.titleId == 0) diagnostics.Add(path, row.line, "title-id", what + " has no title");
    if (secondKind) {
        if (row.tipId1 != 0 || row.tipId2 != 0) diagnostics.Add(path, row.line, "tip-ids", what + " must have no tips");
        // The two sides differ exactly when the row is wrong: level 39 without a pass text, or a
        // later level with one.
        if ((row.level == 39) != (row.passId != 0)) {
            diagnostics.Add(path, row.line, "pass-id",
                            what + (row.level == 39 ? " must have a pass text" : " must have no pass text"));
        }
    } else {
        if (row.tipId1 == 0) diagnostics.Add(path, row.line, "tip-ids", what + " must have a first tip");
        const bool withoutSecond = kWithoutSecondTip.count(row.level) > 0;
        // Reports both a second tip where none belongs and a missing one where it is needed.
        if (withoutSecond != (row.tipId2 == 0)) {
            diagnostics.Add(path, row.line, "tip-ids",
                            what + (withoutSecond ? " must have no second tip" : " must have a second tip"));
        }
        if (row.passId == 0) diagnostics.Add(path, row.line, "pass-id", what + " must have a pass text");
        if (kNotConsecutive.count(row.level) == 0) {
            const std::vector<long> ids = SetIds(row);
            for (std::size_t i = 1; i < ids.size(); ++i) {
                // Unset fields are already left out, so a level without a second tip can still
                // count up: 556, 557, 558 for level 101 passes. Level 1 jumps from 30 to 56 and is
                // therefore on the list of exceptions.
                if (ids[i] != ids[i - 1] + 1) {
                    diagnostics.Add(path, row.line, "consecutive", what + ": its text ids must count up by one");
                    // One gap is enough; the row gets a single report however many follow.
                    break;
                }
            }
        }
    }
    if (row.emoji < 1 || row.emoji > 7) diagnostics.Add(path, row.line, "emoji", what + ": emoji must be 1 to 7");

    for (long id : SetIds(row)) {
        // Being in the text table and being in the right range are separate tests, and an id can
        // fail either or both. Text 10195 may well exist, yet a later level that uses it breaks
        // the range rule, because it belongs to the screen words.
        if (textIds.count(id) == 0) {
            diagnostics.Add(path, row.line, "unknown-text-id",
                            what + ": " + std::to_string(id) + " is not a row of the text table");
        }
        const bool inRange = row.level <= 102 ? (id >= 30 && id <= 561)
                                              : (id >= 10055 && id <= 10233 && !(id >= 10190 && id <= 10203));
        if (!inRange) {
            diagnostics.Add(path, row.line, "id-range",
                            what + ": " + std::to_string(id) +
                                (row.level <= 102 ? " lies outside 30-561" : " lies outside the level titles 10055-10233"));
        }
    }
    // A later level without a title is reported here too, as 0 is no expected title.
    if (row.level >= 1001 && row.titleId != ExpectedLaterTitle(row.level)) {
        diagnostics.Add(path, row.line, "title-sequence",
                        what + " must have the title " + std::to_string(ExpectedLaterTitle(row.level)));
    }
}

}  // namespace

// The order of the names is also the order in which CheckLevelTable fills a LevelRow and compares
// the fixed rows.
const std::vector<std::string>& LevelHeader() {
    static const std::vector<std::string> header = {"level", "tipType", "TitleId", "tipID1", "tipID2", "PassId", "emoji"};
    return header;
}

std::vector<LevelRow> CheckLevelTable(const std::string& path, std::string_view content,
                                      const std::set<long>& textIds, Diagnostics& diagnostics) {
    const TsvFile file = ReadTsv(path, content, LevelHeader(), diagnostics);
    std::vector<LevelRow> rows;
    std::map<long, std::size_t> lineOfLevel;
    long previous = 0;
    for (const TsvRow& tsvRow : file.rows) {
        std::array<long, 7> values{};
        bool numbers = true;
        // ReadTsv lets through rows with exactly as many cells as the header has names, seven, so
        // each index is valid.
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!ParseWholeNumber(tsvRow.cells[i], values[i])) {
                diagnostics.Add(path, tsvRow.line, "number",
                                "cell " + std::to_string(i + 1) + " \"" + tsvRow.cells[i] + "\" is not a whole number");
                // Carries the failure out of the inner loop, where a continue would merely move on
                // to the next cell.
                numbers = false;
                break;
            }
        }
        if (!numbers) continue;
        // Filled by position, the line first and then the header's columns, so the fields of
        // LevelRow must keep this order.
        LevelRow row{tsvRow.line, values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
        if (!IsLevel(row.level)) {
            diagnostics.Add(path, row.line, "level", std::to_string(row.level) + " lies outside the levels 1-102, 1001-1170");
            continue;
        }
        // The first row of a level stays and later ones are dropped; their contents are not
        // checked.
        if (auto [at, added] = lineOfLevel.emplace(row.level, row.line); !added) {
            diagnostics.Add(path, row.line, "duplicate-id",
                            "level " + std::to_string(row.level) + " already stands on line " + std::to_string(at->second));
            continue;
        }
        if (row.level < previous) {
            diagnostics.Add(path, row.line, "order", "rows go in ascending level order");
        }
        // Holds the highest level so far, so a single row that stands too late gives one report
        // and not one for each row after it.
        previous = std::max(previous, row.level);
        CheckRow(path, row, textIds, diagnostics);
        rows.push_back(row);
    }

    std::map<long, const LevelRow*> byLevel;
    // Points into `rows`, which must not change from here on until the map is no longer used.
    for (const LevelRow& row : rows) byLevel[row.level] = &row;

    for (const std::array<long, 7>& telling : kTellingRows) {
        const auto found = byLevel.find(telling[0]);
        if (found == byLevel.end()) {
            // A fixed level that is absent is named here and counted again under "level-set".
            diagnostics.Add(path, 0, "telling-row", "level " + std::to_string(telling[0]) + " is missing");
            continue;
        }
        const LevelRow& row = *found->second;
        const std::array<long, 7> actual = {row.level, row.tipType, row.titleId, row.tipId1, row.tipId2, row.passId, row.emoji};
        if (actual != telling) {
            std::string expected;
            // Joins the seven values with blanks, as in "1 1 30 56 0 57 1" for level 1.
            for (long value : telling) expected += (expected.empty() ? "" : " ") + std::to_string(value);
            diagnostics.Add(path, row.line, "telling-row", Describe(row) + " must read " + expected);
        }
    }

    // Level texts run in level order: each level starts at or after the pass text of the one
    // before (level 53 repeats texts of level 51).
    for (long level = 2; level <= 102; ++level) {
        const auto current = byLevel.find(level);
        const auto before = byLevel.find(level - 1);
        // Level 53 starts at text 246, before the pass text 248 of level 52, so it would fail. A
        // pair with an absent level is skipped, as there is nothing to compare.
        if (level == 53 || current == byLevel.end() || before == byLevel.end()) continue;
        // Equal ids are allowed. Level 2 passes with title 58 after pass text 57.
        if (current->second->titleId < before->second->passId) {
            diagnostics.Add(path, current->second->line, "level-order",
                            Describe(*current->second) + ": its title must not come before the pass text of level " +
                                std::to_string(level - 1));
        }
    }

    std::set<long> referencedEarly;
    for (const LevelRow& row : rows) {
        // Levels 101 and 102 are left out; the fixed rows give them texts 556 to 561, beyond the
        // span checked at the end.
        if (row.level > 100) continue;
        for (long id : SetIds(row)) referencedEarly.insert(id);
    }
    for (long id : kUnreferencedLevelTexts) {
        if (referencedEarly.count(id) > 0) {
            diagnostics.Add(path, 0, "unreferenced", "text " + std::to_string(id) + " must not be used by a level");
        }
    }

    std::size_t missing = 0;
    for (long level = 1; level <= 1170; ++level) {
        if (IsLevel(level) && byLevel.count(level) == 0) ++missing;
    }
    if (missing > 0) {
        diagnostics.Add(path, 0, "level-set", std::to_string(missing) + " of the " + std::to_string(kLevelCount) +
                                                  " levels are missing");
    }
    std::array<std::size_t, 7> counts{};
    for (const LevelRow& row : rows) {
        // The test guards the index, since an emoji outside 1 to 7 would reach past the array.
        // CheckRow has already reported such a row.
        if (row.emoji >= 1 && row.emoji <= 7) ++counts[static_cast<std::size_t>(row.emoji - 1)];
    }
    for (std::size_t e = 0; e < counts.size(); ++e) {
        // One wrong emoji usually shows up twice: a level changed from 1 to 2 gives 90 instead of
        // 91 and 36 instead of 35.
        if (counts[e] != kEmojiCounts[e]) {
            diagnostics.Add(path, 0, "emoji-count", "emoji " + std::to_string(e + 1) + " shows in " +
                                                        std::to_string(counts[e]) + " levels, it must in " +
                                                        std::to_string(kEmojiCounts[e]));
        }
    }
    // Runs from the first tip of level 1 to the pass text of level 100; title 30 of level 1 lies
    // before it. This is the reverse of the earlier check: every text here that is not on the
    // unreferenced list must be used, so a dropped row can add a report for each of its texts.
    for (long id = 56; id <= 429; ++id) {
        if (kUnreferencedLevelTexts.count(id) == 0 && referencedEarly.count(id) == 0) {
            diagnostics.Add(path, 0, "unreferenced", "text " + std::to_string(id) + " belongs to a level but none uses it");
        }
    }
    return rows;
}

}  // namespace tablegen
