#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "game/generator/RandomSource.h"
#include "game/level/PipeTypes.h"

// One cell of the generator's grid. A cell is empty while its pipeType is none.
struct EditorCell {
    ItemType color = ItemType::None;
    PipeType pipeType = PipeType::none;
    PipeDir pipeDir = PipeDir::none;
    int row = 0;
    int column = 0;
    int indexid = 0;

    bool IsEmpty() const { return pipeType == PipeType::none; }
};

struct PipeGeneratorSettings {
    int maxColumn = 5;  // the grid is maxColumn x maxColumn
    int pipeNumberMin = 1;
    int pipeNumberMax = 1;
    // Tries of one level before Generate gives up; each try starts from an empty grid.
    int maxTries = 100000;
    // A route walks again while its ends lie side by side, until this many walks have been
    // counted (the count starts at 0 and the last walk is the one counted past it).
    int walkBudget = 200000;
};

// A route as laid: its colour and its cells (indices, row-major) from start to end.
struct PipeRoute {
    ItemType color = ItemType::None;
    std::vector<int> cells;
};

struct PipeLevel {
    int columns = 0;
    std::vector<PipeRoute> routes;
};

// Makes random pipe levels: lays one route per colour by a random walk until the routes cover
// the grid, then gives every route cell its pipe shape. Each generator owns its grid, so runs
// on different generators never share state; every try starts from an empty grid.
class PipeLevelGenerator {
public:
    // Route i takes colour i of this order, so a level has at most 10 routes.
    static constexpr std::array<ItemType, 10> kColours = {
        ItemType::Blue,   ItemType::Bpurple, ItemType::Brown,  ItemType::Cyan, ItemType::Green,
        ItemType::Orange, ItemType::Pink,    ItemType::PurPle, ItemType::Red,  ItemType::Yellow,
    };

    // Why a grid size and route range cannot give a level, or Ok: at least one cell, 1..10
    // routes, min <= max, three cells per route, positive try budgets.
    static engine::Status CheckSettings(const PipeGeneratorSettings& settings);

    static engine::Result<PipeLevelGenerator> Create(const PipeGeneratorSettings& settings);

    // The route count of the next level: pipeNumberMin..pipeNumberMax, both included.
    int DrawPipeNumber(RandomSource& random) const;

    // One try on an emptied grid with `pipeNumber` routes (1..pipeNumberMax): lays the routes and
    // draws those of three cells or more. True when the routes cover every cell.
    bool TryOnce(int pipeNumber, RandomSource& random);

    // One level: draws the route count, then tries until the routes cover the grid, at most
    // maxTries times.
    engine::Result<PipeLevel> Generate(RandomSource& random);

    // The routes of the last try.
    PipeLevel Level() const;

    const PipeGeneratorSettings& settings() const { return settings_; }
    const std::vector<EditorCell>& blockList() const { return blockList_; }
    int curUseBlockNum() const { return curUseBlockNum_; }
    // Tries made by the last Generate.
    int tries() const { return tries_; }

    // The cell at a position; nothing outside the grid.
    const EditorCell* GetBlock(int row, int column) const;
    int GetEmptyCount() const;

    // Key of the image template that draws a cell kind: lower-case pipeType name (unless none)
    // followed by the lower-case pipeDir name (unless none): "startleft", "normalhor", "".
    static std::string TemplateKey(PipeType pipeType, PipeDir pipeDir);

    // A template sprite's name recoloured: every "blue" replaced by the colour's name, then
    // lower-cased ("blue_wan" in PurPle gives "purple_wan").
    static std::string ColouredSpriteName(std::string_view templateSprite, ItemType color);

    // The resource folder of a colour's pipe sprites: "Images/pipe/" + lower-case colour name.
    static std::string ColourFolder(ItemType color);

private:
    explicit PipeLevelGenerator(const PipeGeneratorSettings& settings);

    void ResetGrid();
    // Index of a uniformly drawn empty cell; -1 when none is empty.
    int GetRandomEmpty(RandomSource& random);
    // Lays one route from `lastBlock` (already list_curLine's start) with `maxNumber` more cells.
    void Next(int lastBlock, int maxNumber, ItemType coloritem, RandomSource& random);
    // Gives every cell of a route of three cells or more its role and shape.
    void SetPicture(const std::vector<int>& route);

    PipeGeneratorSettings settings_;
    std::vector<EditorCell> blockList_;
    std::vector<std::vector<int>> dic_CreateLevel_;
    std::vector<int> list_curLine_;
    int curUseBlockNum_ = 0;
    int freeBlockCount_ = 0;
    int demNext_ = 0;
    int ran_ = 0;
    int tries_ = 0;
};
