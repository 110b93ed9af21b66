/*
 * Reads one line of level text into the cell codes of a board, and turns the solution codes stored
 * among them back into routes. Parse fills both cell lists and counts the endpoints of each colour
 * in one pass, then checks the board size and those counts; the first broken rule ends it with a
 * Failure, and the partly filled map is given up. SolutionRoutes works from listPath alone,
 * because listMap holds 0 where a solution code stood.
 */
#include "game/level/ObjectMap.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include "game/level/PipeShape.h"

namespace {

// Cuts the text at 20 characters so that a long stretch of garbage does not fill the error
// message; a text of exactly 20 is shown whole, without dots.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 20;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) {
        shown += "...";
    }
    return "\"" + shown + "\"";
}

// Why a piece is not a code.
std::string Why(std::string_view text, std::errc error) {
    // Must come first: from_chars reports an empty text as an invalid argument, so it would
    // otherwise be described as not a decimal integer.
    if (text.empty()) {
        return "an empty code (two spaces in a row or a leading space)";
    }
    if (error == std::errc::result_out_of_range) {
        return Quoted(text) + " is out of range";
    }
    return Quoted(text) + " is not a decimal integer";
}

// Accepts 9, 16, 25, 36, 49, 64 and 81 cells. A line without any code has 0 cells and is refused
// here too.
bool IsSquareBoard(std::size_t cells) {
    for (std::size_t side = 3; side <= 9; ++side) {
        if (cells == side * side) {
            return true;
        }
    }
    return false;
}

}  // namespace

engine::Result<ObjectMap> ObjectMap::Parse(std::string_view stringMap) {
    using Level = engine::Result<ObjectMap>;
    ObjectMap map;
    // A 9 x 9 line is at most 81 codes; more is a fault found below.
    map.listPath.reserve(81);
    map.listMap.reserve(81);
    // One element more than there are colours, so that a colour is its own index; element 0 is not
    // used.
    std::array<int, kColours + 1> endpoints{};
    const char* const data = stringMap.data();
    const char* const stop = data + stringMap.size();
    int piece = 0;
    // One pass over the characters, reading the codes as they come; a piece that is anything but
    // a plain code is looked at again below for the reason.
    for (const char* p = data; p < stop; ++p) {
        // Each round leaves p on the space that ends the piece, and the loop's own increment steps
        // over it. In "-203 5 " the first round reads the minus sign and 203 and stops on the
        // space, and the second starts at the 5.
        const char* const start = p;
        const bool negative = *p == '-';
        p += negative ? 1 : 0;
        const char* const digits = p;
        // At most five digits are read, so magnitude stays at or below 99999 and cannot overflow.
        // The unsigned cast turns characters below '0' into huge numbers, so the single comparison
        // refuses both sides of the digit range.
        int magnitude = 0;
        // Four digits hold every code; a fifth shows a piece the table does not have.
        while (p < stop && static_cast<unsigned>(*p - '0') < 10 && p - digits < 5) {
            magnitude = magnitude * 10 + (*p - '0');
            ++p;
        }
        if (p == stop) {
            break;  // the piece after the last space is not a code
        }
        if (*p != ' ' || p == digits || p - digits >= 5) {
            // Without a further space this is the text after the last one, which is ignored even
            // when it is malformed.
            const std::size_t space = stringMap.find(' ', static_cast<std::size_t>(start - data));
            if (space == std::string_view::npos) {
                break;
            }
            std::string_view text = stringMap.substr(static_cast<std::size_t>(start - data),
                                                     space - static_cast<std::size_t>(start - data));
            int value = 0;
            // from_chars takes exactly an optional minus sign and digits, the format of a code.
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // A piece such as "12345" parses here and gets the cell code message below, while
            // "99999999999" does not fit an int and is reported as out of range. The piece counter
            // holds the codes already accepted, hence the + 1 in both messages.
            if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
                return Level::Failure("code " + std::to_string(piece + 1) + ": " + Why(text, error));
            }
            return Level::Failure("code " + std::to_string(piece + 1) + ": " + Quoted(text) +
                                  " is not a cell code (0 to 10, or -1 to -1099)");
        }
        ++piece;
        const int value = negative ? -magnitude : magnitude;
        // Four digits still let through values such as 11 or -1100. Refusing them here also keeps
        // the endpoint index below within its array. "-0" reads as 0 and passes.
        if (value < kLowestCode || value > kHighestCode) {
            return Level::Failure("code " + std::to_string(piece) + ": " +
                                  Quoted(std::string_view(start, static_cast<std::size_t>(p - start))) +
                                  " is not a cell code (0 to 10, or -1 to -1099)");
        }
        map.listPath.push_back(value);
        map.listMap.push_back(value >= 1 ? value : 0);
        if (value >= 1) {
            ++endpoints[static_cast<std::size_t>(value)];
        }
    }
    if (!IsSquareBoard(map.listPath.size())) {
        return Level::Failure(std::to_string(map.listPath.size()) +
                              " cells are not a square board of 3 x 3 to 9 x 9");
    }
    for (int colour = 1; colour <= kColours; ++colour) {
        const int count = endpoints[static_cast<std::size_t>(colour)];
        // A count of 0 means that the level does not use the colour.
        if (count != 0 && count != 2) {
            return Level::Failure("colour " + std::to_string(colour) + " has " + std::to_string(count) +
                                  (count == 1 ? " endpoint" : " endpoints") + ", not two");
        }
    }
    return map;
}

