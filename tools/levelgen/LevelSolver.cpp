#include "tools/levelgen/LevelSolver.h"

#include <array>
#include <cmath>

#include "tools/levelgen/BoardBits.h"

namespace {

using Bits = unsigned __int128;

constexpr int kMostColours = 10;

// A route is laid from both of its endpoints at once: each end grows through free cells until
// the two ends meet side by side.
struct Route {
    int colour = 0;
    std::array<int, 2> end{};  // bit indices of the cells its two ends have reached
    bool done = false;
};

template <int Side>
class Search {
public:
    using BoardBits = ::BoardBits<Side>;

    Search(int limit, std::int64_t effortLimit) : limit_(limit), effortLimit_(effortLimit) {}

    void Add(int colour, int from, int to) {
        Route& route = routes_[static_cast<std::size_t>(count_++)];
        route.colour = colour;
        route.end = {from, to};
    }
    void SetFree(Bits free) { free_ = free; }

    void Run() { Step(); }

    int solutions() const { return solutions_; }
    bool finished() const { return !stopped_; }
    std::int64_t effort() const { return effort_; }
    const std::array<int, 128>& solution() const { return solution_; }
    const std::array<int, 128>& other() const { return other_; }

private:
    // The colour each free cell goes to, kept for the first two solutions.
    void Record() {
        if (solutions_ == 1) {
            solution_ = owner_;
        } else if (solutions_ == 2) {
            other_ = owner_;
        }
    }

    // Whether some region of free cells can no longer be filled, or some route no longer
    // finished. A route's cells between its two ends are free cells side by side, so they lie in
    // one region of free cells next to both ends: a route can only pass through a region next to
    // both of its ends, and it must either pass through one or have its ends side by side.
    bool Stranded() const {
        constexpr int kMostRegions = 64;
        std::array<Bits, kMostRegions> around;  // only the first `regions` are set
        int regions = 0;
        for (Bits rest = free_; rest != 0 && regions < kMostRegions; ++regions) {
            const Bits region = board_.Fill(BoardBits::Bit(BoardBits::Lowest(rest)), free_);
            around[static_cast<std::size_t>(regions)] = board_.Around(region);
            rest &= ~region;
        }
        std::uint64_t served = 0;
        for (int i = 0; i < count_; ++i) {
            const Route& route = routes_[static_cast<std::size_t>(i)];
            if (route.done) {
                continue;
            }
            const Bits a = BoardBits::Bit(route.end[0]);
            const Bits b = BoardBits::Bit(route.end[1]);
            std::uint64_t through = 0;
            for (int k = 0; k < regions; ++k) {
                const Bits edge = around[static_cast<std::size_t>(k)];
                if ((edge & a) != 0 && (edge & b) != 0) {
                    through |= std::uint64_t{1} << k;
                }
            }
            if (through == 0 && (board_.Around(a) & b) == 0) {
                return true;
            }
            served |= through;
        }
        return served != (regions == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << regions) - 1);
    }

    // Whether the search is over: enough solutions found or its effort spent.
    bool Enough() const { return solutions_ >= limit_ || stopped_; }

    void Step() {
        if (effort_ >= effortLimit_) {
            stopped_ = true;
            return;
        }
        ++effort_;
        Bits open = free_;  // the cells a route can still enter or leave by
        bool finished = true;
        for (int i = 0; i < count_; ++i) {
            const Route& route = routes_[static_cast<std::size_t>(i)];
            if (!route.done) {
                open |= BoardBits::Bit(route.end[0]) | BoardBits::Bit(route.end[1]);
                finished = false;
            }
        }
        if (finished) {
            if (free_ == 0) {
                ++solutions_;
                Record();
            }
            return;
        }
        // A free cell is entered and left through two of its open neighbours. Without two it is
        // lost; with exactly two it takes both, so a route end next to it must step into it, and
        // an end next to two such cells cannot serve both.
        if ((free_ & ~board_.TwoAround(open)) != 0) {
            return;
        }
        const Bits tight = free_ & ~board_.ThreeAround(open);

        // The end with the fewest ways on: a forced step first, the narrowest choice otherwise.
        int best = -1;
        int bestEnd = 0;
        int bestMoves = 6;
        Bits bestSteps = 0;
        bool bestMeets = false;
        for (int i = 0; i < count_; ++i) {
            const Route& route = routes_[static_cast<std::size_t>(i)];
            if (route.done) {
                continue;
            }
            const Bits a = BoardBits::Bit(route.end[0]);
            const Bits b = BoardBits::Bit(route.end[1]);
            const bool meet = (board_.Around(a) & b) != 0;
            for (int e = 0; e < 2; ++e) {
                const Bits around = board_.Around(e == 0 ? a : b);
                Bits steps = around & tight;
                bool meets = false;
                int moves = 1;
                if (steps == 0) {
                    steps = around & free_;
                    meets = meet;
                    moves = meet ? 1 : 0;
                    for (Bits next = steps; next != 0; next &= next - 1) {
                        ++moves;  // at most four: cheaper than a population count
                    }
                } else if ((steps & (steps - 1)) != 0) {
                    return;
                }
                if (moves == 0) {
                    return;
                }
                if (moves < bestMoves) {
                    bestMoves = moves;
                    best = i;
                    bestEnd = e;
                    bestSteps = steps;
                    bestMeets = meets;
                }
            }
        }
        if (bestMoves > 1 && Stranded()) {
            return;
        }
        Route& route = routes_[static_cast<std::size_t>(best)];
        const auto e = static_cast<std::size_t>(bestEnd);
        const int from = route.end[e];
        if (bestMeets) {
            route.done = true;
            Step();
            route.done = false;
            if (Enough()) {
                return;
            }
        }
        for (Bits steps = bestSteps; steps != 0; steps &= steps - 1) {
            const int next = BoardBits::Lowest(steps);
            free_ &= ~BoardBits::Bit(next);
            owner_[static_cast<std::size_t>(next)] = route.colour;
            route.end[e] = next;
            Step();
            route.end[e] = from;
            free_ |= BoardBits::Bit(next);
            if (Enough()) {
                return;
            }
        }
    }

