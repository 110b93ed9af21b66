/*
 * Makes puzzles by blocking random cells and searching for a single path through all the others.
 * Generate repeats TryOnce, which resets the try's state, draws the blocked cells and a start, and
 * hands over to Search; the found path is then thinned to waypoints by InsertNumber and written
 * into a grid of values. listCheck_ marks blocked and visited cells alike, so the search needs one
 * test for both. Settings are checked in Create, and the later code relies on those limits.
 */
#include "game/generator/OneStrokeGenerator.h"

#include <array>
#include <limits>

namespace {

// Row and column offsets of the directions left, right, up, down, tried in that order.
constexpr std::array<int, 4> DX = {0, 0, -1, 1};
// DX is added to the row and DY to the column, so index 0, with offsets 0 and -1, is one column to
// the left.
constexpr std::array<int, 4> DY = {-1, 1, 0, 0};

// Keeps side * side far from int overflow.
constexpr int kLargestSide = 100;

}  // namespace

std::string OneStrokePuzzle::Line() const {
    std::string line;
    for (int value : values) {
        line += std::to_string(value);
        line += ' ';
    }
    line += '\n';
    return line;
}

// Sides without a case, 5 and 7 among them, share the last pair. It is too large for sides 1 to 3,
// which CheckSettings therefore turns down, so 4 is the smallest side accepted.
OneStrokeGenerator::Counts OneStrokeGenerator::ForSide(int maxColumn) {
    switch (maxColumn) {
        case 4:
            return {2, 4};
        case 6:
            return {4, 8};
        case 8:
            return {7, 10};
        default:
            return {14, 16};
    }
}

engine::Status OneStrokeGenerator::CheckSettings(const OneStrokeSettings& s) {
    if (s.maxColumn < 1 || s.maxColumn > kLargestSide) {
        return engine::Status::Failure("grid side " + std::to_string(s.maxColumn) + " is outside 1.." +
                                       std::to_string(kLargestSide));
    }
    const Counts counts = ForSide(s.maxColumn);
    // The extra cell is the start: TryOnce draws it from the cells left after blocking, so at
    // least one must remain.
    if (counts.numberBlock + 1 > s.maxColumn * s.maxColumn) {
        return engine::Status::Failure("a " + std::to_string(s.maxColumn) + " x " +
                                       std::to_string(s.maxColumn) + " grid cannot hold " +
                                       std::to_string(counts.numberBlock) + " blocked cells and a start");
    }
    // Search stops once demNext_ exceeds the budget, so the count can reach budget + 1; a budget
    // at the int maximum would overflow it.
    if (s.maxTries < 1 || s.searchBudget < 0 || s.searchBudget >= std::numeric_limits<int>::max()) {
        return engine::Status::Failure(
            "the try budget must be at least 1 and the search budget from 0 to below the int maximum");
    }
    return engine::Status::Ok();
}

engine::Result<OneStrokeGenerator> OneStrokeGenerator::Create(const OneStrokeSettings& settings) {
    engine::Status status = CheckSettings(settings);
    if (!status) {
        return engine::Result<OneStrokeGenerator>::Failure(status.error());
    }
    return OneStrokeGenerator(settings);
}

// maxNumber_ is computed from counts_, so counts_ must be declared ahead of it in the class.
OneStrokeGenerator::OneStrokeGenerator(const OneStrokeSettings& settings)
    : settings_(settings),
      counts_(ForSide(settings.maxColumn)),
      maxNumber_(settings.maxColumn * settings.maxColumn - counts_.numberBlock) {}

bool OneStrokeGenerator::IsChecked(int row, int column) const {
    return listCheck_[static_cast<std::size_t>(row * settings_.maxColumn + column)];
}

bool OneStrokeGenerator::TryOnce(RandomSource& random) {
    const int side = settings_.maxColumn;
    listCheck_.assign(static_cast<std::size_t>(side * side), false);
    listA_.clear();
    path_.clear();
    pathCopies_ = 0;
    demNext_ = 0;

    std::vector<Vec2> cells;
    cells.reserve(static_cast<std::size_t>(side * side));
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            cells.emplace_back(r, c);
        }
    }
    // Erasing each drawn cell from the list keeps the draws distinct, so exactly numberBlock cells
    // get blocked.
    for (int i = 0; i < counts_.numberBlock; ++i) {
        const int at = random.Range(0, static_cast<int>(cells.size()));
        const Vec2 blocked = cells[static_cast<std::size_t>(at)];
        cells.erase(cells.begin() + at);
        listCheck_[static_cast<std::size_t>(blocked.R * side + blocked.C)] = true;
    }
    // The start stays among the open cells.
    Search(cells[static_cast<std::size_t>(random.Range(0, static_cast<int>(cells.size())))]);
    return pathCopies_ > 0;
}

