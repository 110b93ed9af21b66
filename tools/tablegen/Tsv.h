#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tablegen/Diagnostics.h"

namespace tablegen {

// One data line of a table file, its cells unescaped.
struct TsvRow {
    std::size_t line = 0;
    std::vector<std::string> cells;
};

// A table file: UTF-8, cells separated by tabs, one header line naming the columns, then one row
// a line. Inside a cell the only escapes are \n, \t and \\; nothing else is changed (no trimming,
// no Unicode normalisation).
struct TsvFile {
    std::string path;
    std::vector<TsvRow> rows;
};

// Reads and checks the line rules: the header must be exactly `columns`; every line has that many
// cells, is valid UTF-8, carries no control character and only the three escapes. Broken lines
// are reported and left out of the result.
TsvFile ReadTsv(const std::string& path, std::string_view content, const std::vector<std::string>& columns,
                Diagnostics& diagnostics);

// Reads the file from disk; a file that cannot be read is reported under the rule "file".
bool ReadFileText(const std::string& path, std::string& content, Diagnostics& diagnostics);

// Decodes UTF-8 into code points; false for any malformed, overlong or surrogate sequence.
bool DecodeUtf8(std::string_view text, std::u32string& out);

// Parses a whole decimal number (digits only, no sign, no leading zero, at most 9 digits).
bool ParseWholeNumber(std::string_view text, long& value);

}  // namespace tablegen
