/*
 * Checks the text table in stages. ReadTsv drops lines whose form is broken, a loop then parses
 * and checks the ids and hands each kept row to CheckCells, and the last checks look at the table
 * as a whole: missing ids, fixed texts, and how many cells of a column equal the English ones.
 * Findings go into the caller's Diagnostics and checking goes on, so one run can report many
 * mistakes. A row dropped early may show up again as a missing id.
 */
#include "tools/tablegen/LanguageRules.h"

#include <map>
#include <set>

#include "tools/tablegen/Tsv.h"

namespace tablegen {

namespace {

// The order must match the Column enum, because cells and names are both indexed by the enum's
// value. LanguageHeader builds the expected header from this list, so a changed name also changes
// which files are accepted.
constexpr std::array<std::string_view, kTextColumns> kColumnNames = {
    "CN", "TW", "EN", "VN", "RU", "ES", "KR", "DE", "TH", "JP", "PT", "FR", "ID"};

// Both ends belong to the range.
struct IdRange {
    long first;
    long last;
};
// The ranges hold 508 + 158 + 180 = 846 ids, which is kRowCount. That count serves the message
// about missing rows, while the loop walks the ranges, so the two must change together. The "id"
// message in CheckLanguageTable also spells the ranges out.
constexpr IdRange kIdRanges[] = {{1, 508}, {510, 667}, {10055, 10234}};
constexpr std::size_t kRowCount = 846;

// The only rows that carry the number placeholder, in every column.
constexpr long kPlaceholderRows[] = {38, 540, 604, 605, 10197, 10198};
// The messages in CheckCells repeat this mark and the list of rows as plain text, so a change here
// has to be made there too.
constexpr std::string_view kPlaceholder = "$a";

// Rows whose currency is called Light; everywhere else it is the token.
constexpr long kLightFirst = 10190;
// Both ends are Light rows, which makes 14 of them; 10197 and 10198 are placeholder rows as well.
constexpr long kLightLast = 10203;

// How many cells of each translated column may read exactly as the English one.
constexpr std::size_t kFewestSameAsEnglish = 16;
// Both limits are allowed values: 16 and 31 pass, 15 and 32 are reported.
constexpr std::size_t kMostSameAsEnglish = 31;

// Texts that the game's design fixes; they must stay exactly as written here, byte for byte.
struct QuotedText {
    long id;
    Column column;
    std::string_view text;
};
// The entries are pulled in at compile time, so a changed text takes effect once the tool is
// rebuilt.
constexpr QuotedText kQuotedTexts[] = {
#include "tools/tablegen/QuotedTexts.inc"
};

// One word per column for each currency, so a player reads the same term on every screen.
// Each entry lists the forms the word may take at the start of a sentence or inside it.
struct Term {
    // Indexed by Column. The first form of a column is the one a message asks for, so no list may
    // be empty: front() on an empty list is undefined.
    std::array<std::vector<std::string_view>, kTextColumns> forms;
};
// Built on the first call and shared afterwards. The lists stand in Column order, and the views
// point at string literals, which live as long as the program.
const Term& TokenTerm() {
    static const Term term{{{
        {"代币"}, {"代幣"}, {"token", "Token"}, {"xu", "Xu"}, {"жетон", "Жетон"}, {"ficha", "Ficha"},
        {"토큰"}, {"Token"}, {"โทเคน"}, {"トークン"}, {"ficha", "Ficha"}, {"jeton", "Jeton"},
        {"koin", "Koin"},
    }}};
    return term;
}
const Term& LightTerm() {
    static const Term term{{{
        {"光"}, {"光"}, {"Light", "light"}, {"Ánh sáng", "ánh sáng"}, {"Свет", "свет"}, {"Luz", "luz"},
        {"빛"}, {"Licht"}, {"แสง"}, {"ライト"}, {"Luz", "luz"}, {"Lumière", "lumière"},
        {"Cahaya", "cahaya"},
    }}};
    return term;
}

// A plain byte search that minds case but not word limits: "Token" is found in "Tokens" but not in
// "TOKEN". That is why the term lists give both the capital and the small form where a script has
// them.
bool Contains(std::string_view text, const std::vector<std::string_view>& forms) {
    for (std::string_view form : forms) {
        if (text.find(form) != std::string_view::npos) return true;
    }
    return false;
}

bool InRanges(long id) {
    for (const IdRange& range : kIdRanges) {
        if (id >= range.first && id <= range.last) return true;
    }
    return false;
}

bool IsPlaceholderRow(long id) {
    for (long row : kPlaceholderRows) {
        if (row == id) return true;
    }
    return false;
}

// French sets "?", "!" and ":" off with a no-break space (U+00A0 or the narrow U+202F); a run
// such as "!!!" needs it only before its first mark. The offending byte offset, or npos.
std::size_t FindUnspacedFrenchMark(std::string_view text) {
    // Going byte by byte works because the three marks are ASCII, and no byte of a longer UTF-8
    // sequence has an ASCII value. "Oui !" with an ordinary space gives offset 4. With U+00A0 the
    // mark stands at byte 5, bytes 3 and 4 are C2 A0, and it passes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '?' && c != '!' && c != ':') continue;
        // A mark that opens the cell has no text before it to be set off from.
        if (i == 0) continue;
        const char before = text[i - 1];
        // Later marks of a run can be skipped, since an unspaced first mark would already have
        // ended the search.
        if (before == '?' || before == '!' || before == ':') continue;
        const bool nbsp = i >= 2 && text.substr(i - 2, 2) == "\xC2\xA0";
        const bool narrow = i >= 3 && text.substr(i - 3, 3) == "\xE2\x80\xAF";
        if (!nbsp && !narrow) return i;
    }
    return std::string_view::npos;
}

// Unicode white space: what a reader cannot see at a cell's edge.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Controls that reorder the text around them (marks, embeddings, overrides, isolates): they
// make a cell show otherwise than it reads in the file.
bool IsBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string CodePointName(char32_t c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name = "U+";
    // Four hex digits up to U+FFFF and six above: 0xA0 becomes "U+00A0" and 0x1F600 becomes
    // "U+01F600".
    for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) name += kHex[(c >> shift) & 0xF];
    return name;
}