// The fault must not be empty, since playable() takes an empty one to mean a level that can be
// played.
ObjectMap ObjectMap::Dropped(std::string fault) {
    ObjectMap map;
    map.fault = std::move(fault);
    return map;
}

// Gathers endpoints and solution cells per colour in one scan, then joins them colour by colour.
// The width must not be 0, because pos divides by it.
std::map<int, std::vector<int>> ObjectMap::SolutionRoutes(int columns) const {
    std::map<int, std::vector<int>> endpoints;
    std::map<int, std::vector<std::pair<int, int>>> solution;  // colour -> (order, cell)
    for (int i = 0; i < static_cast<int>(listPath.size()); ++i) {
        const int code = listPath[static_cast<std::size_t>(i)];
        if (code >= 1) {
            // For example, -203 is colour 2 with order 3 and -1007 is colour 10 with order 7,
            // while -50 has colour 0 and is skipped.
            endpoints[code].push_back(i);
        } else if (const int colour = SolutionColour(code); colour != 0) {
            solution[colour].emplace_back(SolutionOrder(code), i);
        }
    }
    auto pos = [columns](int cell) { return GridPos{cell / columns, cell % columns}; };
    std::map<int, std::vector<int>> routes;
    for (const auto& [colour, ends] : endpoints) {
        // The lookup adds an empty list for a colour without solution cells, which the next test
        // then catches.
        std::vector<std::pair<int, int>>& cells = solution[colour];
        if (ends.size() != 2 || cells.empty()) {
            continue;  // the level validator reports these
        }
        // Pairs sort by order first and by cell index second, so gaps in the orders do no harm and
        // equal orders follow the board's row-major order.
        std::sort(cells.begin(), cells.end());
        // Only the first endpoint is tested; when it does not touch the first solution cell, the
        // other one starts the route unchecked. On 3 columns, with endpoints 0 and 6 and solution
        // cells 7, 4, 1, cell 0 does not touch 7, so the route is 6, 7, 4, 1, 0.
        const bool firstStarts = PipeShape::AreNeighbours(pos(ends[0]), pos(cells.front().second));
        std::vector<int>& route = routes[colour];
        route.push_back(firstStarts ? ends[0] : ends[1]);
        for (const auto& [order, cell] : cells) {
            route.push_back(cell);
        }
        route.push_back(firstStarts ? ends[1] : ends[0]);
    }
    return routes;
}
