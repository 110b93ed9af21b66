#pragma once

#include <string>
#include <vector>

#include "tools/tablegen/Diagnostics.h"
#include "tools/tablegen/LanguageRules.h"
#include "tools/tablegen/LevelRules.h"

namespace tablegen {

// The C++ source of the constant arrays the tables library fills its dictionaries from.
std::string LanguageSource(const std::string& sourceName, const std::vector<LanguageRow>& rows);
std::string LevelSource(const std::string& sourceName, const std::vector<LevelRow>& rows);

// A C++ string literal holding exactly these bytes.
std::string CppStringLiteral(const std::string& bytes);

// Writes `content` to `path` through a temporary file beside it, so that an interrupted run
// never leaves a half-written source; reported under the rule "output" on failure.
bool WriteFileAtomically(const std::string& path, const std::string& content, Diagnostics& diagnostics);

}  // namespace tablegen
