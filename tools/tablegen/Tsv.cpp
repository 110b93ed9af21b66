/*
 * Reads table files from raw bytes to checked cells. ReadFileText fetches the bytes, and ReadTsv
 * cuts them into lines, has each line proved valid by DecodeUtf8 and split by SplitLine, and then
 * compares it with the expected columns. A broken line is reported and skipped while the line
 * count goes on, so later reports still point to the right line. ParseWholeNumber is left to
 * callers, because cells stay text here.
 */
#include "tools/tablegen/Tsv.h"

#include <fstream>
#include <sstream>

namespace tablegen {

bool DecodeUtf8(std::string_view text, std::u32string& out) {
    // Whatever `out` held is lost. When the result is false, it holds the code points decoded
    // before the broken sequence.
    out.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for ASCII
        // without this cast.
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else {
            // A continuation byte without a lead (0x80-0xBF) or a byte from 0xF8 up cannot start a
            // sequence.
            return false;
        }
        // The text ends inside a sequence; the test keeps the loop below from reading past the
        // end.
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each further byte adds six bits. C3 A9 starts with 3, and 3 * 64 + 0x29 gives
            // U+00E9.
            cp = (cp << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Indexed by length, this catches a code point written with more bytes than it needs: C0
        // 80 decodes to 0, which is below 0x80.
        if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += length;
    }
    return true;
}

bool ParseWholeNumber(std::string_view text, long& value) {
    // Nine digits reach at most 999999999, which fits even a 32-bit long, so the sum below cannot
    // overflow. "0" itself is accepted.
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return false;
    // `value` is written before the digits are checked: "12a" returns false and leaves 12 in it.
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

namespace {

// Splits one line at tabs and undoes the escapes; reports the first broken rule of the line.
bool SplitLine(std::string_view line, std::vector<std::string>& cells, std::string& rule, std::string& message) {
    // Starting with one empty cell means a line with n tabs gives n + 1 cells, and an empty line
    // gives one.
    cells.assign(1, std::string());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            cells.emplace_back();
        } else if (c == '\\') {
            // A backslash at the very end of the line yields '\0' here and so ends up as a broken
            // escape.
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            if (next == 'n') {
                cells.back() += '\n';
            } else if (next == 't') {
                cells.back() += '\t';
            } else if (next == '\\') {
                cells.back() += '\\';
            } else {
                rule = "escape";
                message = "cell " + std::to_string(cells.size()) +
                          ": a backslash must start \\n, \\t or \\\\";
                return false;
            }
            // Steps over the escaped character, so that two backslashes followed by n become one
            // backslash and the letter n, not a line break.
            ++i;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            // A carriage return lands here too, as 13, so a file with Windows line ends is
            // reported line by line.
            rule = "control-character";
            message = "cell " + std::to_string(cells.size()) + ": raw control character " +
                      std::to_string(static_cast<int>(static_cast<unsigned char>(c))) +
                      " (write line breaks and tabs as \\n and \\t)";
            return false;
        } else {
            cells.back() += c;
        }
    }
    return true;
}

}  // namespace

TsvFile ReadTsv(const std::string& path, std::string_view content, const std::vector<std::string>& columns,
                Diagnostics& diagnostics) {
    TsvFile file{path, {}};
    std::u32string decoded;
    if (content.empty()) {
        diagnostics.Add(path, 0, "header", "the file is empty");
        return file;
    }
    if (content.back() != '\n') {
        // Reported, but the last line is still read and checked like the others.
        diagnostics.Add(path, 0, "line-end", "the last line has no line break");
    }
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        const std::string_view line = content.substr(start, end - start);
        // Goes past the line break. After a last line without one, this lies beyond the size and
        // ends the loop; a final line break does not produce an extra empty line.
        start = end + 1;
        ++lineNumber;

        // Just the verdict counts here; the decoded text is not used, and cells keep their UTF-8
        // bytes.
        if (!DecodeUtf8(line, decoded)) {
            diagnostics.Add(path, lineNumber, "utf8", "the line is not valid UTF-8");
            continue;
        }
        std::vector<std::string> cells;
        std::string rule, message;
        if (!SplitLine(line, cells, rule, message)) {
            diagnostics.Add(path, lineNumber, rule, message);
            continue;
        }
        if (lineNumber == 1) {
            // The match is exact, so a byte order mark before the first name also fails. Reading
            // goes on after a wrong header, with rows measured against `columns` and not against
            // the names found.
            if (cells != columns) {
                std::string expected;
                for (const std::string& column : columns) expected += (expected.empty() ? "" : " ") + column;
                diagnostics.Add(path, 1, "header", "the header must name the columns " + expected);
            }
            continue;
        }
        if (cells.size() != columns.size()) {
            diagnostics.Add(path, lineNumber, "cell-count",
                            std::to_string(cells.size()) + " cells, the header has " +
                                std::to_string(columns.size()));
            continue;
        }
        file.rows.push_back({lineNumber, std::move(cells)});
    }
    return file;
}

bool ReadFileText(const std::string& path, std::string& content, Diagnostics& diagnostics) {
    // Binary mode keeps the bytes as they are on disk; text mode on Windows would hide carriage
    // returns from the line rules.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        diagnostics.Add(path, 0, "file", "cannot open the file");
        return false;
    }
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not the bad bit on `in`, so the function succeeds
    // with empty content, which ReadTsv then reports.
    text << in.rdbuf();
    if (in.bad()) {
        diagnostics.Add(path, 0, "file", "cannot read the file");
        return false;
    }
    // `content` is set on success alone; after a failure it keeps its former value.
    content = text.str();
    return true;
}

}  // namespace tablegen