    static constexpr BoardBits board_{};
    const int limit_;
    const std::int64_t effortLimit_;
    bool stopped_ = false;
    std::array<Route, kMostColours> routes_{};
    int count_ = 0;
    Bits free_ = 0;
    int solutions_ = 0;
    std::int64_t effort_ = 0;
    std::array<int, 128> owner_{};
    std::array<int, 128> solution_{};
    std::array<int, 128> other_{};
};

// Each cell's colour in a solution: the endpoints' own, the rest as the search laid them.
template <int Side>
std::vector<int> Colours(const std::array<int, 128>& endpoints, const std::array<int, 128>& laid) {
    std::vector<int> colours(static_cast<std::size_t>(Side * Side));
    for (int cell = 0; cell < Side * Side; ++cell) {
        const auto index = static_cast<std::size_t>(BoardBits<Side>::IndexOf(cell));
        colours[static_cast<std::size_t>(cell)] = endpoints[index] != 0 ? endpoints[index] : laid[index];
    }
    return colours;
}

template <int Side>
LevelSolver::Outcome SolveOn(const std::vector<int>& endpoints, int limit, std::int64_t effortLimit) {
    using Board = BoardBits<Side>;
    LevelSolver::Outcome outcome;
    std::array<int, kMostColours + 1> first{};
    first.fill(-1);
    Search<Side> search(limit, effortLimit);
    Bits free = Board::all();
    std::array<int, 128> owner{};
    for (int cell = 0; cell < Side * Side; ++cell) {
        const int colour = endpoints[static_cast<std::size_t>(cell)];
        if (colour < 0 || colour > kMostColours) {
            return outcome;
        }
        if (colour == 0) {
            continue;
        }
        const int index = Board::IndexOf(cell);
        free &= ~Board::Bit(index);
        owner[static_cast<std::size_t>(index)] = colour;
        int& seen = first[static_cast<std::size_t>(colour)];
        if (seen < 0) {
            seen = index;
        } else if (seen >= 0) {
            search.Add(colour, seen, index);
            seen = -2;  // a third endpoint is refused below
        }
    }
    for (int colour = 1; colour <= kMostColours; ++colour) {
        if (first[static_cast<std::size_t>(colour)] >= 0) {
            return outcome;  // a colour with one endpoint
        }
    }
    search.SetFree(free);
    search.Run();
    outcome.solutions = search.solutions();
    outcome.effort = search.effort();
    outcome.finished = search.finished();
    if (outcome.solutions > 0) {
        outcome.solution = Colours<Side>(owner, search.solution());
    }
    if (outcome.solutions > 1) {
        outcome.other = Colours<Side>(owner, search.other());
    }
    return outcome;
}

}  // namespace

LevelSolver::Outcome LevelSolver::Solve(const std::vector<int>& endpoints, int limit, std::int64_t effortLimit) {
    const int cells = static_cast<int>(endpoints.size());
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(cells))));
    if (side * side != cells) {
        return Outcome{};
    }
    switch (side) {
        case 3: return SolveOn<3>(endpoints, limit, effortLimit);
        case 4: return SolveOn<4>(endpoints, limit, effortLimit);
        case 5: return SolveOn<5>(endpoints, limit, effortLimit);
        case 6: return SolveOn<6>(endpoints, limit, effortLimit);
        case 7: return SolveOn<7>(endpoints, limit, effortLimit);
        case 8: return SolveOn<8>(endpoints, limit, effortLimit);
        case 9: return SolveOn<9>(endpoints, limit, effortLimit);
        default: return Outcome{};
    }
}
