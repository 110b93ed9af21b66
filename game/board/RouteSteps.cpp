/*
 * Translates between route steps, their recorded words and the piece codes the board paints. When
 * a route advances, the word of the step that entered the old head cell decides, together with the
 * new step, which inner piece that cell becomes. The functions share only the word constants, so a
 * word from Word() reads back through FromWord() as the same step.
 */
#include "game/board/RouteSteps.h"

namespace {

constexpr std::string_view kUp = "上";
constexpr std::string_view kDown = "下";
constexpr std::string_view kLeft = "左";
constexpr std::string_view kRight = "右";

}  // namespace

std::string_view RouteSteps::Word(RouteStep step) {
    switch (step) {
        case RouteStep::Up:
            return kUp;
        case RouteStep::Down:
            return kDown;
        case RouteStep::Left:
            return kLeft;
        case RouteStep::Right:
            return kRight;
    }
    return {};
}

std::optional<RouteStep> RouteSteps::FromWord(std::string_view word) {
    if (word == kUp) {
        return RouteStep::Up;
    }
    if (word == kDown) {
        return RouteStep::Down;
    }
    if (word == kLeft) {
        return RouteStep::Left;
    }
    if (word == kRight) {
        return RouteStep::Right;
    }
    return std::nullopt;
}

int RouteSteps::HeadPiece(RouteStep step) {
    switch (step) {
        case RouteStep::Up:
            return 8;
        case RouteStep::Down:
            return 10;
        case RouteStep::Right:
            return 7;
        case RouteStep::Left:
            return 9;
    }
    return 0;
}

// Mirrors HeadPiece: the code for a step equals the head code of the opposite step, so Up gives 10
// here and Down gives 10 there.
int RouteSteps::EndpointPiece(RouteStep step) {
    switch (step) {
        case RouteStep::Up:
            return 10;
        case RouteStep::Down:
            return 8;
        case RouteStep::Right:
            return 9;
        case RouteStep::Left:
            return 7;
    }
    return 0;
}

// Right then Up gives 3, joining left and top; an empty or opposite previous word falls through to
// the straight piece.
int RouteSteps::InnerPiece(RouteStep step, std::string_view previousWord) {
    switch (step) {
        case RouteStep::Up:
            return previousWord == kRight ? 3 : previousWord == kLeft ? 5 : 2;
        case RouteStep::Down:
            return previousWord == kRight ? 4 : previousWord == kLeft ? 6 : 2;
        case RouteStep::Right:
            return previousWord == kUp ? 6 : previousWord == kDown ? 5 : 1;
        case RouteStep::Left:
            return previousWord == kUp ? 4 : previousWord == kDown ? 3 : 1;
    }
    return 0;
}
