#pragma once

#include <unordered_map>

// The texts and emoji of one level of the level table, as ids into the text table (0: none).
struct Class_AllLevelConfig {
    double level = 0;
    // 1: title, tips and pass text; 2: a title only (level 39 also has a pass text).
    double tipType = 0;
    double TitleId = 0;
    double tipID1 = 0;
    double tipID2 = 0;
    double PassId = 0;
    // 1 to 7.
    double emoji = 0;
};

// The static level table: levels 1-102 and 1001-1170, built from tables/data/AllLevelConfig.tsv.
// Filled once, on first use from any thread; read-only after.
class AllLevelConfig {
public:
    using Dictionary = std::unordered_map<double, Class_AllLevelConfig>;

    // The filled dictionary, level number -> row.
    static const Dictionary& list();
    // The row of `level`; std::out_of_range naming the level and the table when there is none.
    static const Class_AllLevelConfig& Row(double level);
    // A new dictionary of every row: what the first use of list() builds once.
    static Dictionary Build();
};
