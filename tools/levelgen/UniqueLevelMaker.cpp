#include "tools/levelgen/UniqueLevelMaker.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "tools/levelgen/LevelSolver.h"
#include "tools/levelgen/RouteCover.h"

namespace {

constexpr int kMostRoutes = 10;
constexpr int kShortestRoute = 3;
// A cover whose second solution takes the solver longer than this to find is dropped: such
// searches cost far more than making another cover, and every level with one solution seen is
// proved in a small part of it.
constexpr std::int64_t kEffortLimit = 50000;

bool SideBySide(int a, int b, int side) {
    return std::abs(a / side - b / side) + std::abs(a % side - b % side) == 1;
}

// A cover of the board by routes: one path through every cell, cut before the cells at `cuts`
// (ascending, the first 0), piece k taking colours[k].
struct Cover {
    int side = 0;
    std::vector<int> path;
    std::vector<int> cuts;
    std::vector<int> colours;

    int Pieces() const { return static_cast<int>(cuts.size()); }
    int Begin(int k) const { return cuts[static_cast<std::size_t>(k)]; }
    int End(int k) const {
        return k + 1 < Pieces() ? cuts[static_cast<std::size_t>(k + 1)] : static_cast<int>(path.size());
    }
    // Whether piece k can be a route: three cells or more, its two ends apart.
    bool Fits(int k) const {
        const int begin = Begin(k);
        const int end = End(k);
        return end - begin >= kShortestRoute &&
               !SideBySide(path[static_cast<std::size_t>(begin)], path[static_cast<std::size_t>(end - 1)], side);
    }
    int PieceAt(int position) const {
        return static_cast<int>(std::upper_bound(cuts.begin(), cuts.end(), position) - cuts.begin()) - 1;
    }
    PipeLevel Level() const {
        PipeLevel level;
        level.columns = side;
        for (int k = 0; k < Pieces(); ++k) {
            PipeRoute route;
            route.color = static_cast<ItemType>(colours[static_cast<std::size_t>(k)]);
            route.cells.assign(path.begin() + Begin(k), path.begin() + End(k));
            level.routes.push_back(std::move(route));
        }
        return level;
    }
};

// Cuts the path into `pieces` routes at random, each fit to be a route; false when a few tries
// find no such cut.
bool CutAtRandom(Cover& cover, int pieces, RandomSource& random) {
    const int n = static_cast<int>(cover.path.size());
    if (pieces < 1 || pieces * kShortestRoute > n) {
        return false;
    }
    constexpr int kTries = 50;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::vector<int> extra(static_cast<std::size_t>(pieces), 0);
        for (int k = 0; k < n - kShortestRoute * pieces; ++k) {
            ++extra[static_cast<std::size_t>(random.Range(0, pieces))];
        }
        cover.cuts.clear();
        int begin = 0;
        for (int k = 0; k < pieces; ++k) {
            cover.cuts.push_back(begin);
            begin += kShortestRoute + extra[static_cast<std::size_t>(k)];
        }
        bool fits = true;
        for (int k = 0; k < pieces && fits; ++k) {
            fits = cover.Fits(k);
        }
        if (fits) {
            return true;
        }
    }
    return false;
}

// A colour of the ten the cover does not use yet.
int UnusedColour(const Cover& cover, RandomSource& random) {
    std::vector<int> unused;
    for (int colour = 1; colour <= kMostRoutes; ++colour) {
        if (std::find(cover.colours.begin(), cover.colours.end(), colour) == cover.colours.end()) {
            unused.push_back(colour);
        }
    }
    return unused[static_cast<std::size_t>(random.Range(0, static_cast<int>(unused.size())))];
}

