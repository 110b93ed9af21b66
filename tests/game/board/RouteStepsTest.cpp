#include "game/board/RouteSteps.h"

#include <string>

#include <gtest/gtest.h>

#include "game/level/PipePiece.h"

namespace {

enum Side { kLeft, kRight, kTop, kBottom };

bool Opens(int code, Side side) {
    std::optional<PipePiece> piece = PipePiece::ForCode(code);
    if (!piece) {
        return false;
    }
    switch (side) {
        case kLeft:
            return piece->opensLeft;
        case kRight:
            return piece->opensRight;
        case kTop:
            return piece->opensTop;
        case kBottom:
            return piece->opensBottom;
    }
    return false;
}

int OpenSideCount(int code) {
    return Opens(code, kLeft) + Opens(code, kRight) + Opens(code, kTop) + Opens(code, kBottom);
}

// The side of the cell a step leaves through, and the side of the new cell it enters through.
Side ExitSide(RouteStep step) {
    switch (step) {
        case RouteStep::Up:
            return kTop;
        case RouteStep::Down:
            return kBottom;
        case RouteStep::Left:
            return kLeft;
        case RouteStep::Right:
            return kRight;
    }
    return kLeft;
}
Side EntrySide(RouteStep step) {
    switch (step) {
        case RouteStep::Up:
            return kBottom;
        case RouteStep::Down:
            return kTop;
        case RouteStep::Left:
            return kRight;
        case RouteStep::Right:
            return kLeft;
    }
    return kLeft;
}

constexpr RouteStep kSteps[] = {RouteStep::Up, RouteStep::Down, RouteStep::Left, RouteStep::Right};

TEST(RouteSteps, WordsAreTheBoardsDirectionWordsAndReadBack) {
    struct Case {
        RouteStep step;
        const char* word;
    };
    const Case cases[] = {
        {RouteStep::Up, "上"}, {RouteStep::Down, "下"}, {RouteStep::Left, "左"}, {RouteStep::Right, "右"}};
    for (const Case& c : cases) {
        EXPECT_EQ(RouteSteps::Word(c.step), c.word);
        EXPECT_EQ(RouteSteps::FromWord(c.word), c.step);
    }
    EXPECT_EQ(RouteSteps::FromWord("up"), std::nullopt);
    EXPECT_EQ(RouteSteps::FromWord(""), std::nullopt);
}

// The new head shows an end cap that opens back towards the cell it came from; a start left
// behind shows a cap that opens towards the new head.
TEST(RouteSteps, CapsOpenTowardsTheOtherCellOfTheStep) {
    for (RouteStep step : kSteps) {
        const int head = RouteSteps::HeadPiece(step);
        EXPECT_EQ(OpenSideCount(head), 1) << RouteSteps::Word(step);
        EXPECT_TRUE(Opens(head, EntrySide(step))) << RouteSteps::Word(step);
        const int start = RouteSteps::EndpointPiece(step);
        EXPECT_EQ(OpenSideCount(start), 1) << RouteSteps::Word(step);
        EXPECT_TRUE(Opens(start, ExitSide(step))) << RouteSteps::Word(step);
    }
}

// An inner cell joins the side it was entered through (by the previous step) and the side the
// new step leaves through. With no previous step (or an unknown word) it is a straight piece.
TEST(RouteSteps, InnerPiecesJoinBothNeighbours) {
    for (RouteStep previous : kSteps) {
        for (RouteStep step : kSteps) {
            if (ExitSide(step) == EntrySide(previous)) {
                continue;  // a step straight back is a step back, never a forward step
            }
            const int code = RouteSteps::InnerPiece(step, RouteSteps::Word(previous));
            const std::string what =
                std::string(RouteSteps::Word(previous)) + " then " + std::string(RouteSteps::Word(step));
            EXPECT_EQ(OpenSideCount(code), 2) << what;
            EXPECT_TRUE(Opens(code, EntrySide(previous))) << what;
            EXPECT_TRUE(Opens(code, ExitSide(step))) << what;
        }
    }
    EXPECT_EQ(RouteSteps::InnerPiece(RouteStep::Up, ""), 2);
    EXPECT_EQ(RouteSteps::InnerPiece(RouteStep::Left, ""), 1);
}

}  // namespace
