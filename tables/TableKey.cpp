/*
 * Formats a number as the shortest text that reads back the same.
 */
#include "tables/TableKey.h"

#include <charconv>

namespace tables {

std::string KeyText(double key) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, key);
    // to_chars writes no terminating null, so its end pointer sets the length.
    return std::string(buffer, result.ptr);
}

}  // namespace tables
