/*
 * Feeds the checked-in tables, small hand-made ones and damaged copies to the tablegen checkers,
 * then looks in the collected diagnostics for the rule that should have spoken. Damaged copies
 * take one path: the file is read as bytes, split into lines, one row is split into cells and
 * changed, and everything is joined again before the check. The splitting and joining helpers are
 * therefore exact inverses, so that the intended change is the sole difference. Level checks also
 * need the ids of the language table, which are taken from the checked-in file. The last tests
 * cover the output side: literals byte by byte, and files written whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tablegen/CppWriter.h"
#include "tools/tablegen/LanguageRules.h"
#include "tools/tablegen/LevelRules.h"

namespace {

using tablegen::Diagnostics;

// Opened in binary mode so that carriage returns and other bytes reach the checker as they stand
// on disk. A file that cannot be opened gives an empty text and no error here; the checks on the
// content then have to fail.
std::string ReadDataFile(const std::string& name) {
    std::ifstream in(std::string(TABLES_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line breaks are dropped, and a last line without one comes out the same as a last line with
// one. "a\nb\n" gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Puts a line break after every line, the last included, so Join(Lines(text)) gives the same text
// back as long as it ended in a line break.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The line of the table file whose first cell is `key`.
std::string& LineOf(std::vector<std::string>& lines, const std::string& key) {
    // The tab is part of the prefix so that key "3" finds the row of 3 and not that of 30 or 300.
    // The result refers into `lines`: assigning to it edits the table, and it is no longer valid
    // once lines are inserted or erased.
    for (std::string& line : lines) {
        if (line.rfind(key + "\t", 0) == 0) return line;
    }
    // A key that is not in the table ends the test with an exception, so a case cannot go on
    // without having made its change.
    throw std::runtime_error("no line " + key);
}

// Begins with one empty cell and opens another at each tab, so there is one more cell than there
// are tabs and empty cells keep their place: "a\t\tb" gives {"a", "", "b"}.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == '\t') cells.emplace_back(); else cells.back() += c;
    }
    return cells;
}

// Undoes Cells: a tab goes before every cell but the first, so no tab is added at the end, where
// it would count as one more cell.
std::string Unsplit(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
    return line;
}

// One formatted diagnostic per line, used as the text of a failed expectation to show what was
// reported instead.
std::string Rules(const Diagnostics& diagnostics) {
    std::string all;
    for (const tablegen::Diagnostic& d : diagnostics.list()) all += tablegen::Format(d) + "\n";
    return all;
}

// Whether some diagnostic names `rule` with a message holding `fragment`; rules that share a
// name are told apart by their messages.
bool Reports(const Diagnostics& diagnostics, const std::string& rule, const std::string& fragment) {
    for (const tablegen::Diagnostic& d : diagnostics.list()) {
        if (d.rule == rule && d.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

// Collects the ids a level row may refer to. The diagnostics gathered on the way are dropped,
// since the test of the checked-in tables runs the same check and reports them.
std::set<long> TextIds() {
    Diagnostics diagnostics;
    std::set<long> ids;
    for (const auto& row : tablegen::CheckLanguageTable("LanguageTable.tsv", ReadDataFile("LanguageTable.tsv"),
                                                        diagnostics)) {
        ids.insert(row.id);
    }
    return ids;
}

// Both checks write into the same Diagnostics, so the one test for emptiness covers the two tables
// together. The row counts catch a row that was lost without a diagnostic; they have to be changed
// along with the tables when rows are added or removed.
TEST(TablegenTest, TheCheckedInTablesPassEveryRule) {
    Diagnostics diagnostics;
    const auto texts = tablegen::CheckLanguageTable("LanguageTable.tsv", ReadDataFile("LanguageTable.tsv"),
                                                    diagnostics);
    const auto levels = tablegen::CheckLevelTable("AllLevelConfig.tsv", ReadDataFile("AllLevelConfig.tsv"),
                                                  TextIds(), diagnostics);
    EXPECT_TRUE(diagnostics.empty()) << Rules(diagnostics);
    EXPECT_EQ(levels.size(), 272u);
    EXPECT_EQ(texts.size(), 846u);
}

// Fourteen cells: the id, then the languages in a fixed order. SmallRow has to give its cells in
// the same number and order, or every small file would break the cell-count rule as well.
const std::string kHeader = "LanguageID\tCN\tTW\tEN\tVN\tRU\tES\tKR\tDE\tTH\tJP\tPT\tFR\tID\n";
// A plain row with a distinct text in every column.
std::string SmallRow(const std::string& id, const std::string& english = "Two words") {
    // The row brings its own line break, so rows can simply be added to the header one after
    // another. The English cell is the one the cases vary.
    return id + "\t中\t中文\t" + english + "\tHai từ\tДва\tDos\t두\tZwei\tสอง\t二\tDuas\tDeux\tDua\n";
}

// Line rules, on small files that break one each.
TEST(TablegenTest, EachBrokenLineNamesItsLineAndRule) {
    struct Case {
        const char* name;
        std::string content;
        const char* rule;
        std::size_t line;
    };
    // A doubled backslash puts the two characters of an escape into the table, while \x.. puts in
    // the raw byte. "Two words\\n" therefore ends in an escaped line break, which counts as a
    // blank edge though the cell's last character in the file is the letter n.
    const Case cases[] = {
        {"wrong header", "LanguageID\tEN\n" + SmallRow("60"), "header", 1},
        {"short line", kHeader + SmallRow("60") + "4\tonly\tthree\n", "cell-count", 3},
        {"broken UTF-8", kHeader + SmallRow("60", "bad \xC3(") , "utf8", 2},
        {"overlong UTF-8", kHeader + SmallRow("60", "\xC0\xAF"), "utf8", 2},
        {"unknown escape", kHeader + SmallRow("60", "a\\x b"), "escape", 2},
        {"raw carriage return", kHeader + SmallRow("60", "text\r"), "control-character", 2},
        {"id not a number", kHeader + SmallRow("3a"), "id", 2},
        {"id with a fraction", kHeader + SmallRow("3.5"), "id", 2},
        {"id without a row", kHeader + SmallRow("509"), "id", 2},
        {"id above the table", kHeader + SmallRow("10235"), "id", 2},
        {"duplicate id", kHeader + SmallRow("60") + SmallRow("60"), "duplicate-id", 3},
        {"falling ids", kHeader + SmallRow("61") + SmallRow("60"), "order", 3},
        {"empty cell", kHeader + SmallRow("60", ""), "empty-cell", 2},
        {"placeholder outside its rows", kHeader + SmallRow("60", "$a coins"), "placeholder", 2},
        {"no last line break", kHeader + "60\t中\t中文\tTwo\tHai\tДва\tDos\t두\tZwei\tสอง\t二\tDuas\tDeux\tDua", "line-end", 0},
        {"UTF-16 surrogate", kHeader + SmallRow("60", "half \xED\xA0\x80 pair"), "utf8", 2},
        {"cell of only a space", kHeader + SmallRow("60", " "), "blank-edge", 2},
        {"leading blank", kHeader + SmallRow("60", " Two words"), "blank-edge", 2},
        {"trailing no-break space", kHeader + SmallRow("60", "Two words\xC2\xA0"), "blank-edge", 2},
        {"trailing line break", kHeader + SmallRow("60", "Two words\\n"), "blank-edge", 2},
        {"right-to-left override", kHeader + SmallRow("60", "Two \xE2\x80\xAEwords"), "bidi-control", 2},
    };
    for (const Case& c : cases) {
        Diagnostics diagnostics;
        tablegen::CheckLanguageTable("small.tsv", c.content, diagnostics);
        bool found = false;
        // Rule, line and file must all match in the same diagnostic. Others may stand beside it,
        // because so small a file breaks whole-table rules too.
        for (const auto& d : diagnostics.list()) found |= d.rule == c.rule && d.line == c.line && d.file == "small.tsv";
        EXPECT_TRUE(found) << c.name << ":\n" << Rules(diagnostics);
    }
}

// The rows come back even though diagnostics were reported. In the English cell the three escapes
// become a line break, a tab and one backslash, while the e and its combining accent stay two code
// points and are not composed into one.
TEST(TablegenTest, EscapesAreUndoneAndNothingElseChanges) {
    Diagnostics diagnostics;
    const auto rows = tablegen::CheckLanguageTable(
        "small.tsv", kHeader + SmallRow("60", "Line one\\nline\\ttwo \\\\ e\xCC\x81 ."), diagnostics);
    // (A one-row file breaks only the whole-table rules, reported without a line.)
    for (const tablegen::Diagnostic& d : diagnostics.list()) EXPECT_EQ(d.line, 0u) << tablegen::Format(d);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cell(tablegen::Column::EN), "Line one\nline\ttwo \\ e\xCC\x81 .");
}

// Whole-table rules, on the checked-in file with one change each.
TEST(TablegenTest, EachBrokenTextRuleIsReported) {
    // `change` edits the lines of the whole table in place, so a case can touch one cell, many
    // rows or the order of rows.
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> change;
        const char* rule;
        const char* message;  // a piece of it, for rules that share a name
    };
    // `column` counts from the first language, CN being 0, hence the + 1 that steps over the id
    // cell. EN = 2 thus writes cell 3 of the row.
    const auto setCell = [](std::vector<std::string>& lines, const std::string& id, std::size_t column,
                            const std::string& text) {
        std::vector<std::string> cells = Cells(LineOf(lines, id));
        cells[column + 1] = text;
        LineOf(lines, id) = Unsplit(cells);
    };
    const std::size_t EN = 2, VN = 3, DE = 7, FR = 11;
    // The normalised case puts in a text that looks the same but is spelled with a single composed
    // code point, so quoted texts are held to their exact bytes. The two Light cases share the
    // rule game-term and are told apart by their messages.
    const std::vector<Case> cases = {
        {"quoted text changed", [&](auto& l) { setCell(l, "3", EN, "Hint"); }, "quoted-text", ""},
        {"quoted text normalised", [&](auto& l) { setCell(l, "1", VN, "C\u1EA5p"); }, "quoted-text", ""},
        {"placeholder dropped", [&](auto& l) { setCell(l, "38", DE, "Erreiche Level"); }, "placeholder", ""},
        {"placeholder added", [&](auto& l) { setCell(l, "35", DE, "Hol dir $a Token"); }, "placeholder", ""},
        {"French mark without no-break space", [&](auto& l) { setCell(l, "29", FR, "Bravo !"); }, "french-spacing", ""},
        {"token called otherwise", [&](auto& l) { setCell(l, "35", DE, "Schaffe 30 Level für Münzen"); }, "game-term", ""},
        {"too many English cells", [&](auto& l) {
             // Copies the English cell over the French one in eighteen rows, which takes the
             // number of cells equal to their English above what the rule allows.
             for (const char* id : {"3", "5", "6", "7", "9", "10", "11", "14", "16", "17", "18", "19", "20", "21",
                                    "22", "23", "24", "25"}) {
                 std::vector<std::string> cells = Cells(LineOf(l, id));
                 cells[FR + 1] = cells[EN + 1];
                 LineOf(l, id) = Unsplit(cells);
             }
         }, "same-as-english", ""},
        {"too few English cells", [&](auto& l) {
             // Gives the CN cell of three rows a text of its own, which trips the same rule from
             // the other side: the number of equal cells is bounded below as well as above.
             for (const char* id : {"538", "622", "624"}) setCell(l, id, 0, "贵宾");
         }, "same-as-english", ""},
        {"Light called otherwise", [&](auto& l) { setCell(l, "10197", DE, "Du brauchst $a Sterne."); },
         "game-term", "must call the currency Licht"},
        {"token named in a Light text",
         [&](auto& l) { setCell(l, "10197", DE, "Du brauchst $a Licht oder Token."); }, "game-term",
         "names the token in a Light text"},
        {"ids out of order", [&](auto& l) { std::swap(LineOf(l, "5"), LineOf(l, "6")); }, "order", ""},
        {"row missing", [&](auto& l) { l.erase(std::find(l.begin(), l.end(), LineOf(l, "300"))); }, "id-set", ""},
    };
    // Read once and copied for each case, so that changes do not pile up and a report belongs to
    // the case at hand.
    const std::vector<std::string> original = Lines(ReadDataFile("LanguageTable.tsv"));
    for (const Case& c : cases) {
        std::vector<std::string> lines = original;
        c.change(lines);
        Diagnostics diagnostics;
        tablegen::CheckLanguageTable("LanguageTable.tsv", Join(lines), diagnostics);
        EXPECT_TRUE(Reports(diagnostics, c.rule, c.message)) << c.name << ":\n" << Rules(diagnostics);
    }
}

TEST(TablegenTest, EachBrokenLevelRuleIsReported) {
    // Here `field` is the index of the cell itself, as cell 0 holds the level; no offset is added,
    // unlike in the text cases.
    struct Case {
        const char* name;
        const char* level;
        std::size_t field;  // 1 tipType, 2 TitleId, 3 tipID1, 4 tipID2, 5 PassId, 6 emoji
        const char* value;
        const char* rule;
        const char* message;  // a piece of it, for rules that share a name
    };
    // The rule "unreferenced" works both ways. Pointing level 4 at text 73 uses a text that levels
    // must not use, while moving level 3 to text 64 leaves its text 65 without a user.
    const Case cases[] = {
        {"wrong kind", "5", 1, "2", "tip-type", ""},
        {"no title", "6", 2, "0", "title-id", ""},
        {"second tip where none belongs", "5", 4, "999", "tip-ids", ""},
        {"second tip missing", "6", 4, "0", "tip-ids", ""},
        {"tip on the second kind", "1002", 3, "30", "tip-ids", ""},
        {"pass text on the second kind", "1002", 5, "30", "pass-id", ""},
        {"emoji out of range", "7", 6, "8", "emoji", ""},
        {"ids not consecutive", "7", 3, "85", "consecutive", ""},
        {"telling row changed", "2", 6, "2", "telling-row", ""},
        {"later title out of sequence", "1003", 2, "10058", "title-sequence", ""},
        {"text id outside the early range", "3", 5, "600", "id-range", ""},
        {"unreferenced text used", "4", 5, "73", "unreferenced", "text 73 must not be used by a level"},
        {"level text left unused", "3", 5, "64", "unreferenced", "text 65 belongs to a level but none uses it"},
        {"unknown text id", "3", 5, "509", "unknown-text-id", "509"},
        {"title before the pass text of the level before", "20", 2, "127", "level-order", "level 19"},
        {"not a number", "4", 6, "x", "number", ""},
    };
    const std::vector<std::string> original = Lines(ReadDataFile("AllLevelConfig.tsv"));
    for (const Case& c : cases) {
        std::vector<std::string> lines = original;
        std::vector<std::string> cells = Cells(LineOf(lines, c.level));
        cells[c.field] = c.value;
        LineOf(lines, c.level) = Unsplit(cells);
        Diagnostics diagnostics;
        // The text ids come from the unchanged language table, so an unknown id such as 509 can
        // only be due to the changed cell.
        tablegen::CheckLevelTable("AllLevelConfig.tsv", Join(lines), TextIds(), diagnostics);
        EXPECT_TRUE(Reports(diagnostics, c.rule, c.message)) << c.name << ":\n" << Rules(diagnostics);
    }
}

TEST(TablegenTest, MissingDuplicateAndOutOfOrderLevelsAreReported) {
    const std::vector<std::string> original = Lines(ReadDataFile("AllLevelConfig.tsv"));
    // Takes the lines by value and asks just for the presence of the rule, since one change to the
    // set of rows may break several.
    const auto check = [&](std::vector<std::string> lines, const char* rule) {
        Diagnostics diagnostics;
        tablegen::CheckLevelTable("AllLevelConfig.tsv", Join(lines), TextIds(), diagnostics);
        EXPECT_TRUE(diagnostics.Has(rule)) << rule << ":\n" << Rules(diagnostics);
    };
    std::vector<std::string> removed = original;
    // Position 150 lies well inside the table, so the row taken out has neighbours on both sides.
    removed.erase(removed.begin() + 150);
    check(removed, "level-set");
    std::vector<std::string> doubled = original;
    doubled.insert(doubled.begin() + 150, doubled[150]);
    check(doubled, "duplicate-id");
    std::vector<std::string> swapped = original;
    // Exchanges two neighbouring rows: the set of levels stays complete and nothing but their
    // order is wrong.
    std::swap(swapped[150], swapped[151]);
    check(swapped, "order");
    std::vector<std::string> outside = original;
    outside.push_back("103\t1\t30\t56\t0\t57\t1");
    check(outside, "level");
    std::vector<std::string> emoji = original;
    // The emoji is the last cell, so the last character of the row is changed: '1' becomes '2' and
    // anything else becomes '1'. The cell therefore always changes but stays within range, leaving
    // the total per emoji to give it away.
    LineOf(emoji, "1002").back() = LineOf(emoji, "1002").back() == '1' ? '2' : '1';
    check(emoji, "emoji-count");
}

// Bytes outside plain text are written as octal escapes of exactly three digits. An octal escape
// ends after three, so in \0122 the 2 remains a character of its own; a hex escape would swallow
// any hex digits that follow.
TEST(TablegenTest, GeneratedLiteralsKeepEveryByte) {
    EXPECT_EQ(tablegen::CppStringLiteral("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(tablegen::CppStringLiteral("C\xC3\xA2\xCC\x81p"), "\"C\\303\\242\\314\\201p\"");
    EXPECT_EQ(tablegen::CppStringLiteral("1\n2\t3"), "\"1\\0122\\0113\"");
}

TEST(TablegenTest, OutputIsWrittenWholeOrNotAtAll) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tablegen_test_output";
    std::filesystem::create_directories(dir);
    const std::string target = (dir / "out.cpp").string();
    Diagnostics diagnostics;
    // The parent directory exists here, so the write succeeds, and no file with the added .tmp may
    // remain beside the target.
    ASSERT_TRUE(tablegen::WriteFileAtomically(target, "int x;\n", diagnostics));
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "int x;\n");
    EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
    // The directory "missing" was never created, and the writer is expected not to create it: the
    // call returns false and reports the rule "output".
    EXPECT_FALSE(tablegen::WriteFileAtomically((dir / "missing" / "out.cpp").string(), "x", diagnostics));
    EXPECT_TRUE(diagnostics.Has("output"));
    std::filesystem::remove_all(dir);
}

}  // namespace
