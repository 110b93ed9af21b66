/*
 * Turns a float or double into text by taking the shortest round-trip digits from std::to_chars
 * and placing the decimal point again according to the exponent. Format settles NaN and the
 * infinities first, because Layout needs a mantissa, an 'e' and an exponent. Each overload formats
 * at its own precision: 0.1f gives "0.1", but widened to double it would give
 * "0.10000000149011612".
 */
#include "shell/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

// Lays out the shortest round-trip digits that to_chars gives in scientific form ("d.ddde+XX").
std::string Layout(std::string_view scientific) {
    std::string out;
    std::size_t pos = 0;
    // Negative zero keeps its sign: "-0e+00" becomes "-0".
    if (scientific[pos] == '-') {
        out += '-';
        ++pos;
    }
    std::size_t ePos = scientific.find('e');
    std::string digits;
    for (std::size_t i = pos; i < ePos; ++i) {
        if (scientific[i] != '.') {
            digits += scientific[i];
        }
    }
    int exponent = 0;
    std::string_view expText = scientific.substr(ePos + 1);
    // from_chars accepts no leading plus; left in, it would make the parse fail and exponent stay
    // 0.
    if (!expText.empty() && expText.front() == '+') {
        expText.remove_prefix(1);
    }
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    const int count = static_cast<int>(digits.size());
    if (exponent > -5 && exponent < 15) {
        if (exponent >= 0) {
            // 1170 arrives as "1.17e+03": digits "117", exponent 3, so one zero is appended.
            if (count <= exponent + 1) {
                out += digits;
                out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
            } else {
                out += digits.substr(0, static_cast<std::size_t>(exponent + 1));
                out += '.';
                out += digits.substr(static_cast<std::size_t>(exponent + 1));
            }
        } else {
            out += "0.";
            // 0.00012 arrives as "1.2e-04", so three zeros precede "12".
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    out += digits[0];
    if (count > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += exponent < 0 ? "E-" : "E+";
    int magnitude = std::abs(exponent);
    if (magnitude < 10) {
        out += '0';
    }
    out += std::to_string(magnitude);
    return out;
}

template <class T>
std::string Format(T value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // The longest double form takes 24 characters, so to_chars cannot run out of room.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return Layout(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

}  // namespace

std::string NumberToText(double value) {
    return Format(value);
}

std::string NumberToText(float value) {
    return Format(value);
}