// What a cell may hold at its edges and anywhere in it.
void CheckCellText(const std::string& path, std::size_t line, const std::string& where, const std::string& cell,
                   Diagnostics& diagnostics) {
    std::u32string cps;
    DecodeUtf8(cell, cps);  // the line has passed the UTF-8 rule
    // The edges are tested on code points because most of these blanks take several bytes in
    // UTF-8, so a single byte could not tell them apart.
    if (!cps.empty() && IsWhiteSpace(cps.front())) {
        diagnostics.Add(path, line, "blank-edge", where + " starts with the blank " + CodePointName(cps.front()));
    } else if (!cps.empty() && IsWhiteSpace(cps.back())) {
        // Reached only when the start is not blank, so a cell has at most one "blank-edge" report
        // and a cell of blanks alone is reported for its start.
        diagnostics.Add(path, line, "blank-edge", where + " ends with the blank " + CodePointName(cps.back()));
    }
    for (char32_t c : cps) {
        if (IsBidiControl(c)) {
            diagnostics.Add(path, line, "bidi-control", where + " holds the direction control " + CodePointName(c));
            // The first control is enough; a cell with several still gives one report.
            return;
        }
    }
}

// The English cell decides which currency term the row must carry, and then every column, English
// included, is held to it. An empty English cell therefore switches the required terms off for its
// row.
void CheckCells(const std::string& path, const LanguageRow& row, Diagnostics& diagnostics) {
    const bool placeholderRow = IsPlaceholderRow(row.id);
    const bool lightRow = row.id >= kLightFirst && row.id <= kLightLast;
    const std::string& english = row.cell(Column::EN);
    std::string lowerEnglish = english;
    // Lowers ASCII letters by hand, so the result does not depend on the locale and the bytes of
    // longer UTF-8 sequences stay as they are.
    for (char& c : lowerEnglish) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // An English cell with "TOKENS" sets this and is then reported itself, because the English
    // forms are "token" and "Token".
    const bool tokenText = !lightRow && lowerEnglish.find("token") != std::string::npos;
    const bool lightText = lightRow && lowerEnglish.find("light") != std::string::npos;

    for (std::size_t column = 0; column < kTextColumns; ++column) {
        const std::string& cell = row.cells[column];
        const std::string where = "row " + std::to_string(row.id) + " column " + std::string(ColumnName(column));
        if (cell.empty()) {
            diagnostics.Add(path, row.line, "empty-cell", where + " is empty");
            // The remaining checks would only repeat that the cell lacks something, so an empty
            // cell gets this one report.
            continue;
        }
        CheckCellText(path, row.line, where, cell, diagnostics);
        const bool hasPlaceholder = cell.find(kPlaceholder) != std::string::npos;
        // The rule holds both ways: a placeholder row must carry the mark in each column, and no
        // other row may carry it at all.
        if (placeholderRow && !hasPlaceholder) {
            diagnostics.Add(path, row.line, "placeholder", where + " lacks the number placeholder $a");
        } else if (!placeholderRow && hasPlaceholder) {
            diagnostics.Add(path, row.line, "placeholder", where + " carries $a, which only rows 38, 540, 604, "
                                                                  "605, 10197 and 10198 may");
        }
        if (column == static_cast<std::size_t>(Column::FR) && FindUnspacedFrenchMark(cell) != std::string::npos) {
            diagnostics.Add(path, row.line, "french-spacing",
                            where + " needs a no-break space before ?, ! and :");
        }
        if (tokenText && !Contains(cell, TokenTerm().forms[column])) {
            diagnostics.Add(path, row.line, "game-term",
                            where + " must call the currency " + std::string(TokenTerm().forms[column].front()));
        }
        if (lightText && !Contains(cell, LightTerm().forms[column])) {
            diagnostics.Add(path, row.line, "game-term",
                            where + " must call the currency " + std::string(LightTerm().forms[column].front()));
        }
        // Applies to Light rows even when their English text does not name the currency.
        if (lightRow && Contains(cell, TokenTerm().forms[column]) &&
            column != static_cast<std::size_t>(Column::VN)) {
            // (Vietnamese "xu" also occurs inside other words, so it is not checked here.)
            diagnostics.Add(path, row.line, "game-term", where + " names the token in a Light text");
        }
    }
}

}  // namespace