void OneStrokeGenerator::Search(Vec2 start) {
    // Depth-first with an explicit stack, so that large grids cannot overflow the call stack;
    // each frame is one step of the search and remembers the next direction to try.
    struct Frame {
        Vec2 cell;
        int dir = 0;
    };
    const int side = settings_.maxColumn;
    std::vector<Frame> stack;
    auto enter = [&](Vec2 cell) {
        // With a budget of 0 the start still enters, since 0 > 0 is false, and every later step is
        // refused. The loop then runs out of directions frame by frame and unwinds.
        if (demNext_ > settings_.searchBudget) {
            return;  // the try's steps are spent
        }
        listCheck_[static_cast<std::size_t>(cell.R * side + cell.C)] = true;
        listA_.push_back(cell);
        ++demNext_;
        stack.push_back({cell, 0});
    };

    enter(start);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        bool moved = false;
        Vec2 next;
        while (frame.dir < 4 && !moved) {
            // Advanced before the test, so a frame that regains the top of the stack goes on with
            // its next direction.
            const int d = frame.dir++;
            next = Vec2(frame.cell.R + DX[static_cast<std::size_t>(d)],
                        frame.cell.C + DY[static_cast<std::size_t>(d)]);
            moved =
                next.R >= 0 && next.R < side && next.C >= 0 && next.C < side && !IsChecked(next.R, next.C);
        }
        if (moved) {
            enter(next);  // may grow the stack: `frame` is not used past this point
            continue;
        }
        // A dead end: the cell is freed and taken off the path so that other routes can use it.
        // Until a path is complete, listA_ and the stack shrink together.
        if (static_cast<int>(listA_.size()) < maxNumber_) {
            listCheck_[static_cast<std::size_t>(frame.cell.R * side + frame.cell.C)] = false;
            listA_.pop_back();
            stack.pop_back();
            continue;
        }
        // Complete: every open cell is on the path. The cells stay marked, so every step still
        // on the stack ends here too, each adding a copy of the same path.
        if (pathCopies_ == 0) {
            path_ = listA_;
        }
        // Each frame of the full path adds one, so a path of 11 cells ends with 11 copies.
        ++pathCopies_;
        stack.pop_back();
    }
}

std::vector<Vec2> OneStrokeGenerator::InsertNumber(const std::vector<Vec2>& listVec2, int lenghtNumber,
                                                   RandomSource& random) {
    const int length = static_cast<int>(listVec2.size());
    std::vector<Vec2> kept;
    for (int i = 0; i < length; ++i) {
        // For 11 cells this keeps positions 0, 4 and 10; 8 is dropped because it is not below 11 -
        // 3. A waypoint kept by the last test is thus at least three steps from the end.
        if (i == 0 || i == length - 1 || (i % 4 == 0 && i < length - 3)) {
            kept.push_back(listVec2[static_cast<std::size_t>(i)]);
        }
    }
    // The limit is at least 2 and the draw skips the first and last positions, so the start and
    // end survive any cut.
    const std::size_t most = static_cast<std::size_t>(lenghtNumber < 2 ? 2 : lenghtNumber);
    while (kept.size() > most) {
        const int at = random.Range(1, static_cast<int>(kept.size()) - 1);
        kept.erase(kept.begin() + at);
    }
    return kept;
}

engine::Result<OneStrokePuzzle> OneStrokeGenerator::Generate(RandomSource& random) {
    bool found = false;
    for (int t = 0; t < settings_.maxTries && !found; ++t) {
        found = TryOnce(random);
    }
    if (!found) {
        return engine::Result<OneStrokePuzzle>::Failure("no path through the open cells of a " +
                                                        std::to_string(settings_.maxColumn) + " x " +
                                                        std::to_string(settings_.maxColumn) + " grid in " +
                                                        std::to_string(settings_.maxTries) + " tries");
    }
    // Every copy is the same path; the draw keeps the sequence of random numbers as it was.
    random.Range(0, pathCopies_);

    OneStrokePuzzle puzzle;
    puzzle.side = settings_.maxColumn;
    puzzle.path = path_;
    puzzle.waypoints = InsertNumber(path_, counts_.numberNumber, random);
    // The order matters: everything starts as blocked, path cells become 0, and waypoints then
    // replace their 0 with 1, 2 and so on.
    puzzle.values.assign(listCheck_.size(), -1);
    const int side = settings_.maxColumn;
    for (const Vec2& cell : puzzle.path) {
        puzzle.values[static_cast<std::size_t>(cell.R * side + cell.C)] = 0;
    }
    for (std::size_t k = 0; k < puzzle.waypoints.size(); ++k) {
        const Vec2& cell = puzzle.waypoints[k];
        puzzle.values[static_cast<std::size_t>(cell.R * side + cell.C)] = static_cast<int>(k) + 1;
    }
    return puzzle;
}

// One failed puzzle fails the whole run, and the lines made so far are dropped. With rounds of 0
// or less the text is empty.
engine::Result<std::string> OneStrokeGenerator::Run(RandomSource& random, int rounds) {
    std::string text;
    for (int t = 0; t < rounds; ++t) {
        engine::Result<OneStrokePuzzle> puzzle = Generate(random);
        if (!puzzle) {
            return engine::Result<std::string>::Failure("puzzle " + std::to_string(t + 1) + ": " +
                                                        puzzle.error());
        }
        text += puzzle.value().Line();
    }
    return text;
}
