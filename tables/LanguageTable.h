#pragma once

#include <string>
#include <unordered_map>

#include "tables/Language.h"

// One text of the game in its 13 languages. The column order is the table file's and is not the
// order of the Language values.
struct Class_LanguageTable {
    double LanguageID = 0;
    std::string CN;
    std::string TW;
    std::string EN;
    std::string VN;
    std::string RU;
    std::string ES;
    std::string KR;
    std::string DE;
    std::string TH;
    std::string JP;
    std::string PT;
    std::string FR;
    std::string ID;

    // The text a player with this language reads. Languages outside 0-12 read English, and so
    // does Portuguese: its column is carried but no language selects it.
    const std::string& Text(std::int32_t language) const;
};

// The static text table: ids 1-508, 510-667 and 10055-10234, built from
// tables/data/LanguageTable.tsv. Filled once, on first use from any thread; read-only after.
class LanguageTable {
public:
    using Dictionary = std::unordered_map<double, Class_LanguageTable>;

    // The filled dictionary, id -> row.
    static const Dictionary& list();
    // The row of `id`; std::out_of_range naming the id and the table when there is none.
    static const Class_LanguageTable& Row(double id);
    // A new dictionary of every row: what the first use of list() builds once.
    static Dictionary Build();
};
