/*
 * Arranges the children in equal cells, with the number of columns and rows taken from the
 * constraint or from the room available. The calculate methods report the sizes the group needs,
 * and the set methods then place the children. The order matters: the flexible row count is worked
 * out from the group's width, so the horizontal pass must be done before the vertical one.
 * Positions are written in the vertical pass only.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"

namespace engine {

void GridLayoutGroup::SetCellSize(Vector2 v) {
    cellSize_ = v;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 v) {
    spacing_ = v;
    SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
    startCorner_ = c;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
    startAxis_ = a;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
    constraint_ = c;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int n) {
    // The count is a divisor in the layout passes, so it is kept at 1 or more.
    constraintCount_ = std::max(1, n);
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(rectChildren_.size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows need 3. Taking off 0.001 keeps a float
        // error from turning an exact quotient into one column more; 6 in 3 rows stays 2.
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(n / static_cast<float>(constraintCount_) - 0.001f));
    } else {
        // The flexible grid can shrink to one column but prefers a near-square shape: 10 children
        // ask for 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(padding().horizontal());
    // There is one gap fewer than columns, hence the spacing taken off at the end: padding 20,
    // cells of 100 and spacing 10 give 340 for 3 columns.
    auto width = [&](int cols) { return pad + (cellSize_.x + spacing_.x) * cols - spacing_.x; };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(rectChildren_.size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(constraintCount_) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        float width = ownRect().width;
        // One spacing is added to the room because the last cell needs no gap after it. With width
        // 340, padding 20, cells of 100 and spacing 10, 330 / 110 gives 3 columns, so 7 children
        // take 3 rows. The 0.001 keeps an exact fit from being rounded down.
        int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - padding().horizontal() + spacing_.x + 0.001f) /
                                                    (cellSize_.x + spacing_.x))));
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(cellCountX)));
    }
    float h = static_cast<float>(padding().vertical()) + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    SetLayoutInputForAxis(h, h, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int n = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes first; positions come with the vertical pass, when both sizes are known.
        for (RectTransform* child : rectChildren_) {
            // Both anchors go to the parent's top-left corner, so sizeDelta is the child's size
            // itself. Comparing first avoids writes that would change nothing.
            Vector2 min = child->anchorMin();
            Vector2 max = child->anchorMax();
            if (!(min == Vector2{0, 1}) || !(max == Vector2{0, 1})) {
                child->SetAnchors({0, 1}, {0, 1});
            }
            if (!(child->sizeDelta() == cellSize_)) {
                child->SetSizeDelta(cellSize_);
            }
        }
        return;
    }
    // The clamps below need an upper bound of at least 1, which an empty group would not give.
    if (n == 0) {
        return;
    }
    Rect r = ownRect();
    int cellCountX = 1;
    int cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        if (n > cellCountX) {
            // Integer division rounded up: 7 children in 3 columns give 2 full rows and 1 more.
            cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
        }
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (n > cellCountY) {
            cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
        }
    } else {
        // Cells that take no room along an axis would make the division meaningless; INT_MAX puts
        // no limit on that axis, and the count is cut to the children below.
        cellCountX = cellSize_.x + spacing_.x <= 0.0f
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor(
                                           (r.width - padding().horizontal() + spacing_.x + 0.001f) /
                                           (cellSize_.x + spacing_.x))));
        cellCountY =
            cellSize_.y + spacing_.y <= 0.0f
                ? INT_MAX
                : std::max(
                      1, static_cast<int>(std::floor((r.height - padding().vertical() + spacing_.y + 0.001f) /
                                                     (cellSize_.y + spacing_.y))));
    }
    // The corner's value splits into two flags: the remainder mirrors columns, the quotient
    // mirrors rows. Value 2 mirrors only the rows.
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis = 0;
    int actualX = 0;
    int actualY = 0;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts only the cells in use, so the start offset is found for the real block: 2
        // children with room for 5 columns make a block 2 wide.
        actualX = std::clamp(cellCountX, 1, n);
        actualY =
            std::clamp(cellCountY, 1, static_cast<int>(std::ceil(n / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX =
            std::clamp(cellCountX, 1, static_cast<int>(std::ceil(n / static_cast<float>(cellsPerMainAxis))));
    }
    Vector2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                     actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        // The main axis takes the remainder, the other the quotient. With 3 cells per line, child
        // 5 lands in column 2, row 1, or in column 1, row 2 when the start axis is vertical.
        int posX = startAxis_ == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
        int posY = startAxis_ == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
        if (cornerX == 1) {
            // Mirrors within the used columns, not those that would fit, so the cells stay inside
            // the block measured above: of 3 columns, 0 becomes 2.
            posX = actualX - 1 - posX;
        }
        if (cornerY == 1) {
            posY = actualY - 1 - posY;
        }
        RectTransform* child = rectChildren_[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * posX, cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * posY, cellSize_.y);
    }
}

void GridLayoutGroup::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    LayoutGroup::Deserialize(fields, ctx);
    ctx.Read(fields, "cellSize", cellSize_);
    ctx.Read(fields, "spacing", spacing_);
    int v = 0;
    // An out-of-range number keeps the present corner, as with the constraint below; for the start
    // axis, anything but 1 means horizontal.
    if (ctx.Read(fields, "startCorner", v) && v >= 0 && v <= 3) {
        startCorner_ = static_cast<Corner>(v);
    }
    if (ctx.Read(fields, "startAxis", v)) {
        startAxis_ = v == 1 ? Axis::Vertical : Axis::Horizontal;
    }
    if (ctx.Read(fields, "constraint", v) && v >= 0 && v <= 2) {
        constraint_ = static_cast<Constraint>(v);
    }
    if (ctx.Read(fields, "constraintCount", v)) {
        constraintCount_ = std::max(1, v);
    }
}

}  // namespace engine
