/*
 * Checks NumberToText for doubles and floats against exact texts, and checks by reading the text
 * back that no precision is lost.
 */
#include "shell/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

struct DoubleCase {
    double value;
    const char* text;
};

TEST(NumberTextTest, DoublesPrintWholeNumbersPlainAndOthersShortest) {
    // The pairs mark where the notation changes: 999999999999999 stays plain but 1e15 takes an
    // exponent, and 0.0001 stays plain but 0.00001 becomes "1E-05".
    const DoubleCase cases[] = {
        {7, "7"},
        {0, "0"},
        {-0.0, "-0"},
        {1170, "1170"},
        {-5, "-5"},
        {100000, "100000"},  // shortest-form printers would give 1e+05
        {1234567, "1234567"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.23, "1.23"},
        {-2.5, "-2.5"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {123.456, "123.456"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(NumberToText(c.value), c.text) << "value " << c.value;
    }
}

TEST(NumberTextTest, EveryPrintedDoubleReadsBackToTheSameValue) {
    // Includes the smallest and largest positive doubles, where a lost digit or a wrong exponent
    // would show.
    const double values[] = {
        0.1, 1.0 / 3, 2.0 / 3e10, 123456.789, 5e-324, 1.7976931348623157e308, 9007199254740993.0};
    for (double v : values) {
        EXPECT_EQ(std::strtod(NumberToText(v).c_str(), nullptr), v) << NumberToText(v);
    }
}

TEST(NumberTextTest, FloatsPrintTheirOwnShortestForm) {
    // Widening 0.1f to double first would give 0.10000000149011612, so floats need their own
    // conversion.
    EXPECT_EQ(NumberToText(0.1f), "0.1");
    EXPECT_EQ(NumberToText(1.0f), "1");
    EXPECT_EQ(NumberToText(0.75f), "0.75");
    EXPECT_EQ(NumberToText(16777216.0f), "16777216");
}

}  // namespace
