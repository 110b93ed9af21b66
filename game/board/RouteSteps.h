#pragma once

#include <optional>
#include <string_view>

// One step of a route being drawn, by its direction on screen, and the pipe pieces it paints.
enum class RouteStep { Up, Down, Left, Right };

// The step table of the board: the word recorded for a step, and the piece codes painted on the
// cell entered (the new head) and on the cell left behind.
class RouteSteps {
public:
    // "上" up, "下" down, "左" left, "右" right.
    static std::string_view Word(RouteStep step);
    // The step a recorded word names; nothing for any other text.
    static std::optional<RouteStep> FromWord(std::string_view word);

    // The new head: an end cap opening back towards the cell it came from.
    static int HeadPiece(RouteStep step);
    // The cell left behind when it is an endpoint of the route's colour: an end cap opening
    // towards the new head.
    static int EndpointPiece(RouteStep step);
    // The cell left behind otherwise, by the word of the step that entered it (empty when there
    // was none): the straight or corner joining its two neighbours.
    static int InnerPiece(RouteStep step, std::string_view previousWord);
};
