/*
 * Fills a square grid with coloured routes by trial and error. Generate draws a route count, then
 * repeats TryOnce until one try covers the grid. TryOnce clears the grid, splits the cells into
 * planned route lengths and lets Next walk each route from a random empty cell; SetPicture turns
 * the finished routes into shapes and Level copies them out. The grid, the route lists and the
 * counters are members that ResetGrid and TryOnce set up, so Next and SetPicture depend on what
 * TryOnce left there.
 */
#include "game/generator/PipeLevelGenerator.h"

#include <cctype>
#include <limits>
#include <optional>
#include <utility>

#include "game/level/PipeShape.h"

namespace {

// Row and column offsets of the directions 0 left, 1 right, 2 up, 3 down.
constexpr std::array<int, 4> DX = {0, 0, -1, 1};
constexpr std::array<int, 4> DY = {-1, 1, 0, 0};
// Orders in which a walk tries the directions, as indices into DX and DY: left, right, up, down,
// or the exact reverse.
constexpr std::array<int, 4> kForward = {0, 1, 2, 3};
constexpr std::array<int, 4> kBackward = {3, 2, 1, 0};

// Keeps side * side and the walk counts far from int overflow.
constexpr int kLargestSide = 100;

std::string Lower(std::string text) {
    for (char& c : text) {
        // Passing a negative char to tolower is undefined, hence the cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

GridPos PosOf(const EditorCell& cell) {
    return {cell.row, cell.column};
}

}  // namespace

engine::Status PipeLevelGenerator::CheckSettings(const PipeGeneratorSettings& s) {
    if (s.maxColumn < 1 || s.maxColumn > kLargestSide) {
        return engine::Status::Failure("grid side " + std::to_string(s.maxColumn) + " is outside 1.." +
                                       std::to_string(kLargestSide));
    }
    if (s.pipeNumberMin < 1 || s.pipeNumberMin > s.pipeNumberMax) {
        return engine::Status::Failure("route range " + std::to_string(s.pipeNumberMin) + ".." +
                                       std::to_string(s.pipeNumberMax) + " is empty or starts below 1");
    }
    // Route i indexes kColours directly, so this bound keeps that lookup inside the array.
    if (s.pipeNumberMax > static_cast<int>(kColours.size())) {
        return engine::Status::Failure(std::to_string(s.pipeNumberMax) +
                                       " routes asked, but there are only " +
                                       std::to_string(kColours.size()) + " colours");
    }
    if (3 * s.pipeNumberMax > s.maxColumn * s.maxColumn) {
        return engine::Status::Failure(
            std::to_string(s.pipeNumberMax) + " routes of at least 3 cells do not fit a " +
            std::to_string(s.maxColumn) + " x " + std::to_string(s.maxColumn) + " grid");
    }
    // Next counts up to walkBudget + 1 before it stops, so a budget at the int maximum would
    // overflow the counter. A budget of 0 still allows one walk.
    if (s.maxTries < 1 || s.walkBudget < 0 || s.walkBudget >= std::numeric_limits<int>::max()) {
        return engine::Status::Failure(
            "the try budget must be at least 1 and the walk budget from 0 to below the int maximum");
    }
    return engine::Status::Ok();
}

engine::Result<PipeLevelGenerator> PipeLevelGenerator::Create(const PipeGeneratorSettings& settings) {
    engine::Status status = CheckSettings(settings);
    // The constructor checks nothing itself, so bad settings have to stop here, before the grid is
    // sized from them.
    if (!status) {
        return engine::Result<PipeLevelGenerator>::Failure(status.error());
    }
    return PipeLevelGenerator(settings);
}

PipeLevelGenerator::PipeLevelGenerator(const PipeGeneratorSettings& settings) : settings_(settings) {
    const int side = settings_.maxColumn;
    blockList_.resize(static_cast<std::size_t>(side * side));
    for (int k = 0; k < side * side; ++k) {
        EditorCell& cell = blockList_[static_cast<std::size_t>(k)];
        // Row-major numbering: on side 5, index 7 is row 1, column 2. Neighbour lookups rely on
        // indexid matching the position in the vector.
        cell.row = k / side;
        cell.column = k % side;
        cell.indexid = k;
    }
}

int PipeLevelGenerator::DrawPipeNumber(RandomSource& random) const {
    if (settings_.pipeNumberMin == settings_.pipeNumberMax) {
        return settings_.pipeNumberMin;
    }
    // Range leaves out its upper bound, so the + 1 makes pipeNumberMax reachable. Equal bounds
    // return earlier without using up a draw.
    return random.Range(settings_.pipeNumberMin, settings_.pipeNumberMax + 1);
}

const EditorCell* PipeLevelGenerator::GetBlock(int row, int column) const {
    const int side = settings_.maxColumn;
    // Without the column test, row 0, column 5 on side 5 would give index 5, which is row 1,
    // column 0.
    if (row < 0 || row >= side || column < 0 || column >= side) {
        return nullptr;
    }
    return &blockList_[static_cast<std::size_t>(row * side + column)];
}

int PipeLevelGenerator::GetEmptyCount() const {
    int count = 0;
    for (const EditorCell& cell : blockList_) {
        count += cell.IsEmpty() ? 1 : 0;
    }
    return count;
}

int PipeLevelGenerator::GetRandomEmpty(RandomSource& random) {
    const int count = GetEmptyCount();
    if (count == 0) {
        return -1;
    }
    // Picks the n-th empty cell counting from 0. The short circuit lowers pick at empty cells
    // only: with pick 2, two empty cells are passed and the third is returned.
    int pick = random.Range(0, count);
    for (const EditorCell& cell : blockList_) {
        if (cell.IsEmpty() && pick-- == 0) {
            return cell.indexid;
        }
    }
    return -1;
}

void PipeLevelGenerator::ResetGrid() {
    dic_CreateLevel_.clear();
    list_curLine_.clear();
    // Only pipeType decides whether a cell is empty; Blue is just the resting colour.
    for (EditorCell& cell : blockList_) {
        cell.pipeDir = PipeDir::none;
        cell.color = ItemType::Blue;
        cell.pipeType = PipeType::none;
    }
    demNext_ = 0;
    curUseBlockNum_ = 0;
}

bool PipeLevelGenerator::TryOnce(int pipeNumber, RandomSource& random) {
    ResetGrid();
    // The grid is already reset at this point, so a refused count leaves Level with no routes.
    if (pipeNumber < 1 || pipeNumber > settings_.pipeNumberMax) {
        return false;
    }
    const int cells = static_cast<int>(blockList_.size());
    int s = GetRandomEmpty(random);
    // Three cells per route are set aside; this is the surplus to share out. Side 5 with 3 routes
    // gives 25 - 9 = 16.
    freeBlockCount_ = cells - 3 * pipeNumber;
    for (int i = 0; i < pipeNumber; ++i) {
        if (s < 0) {
            break;  // no cell left to start this route: the routes cannot cover the grid
        }
        const ItemType colour = kColours[static_cast<std::size_t>(i)];
        EditorCell& start = blockList_[static_cast<std::size_t>(s)];
        start.pipeType = PipeType::start;
        start.color = colour;
        list_curLine_.assign(1, s);

        // Every route but the last takes its 3 reserved cells plus a share of the free ones;
        // the last takes what is left, so planned routes fill the grid exactly.
        int a = freeBlockCount_;
        // Here a counts the cells after the start, so the 3 reserved cells contribute 2. One route
        // on side 5 gets 22 + 2 = 24 steps, 25 cells in all.
        if (pipeNumber == 1) {
            a += 2;
            freeBlockCount_ = -2;
        } else if (i == pipeNumber - 1) {
            a += 2;
        } else {
            // A route may take up to half the surplus. With 16 left, h is 8 and the draw gives
            // 2..10; drawing 5 means 6 cells and leaves 13. The special case for 1 lets the last
            // spare cell be taken, since 1 / 2 is 0.
            const int h = a == 1 ? 1 : a / 2;
            a = random.Range(2, h + 3);
            freeBlockCount_ -= a - 2;
        }

        demNext_ = 0;
        // Values 0..99, split at 50, choose between the two direction orders with equal chance.
        ran_ = random.Range(0, 100);
        Next(s, a, colour, random);

        dic_CreateLevel_.push_back(list_curLine_);
        curUseBlockNum_ += static_cast<int>(list_curLine_.size());
        s = GetRandomEmpty(random);
    }
    // Shapes are set after failed tries too, so the grid then shows the partial result.
    for (const std::vector<int>& route : dic_CreateLevel_) {
        SetPicture(route);
    }
    // Planned lengths add up to the cell count and no route exceeds its plan, so equality means
    // that every route reached its full length.
    return curUseBlockNum_ == cells;
}

// The walk is greedy and does not backtrack: each step takes the first empty neighbour in the
// chosen order. From cell 12 on an empty side-5 grid, the forward order goes 11, 10, 5, 6. If the
// budget runs out, the route is left as a lone start cell, which makes the try fail.
void PipeLevelGenerator::Next(int lastBlock, int maxNumber, ItemType coloritem, RandomSource& random) {
    const int side = settings_.maxColumn;
    while (demNext_ <= settings_.walkBudget) {
        ++demNext_;
        const std::array<int, 4>& order = ran_ >= 50 ? kForward : kBackward;
        for (int i = 0; i < maxNumber; ++i) {
            const EditorCell& last = blockList_[static_cast<std::size_t>(lastBlock)];
            int taken = -1;
            for (int d : order) {
                const int row = last.row + DX[static_cast<std::size_t>(d)];
                const int column = last.column + DY[static_cast<std::size_t>(d)];
                if (row >= 0 && row < side && column >= 0 && column < side &&
                    blockList_[static_cast<std::size_t>(row * side + column)].IsEmpty()) {
                    taken = row * side + column;
                    break;
                }
            }
            if (taken < 0) {
                return;  // stuck: the route stays shorter than planned, without an end
            }
            EditorCell& cell = blockList_[static_cast<std::size_t>(taken)];
            cell.pipeType = i == maxNumber - 1 ? PipeType::end : PipeType::normal;
            // The colour travels from cell to cell, so the start must be coloured before the walk
            // begins.
            cell.color = last.color;
            list_curLine_.push_back(taken);
            lastBlock = taken;
        }

        const EditorCell& first = blockList_[static_cast<std::size_t>(list_curLine_.front())];
        const EditorCell& end = blockList_[static_cast<std::size_t>(list_curLine_.back())];
        if (!PipeShape::AreNeighbours(PosOf(first), PosOf(end))) {
            return;
        }
        // Ends side by side could be joined directly, so the route would not be the level's:
        // throw the walk away and start again from another cell.
        for (int index : list_curLine_) {
            EditorCell& cell = blockList_[static_cast<std::size_t>(index)];
            cell.pipeDir = PipeDir::none;
            cell.pipeType = PipeType::none;
            cell.color = ItemType::Blue;
        }
        list_curLine_.clear();
        lastBlock = GetRandomEmpty(random);
        EditorCell& start = blockList_[static_cast<std::size_t>(lastBlock)];
        start.pipeType = PipeType::start;
        start.color = coloritem;
        list_curLine_.push_back(lastBlock);
        ran_ = random.Range(0, 100);
    }
}

void PipeLevelGenerator::SetPicture(const std::vector<int>& route) {
    // Stuck routes of one or two cells keep their walk roles and get no shape.
    if (route.size() < 3) {
        return;
    }
    for (std::size_t k = 0; k < route.size(); ++k) {
        EditorCell& cell = blockList_[static_cast<std::size_t>(route[k])];
        std::optional<GridPos> previous;
        std::optional<GridPos> next;
        // The start has no previous cell and the end no next one; ShapeWord receives an empty
        // optional for the open side.
        if (k > 0) {
            previous = PosOf(blockList_[static_cast<std::size_t>(route[k - 1])]);
        }
        if (k + 1 < route.size()) {
            next = PosOf(blockList_[static_cast<std::size_t>(route[k + 1])]);
        }
        // Route neighbours are always orthogonal, so the word always names a shape.
        cell.pipeDir =
            PipeDirFromName(PipeShape::ShapeWord(previous, PosOf(cell), next)).value_or(PipeDir::none);
        // A stuck route's last cell was laid as normal, and becomes an end here.
        cell.pipeType = k == 0 ? PipeType::start : k + 1 == route.size() ? PipeType::end : PipeType::normal;
    }
}

engine::Result<PipeLevel> PipeLevelGenerator::Generate(RandomSource& random) {
    // The count is drawn once and kept for all tries, so hard counts are not swapped for easier
    // ones.
    const int pipeNumber = DrawPipeNumber(random);
    for (tries_ = 1; tries_ <= settings_.maxTries; ++tries_) {
        if (TryOnce(pipeNumber, random)) {
            return Level();
        }
    }
    // The loop leaves tries_ one past the limit when it runs out.
    tries_ = settings_.maxTries;
    return engine::Result<PipeLevel>::Failure("no cover of the " + std::to_string(settings_.maxColumn) +
                                              " x " + std::to_string(settings_.maxColumn) + " grid with " +
                                              std::to_string(pipeNumber) + " routes in " +
                                              std::to_string(settings_.maxTries) + " tries");
}

PipeLevel PipeLevelGenerator::Level() const {
    PipeLevel level;
    level.columns = settings_.maxColumn;
    for (std::size_t i = 0; i < dic_CreateLevel_.size(); ++i) {
        // TryOnce stores routes in colour order, so the position alone gives the colour. After a
        // failed try these may be short routes.
        level.routes.push_back({kColours[i], dic_CreateLevel_[i]});
    }
    return level;
}

std::string PipeLevelGenerator::TemplateKey(PipeType pipeType, PipeDir pipeDir) {
    std::string key;
    if (pipeType != PipeType::none) {
        key += PipeTypeName(pipeType);
    }
    if (pipeDir != PipeDir::none) {
        key += PipeDirName(pipeDir);
    }
    return key;
}

std::string PipeLevelGenerator::ColouredSpriteName(std::string_view templateSprite, ItemType color) {
    const std::string_view colourName = ItemTypeName(color);
    std::string name;
    for (std::size_t at = 0; at < templateSprite.size();) {
        // Matching is case-sensitive, and substr simply returns fewer characters near the end.
        // Inserted colour names are not scanned again.
        if (templateSprite.substr(at, 4) == "blue") {
            name += colourName;
            at += 4;
        } else {
            name += templateSprite[at++];
        }
    }
    return Lower(std::move(name));
}

std::string PipeLevelGenerator::ColourFolder(ItemType color) {
    return "Images/pipe/" + Lower(std::string(ItemTypeName(color)));
}