// Whether the cell at path position i lies next to a cell at positions begin..end - 1 other than
// the two before and after it.
bool TouchesAt(const Cover& cover, int i, int begin, int end, const std::vector<int>& positionOf) {
    const int side = cover.side;
    const int cell = cover.path[static_cast<std::size_t>(i)];
    const int r = cell / side;
    const int c = cell % side;
    const std::array<std::array<int, 2>, 4> around = {{{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}}};
    for (const auto& [nr, nc] : around) {
        if (nr < 0 || nc < 0 || nr >= side || nc >= side) {
            continue;
        }
        const int j = positionOf[static_cast<std::size_t>(nr * side + nc)];
        if (j >= begin && j < end && std::abs(j - i) > 1) {
            return true;
        }
    }
    return false;
}

// Whether piece k runs next to itself somewhere other than from one cell to the next: such a
// route can most often wind through its cells another way, a second solution.
bool TouchesItself(const Cover& cover, int k, const std::vector<int>& positionOf) {
    for (int i = cover.Begin(k); i < cover.End(k); ++i) {
        if (TouchesAt(cover, i, cover.Begin(k), cover.End(k), positionOf)) {
            return true;
        }
    }
    return false;
}

// Cuts the piece holding path position `position` in two there (before it or after it, else a
// cell or two further along), when both halves fit (and, when `straight`, neither runs next to
// itself); the new piece takes an unused colour.
bool SplitAt(Cover& cover, int position, const std::vector<int>& positionOf, bool straight, RandomSource& random) {
    const int first = random.Range(0, 2);
    constexpr std::array<int, 6> kOffsets = {0, 1, -1, 2, -2, 3};
    for (int k = 0; k < static_cast<int>(kOffsets.size()); ++k) {
        const int cut = position + kOffsets[static_cast<std::size_t>(k ^ first)];
        if (cut <= 0) {
            continue;
        }
        if (std::find(cover.cuts.begin(), cover.cuts.end(), cut) != cover.cuts.end() ||
            cut >= static_cast<int>(cover.path.size())) {
            continue;
        }
        Cover tried = cover;
        const auto at = std::upper_bound(tried.cuts.begin(), tried.cuts.end(), cut);
        const int piece = static_cast<int>(at - tried.cuts.begin());
        tried.cuts.insert(at, cut);
        tried.colours.insert(tried.colours.begin() + piece, UnusedColour(cover, random));
        if (tried.Fits(piece - 1) && tried.Fits(piece) &&
            (!straight || (!TouchesItself(tried, piece - 1, positionOf) && !TouchesItself(tried, piece, positionOf)))) {
            cover = std::move(tried);
            return true;
        }
    }
    return false;
}

// The path positions of the cells that lie next to a cell of their own route other than the two
// before and after them.
std::vector<int> SelfTouching(const Cover& cover, const std::vector<int>& positionOf) {
    std::vector<int> touching;
    for (int i = 0; i < static_cast<int>(cover.path.size()); ++i) {
        const int piece = cover.PieceAt(i);
        if (TouchesAt(cover, i, cover.Begin(piece), cover.End(piece), positionOf)) {
            touching.push_back(i);
        }
    }
    return touching;
}

