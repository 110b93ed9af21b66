#pragma once

#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "game/generator/RandomSource.h"
#include "game/generator/Vec2.h"

struct OneStrokeSettings {
    int maxColumn = 5;  // the grid is maxColumn x maxColumn
    // Tries of one puzzle before Generate gives up; each try blocks new cells and starts anew.
    int maxTries = 100000;
    // Search steps of one try; a try that spends them finds nothing.
    int searchBudget = 2000000;
};

// One puzzle: a grid with blocked cells and one path through every open cell, passing the
// numbered waypoints in order.
struct OneStrokePuzzle {
    int side = 0;
    std::vector<Vec2> path;       // every open cell, in path order
    std::vector<Vec2> waypoints;  // in path order; the first and the last cell of the path among them
    // Row-major: -1 blocked, 0 on the path, k for the k-th waypoint (from 1).
    std::vector<int> values;

    // The values, each followed by one blank, then a line feed.
    std::string Line() const;
};

// Makes one-stroke path puzzles: blocks random cells, finds a path through all open cells by
// depth-first search in the fixed order left, right, up, down, and picks waypoints along it.
// Each generator owns its grid and every try starts from an empty one, so runs never share state.
class OneStrokeGenerator {
public:
    struct Counts {
        int numberBlock = 0;   // cells to block
        int numberNumber = 0;  // most waypoints
    };

    // Side 4: 2 and 4; side 6: 4 and 8; side 8: 7 and 10; any other side: 14 and 16.
    static Counts ForSide(int maxColumn);

    // Why settings cannot give a puzzle, or Ok: the grid must hold the blocked cells and a
    // start, and the budgets must be positive.
    static engine::Status CheckSettings(const OneStrokeSettings& settings);

    static engine::Result<OneStrokeGenerator> Create(const OneStrokeSettings& settings);

    // One try: blocks numberBlock random cells, draws a start among the rest and searches.
    // True when a path through every open cell was found (then path() holds it).
    bool TryOnce(RandomSource& random);

    // One puzzle: tries until a path is found, at most maxTries times, then picks its waypoints.
    engine::Result<OneStrokePuzzle> Generate(RandomSource& random);

    // `rounds` puzzles, one line each.
    engine::Result<std::string> Run(RandomSource& random, int rounds = 200);

    // Waypoints of a path of length L: index 0, index L - 1 and every multiple of 4 below L - 3,
    // in path order; then entries drawn from all but the first and the last are removed until at
    // most `lenghtNumber` remain. The start and the end always stay, so fewer than 2 counts as 2.
    static std::vector<Vec2> InsertNumber(const std::vector<Vec2>& listVec2, int lenghtNumber,
                                          RandomSource& random);

    const Counts& counts() const { return counts_; }
    int maxNumber() const { return maxNumber_; }  // path length: cells minus blocked cells
    const std::vector<Vec2>& path() const { return path_; }
    // Copies of the path the search produced: one per search level it unwound through.
    int pathCopies() const { return pathCopies_; }
    int demNext() const { return demNext_; }

private:
    explicit OneStrokeGenerator(const OneStrokeSettings& settings);

    bool IsChecked(int row, int column) const;
    void Search(Vec2 start);

    OneStrokeSettings settings_;
    Counts counts_;
    int maxNumber_ = 0;
    std::vector<bool> listCheck_;  // blocked cells and the cells of the current path
    std::vector<Vec2> listA_;      // the current path
    std::vector<Vec2> path_;       // the complete path of the last try, if any
    int pathCopies_ = 0;
    int demNext_ = 0;
};
