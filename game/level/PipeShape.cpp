/*
 * Derives the shape of a pipe from where the neighbouring cells lie. ShapeWord joins the side
 * words of the previous and the next cell and brings the pair to one spelling, so a route gives
 * the same shapes whichever way it is walked.
 */
#include "game/level/PipeShape.h"

#include <array>
#include <cstdlib>
#include <utility>

std::string_view PipeShape::SideWord(GridPos cell, GridPos neighbour) {
    if (neighbour.col == cell.col) {
        if (neighbour.row < cell.row) {
            return "top";
        }
        if (neighbour.row > cell.row) {
            return "bottom";
        }
        return {};
    }
    if (neighbour.row == cell.row) {
        return neighbour.col < cell.col ? "left" : "right";
    }
    return {};
}

std::string PipeShape::ShapeWord(std::optional<GridPos> previous, GridPos cell, std::optional<GridPos> next) {
    std::string word;
    if (previous) {
        word += SideWord(cell, *previous);
    }
    if (next) {
        word += SideWord(cell, *next);
    }
    // Words not listed, such as "lefttop" or a single side, already have their final form and are
    // returned as they are. With no neighbour at all the word stays empty.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kRewrites = {{
        {"leftright", "hor"},
        {"rightleft", "hor"},
        {"topbottom", "ver"},
        {"bottomtop", "ver"},
        {"bottomleft", "leftbottom"},
        {"bottomright", "rightbottom"},
        {"topleft", "lefttop"},
        {"topright", "righttop"},
    }};
    for (const auto& [from, to] : kRewrites) {
        if (word == from) {
            return std::string(to);
        }
    }
    return word;
}

bool PipeShape::AreNeighbours(GridPos a, GridPos b) {
    // Diagonal cells fail both halves, and so does a cell compared with itself.
    return (a.row == b.row && std::abs(a.col - b.col) == 1) ||
           (a.col == b.col && std::abs(a.row - b.row) == 1);
}