// Joins two neighbouring pieces whose meeting point lies outside `keep` (ascending path
// positions), when the joined piece fits; its colour is freed. A joined piece that does not run
// next to itself is taken first.
bool JoinOutside(Cover& cover, const std::vector<int>& keep, const std::vector<int>& positionOf,
                 RandomSource& random) {
    const int cutsToTry = cover.Pieces() - 1;
    if (cutsToTry < 1) {
        return false;
    }
    const int first = random.Range(0, cutsToTry);
    for (const bool straight : {true, false}) {
        for (int k = 0; k < cutsToTry; ++k) {
            const int cutIndex = 1 + (first + k) % cutsToTry;
            const int cut = cover.Begin(cutIndex);
            if (std::binary_search(keep.begin(), keep.end(), cut) ||
                std::binary_search(keep.begin(), keep.end(), cut - 1)) {
                continue;
            }
            Cover tried = cover;
            tried.cuts.erase(tried.cuts.begin() + cutIndex);
            tried.colours.erase(tried.colours.begin() + cutIndex);
            if (tried.Fits(cutIndex - 1) && (!straight || !TouchesItself(tried, cutIndex - 1, positionOf))) {
                cover = std::move(tried);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<int> UniqueLevelMaker::Endpoints(const PipeLevel& level) {
    std::vector<int> endpoints(static_cast<std::size_t>(level.columns * level.columns), 0);
    for (const PipeRoute& route : level.routes) {
        endpoints[static_cast<std::size_t>(route.cells.front())] = static_cast<int>(route.color);
        endpoints[static_cast<std::size_t>(route.cells.back())] = static_cast<int>(route.color);
    }
    return endpoints;
}

std::optional<UniqueLevelMaker::Made> UniqueLevelMaker::TryMake(int side, int firstRoutes, RandomSource& random) {
    Cover cover;
    cover.side = side;
    // A 9 x 9 path varied less keeps more of its serpentine runs, and its covers then have a
    // single solution some forty times as often; smaller boards take a thoroughly varied path.
    cover.path = RouteCover::RandomPath(side, side >= 9 ? 2 : 20, random);
    if (!CutAtRandom(cover, firstRoutes, random)) {
        return std::nullopt;
    }
    std::array<int, kMostRoutes> colours = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int k = kMostRoutes - 1; k > 0; --k) {
        std::swap(colours[static_cast<std::size_t>(k)], colours[static_cast<std::size_t>(random.Range(0, k + 1))]);
    }
    cover.colours.assign(colours.begin(), colours.begin() + firstRoutes);

    std::vector<int> positionOf(cover.path.size());
    for (std::size_t i = 0; i < cover.path.size(); ++i) {
        positionOf[static_cast<std::size_t>(cover.path[i])] = static_cast<int>(i);
    }
    constexpr int kRepairs = 60;
    for (int repair = 0; repair <= kRepairs; ++repair) {
        PipeLevel level = cover.Level();
        std::vector<int> endpoints = Endpoints(level);
        LevelSolver::Outcome outcome = LevelSolver::Solve(endpoints, 2, kEffortLimit);
        if (!outcome.finished) {
            return std::nullopt;
        }
        if (outcome.solutions == 1) {
            return Made{std::move(level), std::move(endpoints), outcome.effort};
        }
        if (outcome.solutions == 0) {
            return std::nullopt;
        }
        // Where another solution disagrees with the cover, the cover changes: a route is cut in
        // two there, which makes the cell an endpoint and so rules that solution out.
        std::vector<int> own(static_cast<std::size_t>(side * side));
        for (const PipeRoute& route : level.routes) {
            for (int cell : route.cells) {
                own[static_cast<std::size_t>(cell)] = static_cast<int>(route.color);
            }
        }
        const std::vector<int>& other = outcome.solution != own ? outcome.solution : outcome.other;
        std::vector<int> differ;
        for (int cell = 0; cell < side * side; ++cell) {
            if (other[static_cast<std::size_t>(cell)] != own[static_cast<std::size_t>(cell)]) {
                differ.push_back(positionOf[static_cast<std::size_t>(cell)]);
            }
        }
        if (differ.empty()) {
            // Both solutions colour the cells alike: a route winds through its own cells in two
            // ways, which it can only where it runs next to itself.
            differ = SelfTouching(cover, positionOf);
        }
        std::sort(differ.begin(), differ.end());
        // With every colour in use, two routes elsewhere are joined first to free one.
        if (cover.Pieces() >= kMostRoutes && !JoinOutside(cover, differ, positionOf, random)) {
            return std::nullopt;
        }
        const int start = random.Range(0, static_cast<int>(differ.size()));
        bool changed = false;
        for (const bool straight : {true, false}) {
            for (std::size_t k = 0; k < differ.size() && !changed; ++k) {
                changed = SplitAt(cover, differ[(static_cast<std::size_t>(start) + k) % differ.size()], positionOf,
                                  straight, random);
            }
        }
        if (!changed) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}
