#pragma once

#include <string>
#include <vector>

// One key for all the levels that are the same puzzle seen turned, mirrored or with colours
// exchanged: the least, over the eight turns and mirrors of the board, of the endpoint layout
// with colours renumbered in the order they first appear.
class LevelKey {
public:
    // `endpoints`: one code a cell, row-major, on a side x side board; 0 open, 1..10 colour.
    static std::string Of(const std::vector<int>& endpoints, int side);
};
