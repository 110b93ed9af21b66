/*
 * Runs the route puzzle as a small state machine over cell numbers. Press picks the colour and
 * starts route_, Drag grows or shortens it by one cell, and Release either moves it into finished_
 * and covered_ or wipes it. While a route is drawn, directions_ holds one word fewer than route_
 * has cells, and both must change together. Changes to marks and looks go through small setters
 * that call the cell listener after the new value is stored, so the listener can read it back at
 * once.
 */
#include "game/board/RouteBoard.h"

#include <algorithm>
#include <optional>

#include "game/board/RouteSteps.h"

namespace {

// Shared empty values let Endpoints and Look return a reference even for a colour or cell out of
// range.
const std::vector<int> kNoEndpoints;
const CellLook kBlankLook;

}  // namespace

void RouteBoard::Build(const std::vector<int>& listMap, int columns) {
    // At least one column, because PositionOf divides by this value. With 5 columns, cell 7 is row
    // 1, column 2.
    columns_ = columns > 0 ? columns : 1;
    createNumber_ = static_cast<double>(listMap.size());
    marks_ = listMap;
    looks_.assign(listMap.size(), CellLook{});
    for (std::vector<int>& list : endpoints_) {
        list.clear();
    }
    // Scanning upwards leaves each list in index order: marks {1, 0, 1} give colour 1 the
    // endpoints 0 and 2. Routes later write their colour into marks_, so these lists are what
    // tells a true endpoint from a drawn cell.
    for (int i = 0; i < cellCount(); ++i) {
        if (IsRouteColour(marks_[static_cast<std::size_t>(i)])) {
            endpoints_[static_cast<std::size_t>(marks_[static_cast<std::size_t>(i)])].push_back(i);
        }
    }
    curColor_ = 0;
    isCanDrag_ = false;
    isWrongDire_ = false;
    isPass_ = false;
    route_.clear();
    directions_.clear();
    finished_.clear();
    covered_.clear();
}

GridPos RouteBoard::PositionOf(int cell) const {
    return {cell / columns_, cell % columns_};
}

const std::vector<int>& RouteBoard::Endpoints(int colour) const {
    return IsRouteColour(colour) ? endpoints_[static_cast<std::size_t>(colour)] : kNoEndpoints;
}

int RouteBoard::Mark(int cell) const {
    return IsCell(cell) ? marks_[static_cast<std::size_t>(cell)] : 0;
}

const CellLook& RouteBoard::Look(int cell) const {
    return IsCell(cell) ? looks_[static_cast<std::size_t>(cell)] : kBlankLook;
}

bool RouteBoard::IsEndpointOfCurrent(int cell) const {
    const std::vector<int>& targets = Endpoints(curColor_);
    return (targets.size() > 0 && targets[0] == cell) || (targets.size() > 1 && targets[1] == cell);
}

bool RouteBoard::IsOtherEndpoint(int cell) const {
    for (int colour = kFirstColour; colour <= kLastColour; ++colour) {
        if (colour == curColor_) {
            continue;
        }
        const std::vector<int>& list = Endpoints(colour);
        if (std::find(list.begin(), list.end(), cell) != list.end()) {
            return true;
        }
    }
    return false;
}

bool RouteBoard::RouteHoldsBothEndpoints() const {
    const std::vector<int>& targets = Endpoints(curColor_);
    if (targets.size() < 2) {
        return false;
    }
    auto holds = [this](int cell) { return std::find(route_.begin(), route_.end(), cell) != route_.end(); };
    return holds(targets[0]) && holds(targets[1]);
}

bool RouteBoard::IsCovered(int cell) const {
    return std::find(covered_.begin(), covered_.end(), cell) != covered_.end();
}

engine::Vector2 RouteBoard::WorldOf(int cell) const {
    if (positions_) {
        return positions_(cell);
    }
    const GridPos pos = PositionOf(cell);
    return {static_cast<float>(pos.col), static_cast<float>(-pos.row)};
}

void RouteBoard::SetMark(int cell, int colour) {
    marks_[static_cast<std::size_t>(cell)] = colour;
    if (onCell_) {
        onCell_(cell);
    }
}

void RouteBoard::PaintPipe(int cell, int colour, int code) {
    CellLook& look = looks_[static_cast<std::size_t>(cell)];
    look.pipeColour = colour;
    look.pipeCode = code;
    if (onCell_) {
        onCell_(cell);
    }
}

void RouteBoard::RemovePipe(int cell) {
    CellLook& look = looks_[static_cast<std::size_t>(cell)];
    look.pipeColour = 0;
    look.pipeCode = 0;
    if (onCell_) {
        onCell_(cell);
    }
}

void RouteBoard::SetTint(int cell, int colour) {
    looks_[static_cast<std::size_t>(cell)].tint = colour;
    if (onCell_) {
        onCell_(cell);
    }
}

void RouteBoard::Press(int cell) {
    if (isPass_) {
        return;
    }
    // Cleared before the checks, so after a refused press Drag and Release do nothing.
    isCanDrag_ = false;
    if (!IsCell(cell)) {
        return;
    }
    curColor_ = Mark(cell);
    if (curColor_ == 0) {
        return;
    }
    // Only the first two endpoints of a colour start its route.
    const std::vector<int>& targets = Endpoints(curColor_);
    if (targets.size() < 2 || (cell != targets[0] && cell != targets[1])) {
        return;
    }
    isCanDrag_ = true;
    EraseFinished(curColor_);
    route_.assign(1, cell);
    directions_.clear();
}