// Gives 14 names, the id first and then the 13 text columns; this is why a text column's index is
// one less than its place in the file.
const std::vector<std::string>& LanguageHeader() {
    static const std::vector<std::string> header = [] {
        std::vector<std::string> names{"LanguageID"};
        for (std::string_view name : kColumnNames) names.emplace_back(name);
        return names;
    }();
    return header;
}

// at() throws std::out_of_range for an index of 13 or more.
std::string_view ColumnName(std::size_t column) { return kColumnNames.at(column); }

std::vector<LanguageRow> CheckLanguageTable(const std::string& path, std::string_view content,
                                            Diagnostics& diagnostics) {
    // Each returned row has as many cells as the header has names, so the reads of cells[0] and
    // cells[column + 1] below stay within bounds.
    const TsvFile file = ReadTsv(path, content, LanguageHeader(), diagnostics);
    std::vector<LanguageRow> rows;
    std::map<long, std::size_t> lineOfId;
    long previousId = 0;
    for (const TsvRow& tsvRow : file.rows) {
        LanguageRow row;
        row.line = tsvRow.line;
        if (!ParseWholeNumber(tsvRow.cells[0], row.id)) {
            diagnostics.Add(path, row.line, "id", "\"" + tsvRow.cells[0] + "\" is not a whole number");
            continue;
        }
        if (!InRanges(row.id)) {
            diagnostics.Add(path, row.line, "id",
                            std::to_string(row.id) + " lies outside the ids 1-508, 510-667, 10055-10234");
            continue;
        }
        // emplace leaves an existing entry alone, so the first row with an id is kept and later
        // ones are dropped, with the message pointing to the first one's line.
        if (auto [at, added] = lineOfId.emplace(row.id, row.line); !added) {
            diagnostics.Add(path, row.line, "duplicate-id",
                            std::to_string(row.id) + " already stands on line " + std::to_string(at->second));
            continue;
        }
        // A row out of order is reported but kept, since its content can still be checked.
        if (row.id < previousId) {
            diagnostics.Add(path, row.line, "order", std::to_string(row.id) + " follows " +
                                                          std::to_string(previousId) + ": rows go in ascending id order");
        }
        // Keeps the highest id so far, not the last one. For 5, 3, 6 just the 3 is reported; for
        // 5, 3, 4 both 3 and 4 are.
        previousId = std::max(previousId, row.id);
        for (std::size_t column = 0; column < kTextColumns; ++column) row.cells[column] = tsvRow.cells[column + 1];
        CheckCells(path, row, diagnostics);
        rows.push_back(std::move(row));
    }

    std::map<long, const LanguageRow*> byId;
    // The pointers lead into `rows`, so nothing may be added to or removed from it while byId is
    // in use.
    for (const LanguageRow& row : rows) byId[row.id] = &row;

    std::size_t missing = 0;
    std::string firstMissing;
    for (const IdRange& range : kIdRanges) {
        for (long id = range.first; id <= range.last; ++id) {
            // The counter goes up for absent ids alone, and the first five are named. With seven
            // missing, the message gives the count 7, five ids and then " ...".
            if (byId.count(id) == 0 && missing++ < 5) firstMissing += " " + std::to_string(id);
        }
    }
    if (missing > 0) {
        diagnostics.Add(path, 0, "id-set", std::to_string(missing) + " of the " + std::to_string(kRowCount) +
                                               " rows are missing:" + firstMissing + (missing > 5 ? " ..." : ""));
    }

    for (const QuotedText& quoted : kQuotedTexts) {
        const auto found = byId.find(quoted.id);
        if (found == byId.end()) continue;  // reported as a missing id
        if (found->second->cell(quoted.column) != quoted.text) {
            diagnostics.Add(path, found->second->line, "quoted-text",
                            "row " + std::to_string(quoted.id) + " column " +
                                std::string(ColumnName(static_cast<std::size_t>(quoted.column))) + " must read \"" +
                                std::string(quoted.text) + "\" exactly");
        }
    }

    for (std::size_t column = 0; column < kTextColumns; ++column) {
        // English equals itself in every row and would always exceed the limit.
        if (column == static_cast<std::size_t>(Column::EN)) continue;
        std::size_t same = 0;
        // Counts over the kept rows, so dropped rows can push a column below 16. A column copied
        // whole from English would reach 846 and be reported.
        for (const LanguageRow& row : rows) same += row.cells[column] == row.cell(Column::EN) ? 1 : 0;
        if (same < kFewestSameAsEnglish || same > kMostSameAsEnglish) {
            diagnostics.Add(path, 0, "same-as-english",
                            "column " + std::string(ColumnName(column)) + " has " + std::to_string(same) +
                                " cells equal to English; it must have " + std::to_string(kFewestSameAsEnglish) +
                                " to " + std::to_string(kMostSameAsEnglish));
        }
    }
    // Rows that broke a cell rule are included; only lines with a broken form, a bad id or a
    // repeated id are absent.
    return rows;
}

}  // namespace tablegen
