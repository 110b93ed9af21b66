#include "tools/levelgen/LevelSolver.h"

#include <array>
#include <cmath>

#include "tools/levelgen/BoardBits.h"

namespace {

using Bits = BoardBits::Bits;

constexpr int kMostColours = 10;

struct Route {
    int colour = 0;
    int head = 0;    // bit index of the cell the route has reached
    int target = 0;  // bit index of the endpoint it runs to
    bool done = false;
};

class Search {
public:
    Search(const BoardBits& board, int limit) : board_(board), limit_(limit) {}

    void Add(int colour, int from, int to) {
        Route& route = routes_[static_cast<std::size_t>(count_++)];
        route.colour = colour;
        route.head = from;
        route.target = to;
    }
    void SetFree(Bits free) { free_ = free; }

    void Run() { Step(); }

    int solutions() const { return solutions_; }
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

    bool Dead(Bits open) const {
        // An open cell is entered and left: it needs two neighbours a route can come from.
        if ((free_ & ~board_.TwoAround(open)) != 0) {
            return true;
        }
        // Every open region must be reachable by a colour with both its ends next to it, and
        // every colour must still reach its endpoint through open cells.
        constexpr int kMostRegions = 64;
        std::array<Bits, kMostRegions> around{};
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
            const Bits head = BoardBits::Bit(route.head);
            const Bits target = BoardBits::Bit(route.target);
            const bool touching = (board_.Around(head) & target) != 0;
            bool reaches = touching;
            for (int k = 0; k < regions; ++k) {
                const Bits edge = around[static_cast<std::size_t>(k)];
                if ((edge & head) == 0) {
                    continue;
                }
                // Next to its endpoint already, the route may still wander through any region
                // next to its head.
                if (touching || (edge & target) != 0) {
                    served |= std::uint64_t{1} << k;
                    reaches = true;
                }
            }
            if (!reaches) {
                return true;
            }
        }
        return served != (regions == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << regions) - 1);
    }

    void Step() {
        ++effort_;
        Bits open = free_;
        int best = -1;
        int bestMoves = 5;
        bool allDone = true;
        for (int i = 0; i < count_; ++i) {
            const Route& route = routes_[static_cast<std::size_t>(i)];
            if (route.done) {
                continue;
            }
            allDone = false;
            open |= BoardBits::Bit(route.head) | BoardBits::Bit(route.target);
        }
        if (allDone) {
            if (free_ == 0) {
                ++solutions_;
                Record();
            }
            return;
        }
        for (int i = 0; i < count_; ++i) {
            const Route& route = routes_[static_cast<std::size_t>(i)];
            if (route.done) {
                continue;
            }
            const Bits around = board_.Around(BoardBits::Bit(route.head));
            int moves = (around & BoardBits::Bit(route.target)) != 0 ? 1 : 0;
            for (Bits open = around & free_; open != 0; open &= open - 1) {
                ++moves;  // at most four: cheaper than a population count
            }
            if (moves == 0) {
                return;
            }
            if (moves < bestMoves) {
                bestMoves = moves;
                best = i;
            }
        }
        if (Dead(open)) {
            return;
        }
        Route& route = routes_[static_cast<std::size_t>(best)];
        const int head = route.head;
        const Bits around = board_.Around(BoardBits::Bit(head));
        if ((around & BoardBits::Bit(route.target)) != 0) {
            route.done = true;
            Step();
            route.done = false;
            if (solutions_ >= limit_) {
                return;
            }
        }
        for (Bits moves = around & free_; moves != 0; moves &= moves - 1) {
            const int next = BoardBits::Lowest(moves);
            free_ &= ~BoardBits::Bit(next);
            owner_[static_cast<std::size_t>(next)] = route.colour;
            route.head = next;
            Step();
            route.head = head;
            free_ |= BoardBits::Bit(next);
            if (solutions_ >= limit_) {
                return;
            }
        }
    }

    const BoardBits& board_;
    const int limit_;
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
std::vector<int> Colours(const BoardBits& board, const std::array<int, 128>& endpoints,
                         const std::array<int, 128>& laid) {
    std::vector<int> colours(static_cast<std::size_t>(board.side() * board.side()));
    for (int cell = 0; cell < static_cast<int>(colours.size()); ++cell) {
        const auto index = static_cast<std::size_t>(board.IndexOf(cell));
        colours[static_cast<std::size_t>(cell)] = endpoints[index] != 0 ? endpoints[index] : laid[index];
    }
    return colours;
}

}  // namespace

LevelSolver::Outcome LevelSolver::Solve(const std::vector<int>& endpoints, int limit) {
    Outcome outcome;
    const int cells = static_cast<int>(endpoints.size());
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(cells))));
    if (side < 3 || side > 9 || side * side != cells) {
        return outcome;
    }
    const BoardBits board(side);
    std::array<int, kMostColours + 1> first{};
    first.fill(-1);
    Search search(board, limit);
    Bits free = board.all();
    std::array<int, 128> owner{};
    for (int cell = 0; cell < cells; ++cell) {
        const int colour = endpoints[static_cast<std::size_t>(cell)];
        if (colour < 0 || colour > kMostColours) {
            return outcome;
        }
        if (colour == 0) {
            continue;
        }
        const int index = board.IndexOf(cell);
        free &= ~BoardBits::Bit(index);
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
    if (outcome.solutions > 0) {
        outcome.solution = Colours(board, owner, search.solution());
    }
    if (outcome.solutions > 1) {
        outcome.other = Colours(board, owner, search.other());
    }
    return outcome;
}