void RouteBoard::EraseFinished(int colour) {
    auto it = finished_.find(colour);
    if (it == finished_.end()) {
        return;
    }
    // The list is moved out first, because erasing the map entry destroys it.
    const std::vector<int> cells = std::move(it->second);
    finished_.erase(it);
    for (int cell : cells) {
        RemovePipe(cell);
        SetTint(cell, 0);
        auto used = std::find(covered_.begin(), covered_.end(), cell);
        if (used != covered_.end()) {
            covered_.erase(used);
        }
        // Endpoints keep the mark the level gave them. The test looks at curColor_, so Press must
        // set that to the same colour before calling here.
        if (!IsEndpointOfCurrent(cell)) {
            SetMark(cell, 0);
        }
    }
}

void RouteBoard::Drag(int cell) {
    if (isPass_ || !isCanDrag_ || curColor_ == 0 || !IsCell(cell) || route_.empty()) {
        return;
    }
    const std::size_t n = route_.size();
    const int head = route_.back();
    // A route that holds both endpoints can only step back.
    if (RouteHoldsBothEndpoints() && (n < 2 || cell != route_[n - 2])) {
        return;
    }
    if (IsOtherEndpoint(cell)) {
        return;
    }
    if (cell == head) {
        isWrongDire_ = false;
        return;
    }
    if (isWrongDire_) {
        return;
    }
    // Compared as grid positions, not as numbers: with 5 columns, cells 4 and 5 are consecutive
    // but lie at opposite ends of two rows.
    if (!PipeShape::AreNeighbours(PositionOf(cell), PositionOf(head))) {
        return;
    }
    auto onRoute = std::find(route_.begin(), route_.end(), cell);
    if (onRoute != route_.end()) {
        // Only the cell just before the head undoes a step; touching an older cell of the route
        // changes nothing.
        if (n >= 2 && onRoute - route_.begin() == static_cast<std::ptrdiff_t>(n - 2)) {
            StepBack();
        }
        return;
    }
    if (IsCovered(cell)) {
        return;
    }
    StepForward(cell);
}

void RouteBoard::StepBack() {
    const int head = route_.back();
    if (!IsEndpointOfCurrent(head)) {
        SetMark(head, 0);
    }
    RemovePipe(head);
    if (!directions_.empty()) {
        directions_.pop_back();
    }
    route_.pop_back();
    // Back at the start there is no direction left to read, so the start cell loses its piece.
    // Otherwise the last word tells how the new head was entered: route a, b, c with Right, Down
    // shrinks to a, b, and b is repainted as a head entered by Right.
    if (route_.size() == 1) {
        RemovePipe(route_.front());
    } else if (std::optional<RouteStep> entered = RouteSteps::FromWord(directions_.back())) {
        // The cell left behind becomes the head again and looks like one: an end cap.
        PaintPipe(route_.back(), curColor_, RouteSteps::HeadPiece(*entered));
    }
}

void RouteBoard::StepForward(int cell) {
    const int previous = route_.back();
    route_.push_back(cell);
    SetMark(cell, curColor_);
    // Read before the new word is appended, since InnerPiece needs the step that led into the
    // previous cell as well as the one leaving it. It is empty only when the previous cell is the
    // route's start, which takes the endpoint piece instead.
    const std::string dire = directions_.empty() ? std::string() : directions_.back();

    const engine::Vector2 from = WorldOf(previous);
    const engine::Vector2 to = WorldOf(cell);
    if (from.x != to.x && from.y != to.y) {
        // The layout disagrees with the numbering: wait until the pointer is back on the head.
        route_.pop_back();
        isWrongDire_ = true;
        return;
    }
    RouteStep step;
    // World y points up while rows count down: by default, going from cell 7 to cell 2 on 5
    // columns moves from (2, -1) to (2, 0), which is Up.
    if (to.y > from.y) {
        step = RouteStep::Up;
    } else if (to.y < from.y) {
        step = RouteStep::Down;
    } else if (to.x > from.x) {
        step = RouteStep::Right;
    } else {
        step = RouteStep::Left;
    }
    const int previousPiece =
        IsEndpointOfCurrent(previous) ? RouteSteps::EndpointPiece(step) : RouteSteps::InnerPiece(step, dire);
    PaintPipe(previous, curColor_, previousPiece);
    PaintPipe(cell, curColor_, RouteSteps::HeadPiece(step));
    directions_.emplace_back(RouteSteps::Word(step));
}

void RouteBoard::Release() {
    if (isPass_ || !isCanDrag_ || curColor_ == 0) {
        return;
    }
    // One release ends one press: the board is idle until the next valid press.
    isCanDrag_ = false;
    // Two endpoints side by side make a route of 2 cells, which holds both but is still wiped.
    if (route_.size() >= 3 && RouteHoldsBothEndpoints()) {
        Finish();
    } else {
        Wipe();
    }
}

void RouteBoard::Finish() {
    // Works on a copy, so the loop does not depend on route_ while the cell listener is being
    // called.
    const std::vector<int> cells = route_;
    for (int cell : cells) {
        SetTint(cell, curColor_);
    }
    finished_[curColor_] = cells;
    covered_.insert(covered_.end(), cells.begin(), cells.end());
    ClearRoute();
    // Drag refuses covered cells and other colours' endpoints, and Press removes a colour's old
    // route first, so no cell is counted twice. On 25 cells, finished routes of 10 and 15 cells
    // pass the level.
    if (static_cast<double>(covered_.size()) == createNumber_) {
        // Set before the listener runs, so the listener already sees a passed board with an empty
        // current route.
        isPass_ = true;
        if (onPass_) {
            onPass_();
        }
    }
}

void RouteBoard::Wipe() {
    const std::vector<int> cells = route_;
    for (int cell : cells) {
        RemovePipe(cell);
        SetTint(cell, 0);
    }
    finished_.erase(curColor_);
    ClearRoute();
}

void RouteBoard::ClearRoute() {
    route_.clear();
    directions_.clear();
}
