#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/PipeShape.h"
#include "game/level/PipeTypes.h"

// What a cell of the board shows besides its endpoint marker and frame.
struct CellLook {
    int pipeColour = 0;  // colour of the pipe piece
    int pipeCode = 0;    // piece code 1..10; 0: no pipe (sprite cleared, faded out)
    int tint = 0;        // colour of the background tint; 0: none
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The rules of the puzzle board, without a screen: routes are drawn one at a time by a press on
// an endpoint, drag steps over cells and a release. The board component feeds it the cells
// under the pointer and paints what it reports; tests drive it directly.
//
// Cells are numbered row-major (row 0 at the top). A cell argument below 0 stands for a pointer
// over something that is not a cell.
class RouteBoard {
public:
    // World position of a cell's centre (y up); used for the direction of a step.
    using PositionSource = std::function<engine::Vector2(int cell)>;
    // A cell's colour mark or look changed.
    using CellListener = std::function<void(int cell)>;
    using PassListener = std::function<void()>;

    static constexpr int kNoCell = -1;
    // The cell count the board assumes before it is built.
    static constexpr double kUnbuiltCellCount = 25;

    // Lays out a level: one cell per endpoint code (listMap: 0 ordinary, 1..10 endpoint colour),
    // numbered with `columns` columns. Clears every route.
    void Build(const std::vector<int>& listMap, int columns);

    // Where the cells are on screen; by default column x, row -y (one unit apart).
    void SetPositionSource(PositionSource source) { positions_ = std::move(source); }
    void SetCellListener(CellListener listener) { onCell_ = std::move(listener); }
    void SetPassListener(PassListener listener) { onPass_ = std::move(listener); }

    // A press: on an endpoint of a colour with two endpoints it starts that colour's route,
    // erasing the colour's finished route first.
    void Press(int cell);
    // A drag step over `cell`: extends the route to a free neighbour of its head, or steps back
    // onto the cell before the head; anything else is refused without a change.
    void Drag(int cell);
    // The release: a route of at least 3 cells holding both endpoints is finished (tinted);
    // anything else is wiped. When every cell belongs to a finished route the level is passed
    // (reported once) and the board takes no more input.
    void Release();

    // --- State ---
    int cellCount() const { return static_cast<int>(marks_.size()); }
    // The number of cells the pass test counts against (kUnbuiltCellCount until built).
    double createNumber() const { return createNumber_; }
    int columns() const { return columns_; }
    GridPos PositionOf(int cell) const;
    bool isPass() const { return isPass_; }
    bool isCanDrag() const { return isCanDrag_; }
    bool isWrongDire() const { return isWrongDire_; }
    // Colour of the route being drawn (or last pressed); 0 = none.
    int curColor() const { return curColor_; }
    // The route being drawn, from its start.
    const std::vector<int>& route() const { return route_; }
    // One direction word per step of the route being drawn.
    const std::vector<std::string>& directions() const { return directions_; }
    // The finished route of each colour, from its start.
    const std::map<int, std::vector<int>>& finishedRoutes() const { return finished_; }
    // The cells of all finished routes.
    const std::vector<int>& coveredCells() const { return covered_; }
    // The endpoints of a colour 1..10 in index order (empty for other colours).
    const std::vector<int>& Endpoints(int colour) const;
    // The cell's colour mark: its endpoint colour, or the colour of the route drawn into it.
    int Mark(int cell) const;
    const CellLook& Look(int cell) const;

private:
    bool IsCell(int cell) const { return cell >= 0 && cell < cellCount(); }
    bool IsEndpointOfCurrent(int cell) const;
    bool IsOtherEndpoint(int cell) const;
    bool RouteHoldsBothEndpoints() const;
    bool IsCovered(int cell) const;
    engine::Vector2 WorldOf(int cell) const;
    void SetMark(int cell, int colour);
    void PaintPipe(int cell, int colour, int code);
    void RemovePipe(int cell);
    void SetTint(int cell, int colour);
    void EraseFinished(int colour);
    void StepBack();
    void StepForward(int cell);
    void Finish();
    void Wipe();
    void ClearRoute();

    std::vector<int> marks_;
    std::vector<CellLook> looks_;
    std::array<std::vector<int>, kLastColour + 1> endpoints_;  // index 0 stays empty
    int columns_ = 0;
    double createNumber_ = kUnbuiltCellCount;

    int curColor_ = 0;
    bool isCanDrag_ = false;
    bool isWrongDire_ = false;
    bool isPass_ = false;
    std::vector<int> route_;
    std::vector<std::string> directions_;
    std::map<int, std::vector<int>> finished_;
    std::vector<int> covered_;

    PositionSource positions_;
    CellListener onCell_;
    PassListener onPass_;
};
