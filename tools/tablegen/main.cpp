// tablegen: checks the text and level tables and writes them as C++ constant arrays.
//
//   tablegen LanguageTable.tsv AllLevelConfig.tsv LanguageOut.cpp LevelOut.cpp
//
// Every broken rule is printed as "file:line: rule: message" and the run fails without writing.
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tools/tablegen/CppWriter.h"
#include "tools/tablegen/LanguageRules.h"
#include "tools/tablegen/LevelRules.h"
#include "tools/tablegen/Tsv.h"

// The exit code is 2 for wrong usage, 1 when a diagnostic was recorded and 0 otherwise.
int main(int argc, char** argv) {
    const std::vector<std::string> paths(argv + 1, argv + argc);
    if (paths.size() != 4) {
        std::cerr << "usage: tablegen LanguageTable.tsv AllLevelConfig.tsv LanguageOut.cpp LevelOut.cpp\n";
        return 2;
    }
    const std::string& languagePath = paths[0];
    const std::string& levelPath = paths[1];

    tablegen::Diagnostics diagnostics;
    std::string languageText, levelText;
    tablegen::ReadFileText(languagePath, languageText, diagnostics);
    // Read even when the first read failed, so one run can report both inputs.
    tablegen::ReadFileText(levelPath, levelText, diagnostics);
    std::vector<tablegen::LanguageRow> languageRows;
    std::vector<tablegen::LevelRow> levelRows;
    if (diagnostics.empty()) {
        languageRows = tablegen::CheckLanguageTable(languagePath, languageText, diagnostics);
        // The level check is given the ids of the language rows, so the language table has to be
        // checked first.
        std::set<long> textIds;
        for (const tablegen::LanguageRow& row : languageRows) textIds.insert(row.id);
        levelRows = tablegen::CheckLevelTable(levelPath, levelText, textIds, diagnostics);
    }
    // No output is touched unless both tables passed. The two files are written separately: when
    // the first write fails, the second is still tried.
    if (diagnostics.empty()) {
        // The source name is a fixed string, not paths[0], so the path given on the command line
        // does not reach the generated text.
        tablegen::WriteFileAtomically(paths[2], tablegen::LanguageSource("tables/data/LanguageTable.tsv", languageRows),
                                      diagnostics);
        tablegen::WriteFileAtomically(paths[3], tablegen::LevelSource("tables/data/AllLevelConfig.tsv", levelRows),
                                      diagnostics);
    }
    for (const tablegen::Diagnostic& diagnostic : diagnostics.list()) {
        std::cerr << tablegen::Format(diagnostic) << "\n";
    }
    // The writes report into the same list, so a failed write also gives 1.
    return diagnostics.empty() ? 0 : 1;
}
