/*
 * Runs the validator on small boards written out as code lines, both playable ones and ones broken
 * in a chosen way. Level faults go through Parsed, which fills an ObjectMap directly, while file
 * faults go through the full path from text to ObjectMap::Parse. A fault is matched by a fragment
 * of its message, so a board rejected for a different reason still fails its test.
 */
#include "tests/game/level/LevelValidator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;

// 3 x 3, yellow along the top and down the right side, red round the lower-left square.
constexpr const char* kTwoRoutes = "1 -100 -101 2 -200 -102 2 -201 1 ";
// 3 x 3, one yellow snake from the top-left to the bottom-right.
constexpr const char* kSnake = "1 -100 -101 -104 -103 -102 -105 -106 1 ";

// The codes of a line as they stand, without the reader's own checks, so that the validator
// meets every fault itself.
ObjectMap Parsed(const std::string& line) {
    // Fills both lists by the rule the validator expects, so a test that wants them to disagree
    // must change one afterwards. Reading stops at the first piece that is not an integer.
    ObjectMap map;
    std::istringstream codes(line);
    for (int code = 0; codes >> code;) {
        map.listPath.push_back(code);
        map.listMap.push_back(code >= 1 ? code : 0);
    }
    return map;
}

// Repeats one code with its trailing space: Codes(3, "0") gives "0 0 0 ".
std::string Codes(int count, const std::string& code) {
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += code + " ";
    }
    return line;
}

TEST(LevelValidator, PlayableLevelsPass) {
    // In the first board yellow takes cells 0, 1, 2, 5, 8 and red 3, 4, 7, 6; in the second the
    // snake runs 0, 1, 2, 5, 4, 3, 6, 7, 8.
    for (const char* line : {kTwoRoutes, kSnake}) {
        EXPECT_EQ(LevelValidator::FindFault(Parsed(line)), std::nullopt) << line;
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
struct FaultCase {
    const char* name;
    std::string line;
    const char* fault;
};

class LevelValidatorFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LevelValidatorFault, IsFound) {
    const std::optional<std::string> fault = LevelValidator::FindFault(Parsed(GetParam().line));
    ASSERT_TRUE(fault.has_value());
    EXPECT_THAT(*fault, HasSubstr(GetParam().fault));
}

// The validator stops at its first fault, so each board must pass every check before the one it
// aims at. In Jump, orders 2 and 3 lie on cells 5 and 3, at opposite ends of the middle row. In
// NumberedFromTheFarEnd, order 0 lies on cell 5, beside the endpoint at 8 and not the one at 0.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelValidatorFault,
    ::testing::Values(
        FaultCase{"EightCells", "1 -100 -101 2 -200 -102 2 -201 ", "8 cells is not a square board"},
        FaultCase{"TwoByTwo", "1 -100 -101 1 ", "4 cells is not a square board"},
        FaultCase{"TenByTen", Codes(100, "0"), "100 cells is not a square board"},
        FaultCase{"OrdinaryCell", "1 -100 -101 2 -200 -102 2 0 1 ", "cell 7 (row 2, column 1): code 0"},
        FaultCase{"OrdinaryNegativeCell", "1 -100 -101 2 -200 -102 2 -5 1 ",
                  "code -5 puts the cell on no route"},
        FaultCase{"CodeAboveTen", "1 -100 -101 2 -200 -102 2 11 1 ", "code 11"},
        FaultCase{"SolutionColourAboveTen", "1 -100 -101 2 -200 -102 2 -1100 1 ", "code -1100"},
        FaultCase{"ThreeEndpoints", "1 -100 -101 2 -200 1 2 -201 1 ", "colour 1 has 3 endpoints"},
        FaultCase{"SolutionWithoutEndpoints", "1 -100 -101 2 -300 -102 2 -201 1 ",
                  "colour 3 has 0 endpoints"},
        FaultCase{"EndpointsSideBySide", "2 2 1 -102 -101 -100 -103 -104 1 ",
                  "colour 2 has no solution cells"},
        FaultCase{"SharedOrder", "1 -100 -101 -104 -103 -101 -105 -106 1 ", "share the order 1"},
        FaultCase{"Jump", "1 -100 -101 -103 -104 -102 -105 -106 1 ", "not next to the route's head"},
        FaultCase{"NumberedFromTheFarEnd", "1 -102 -101 2 -200 -100 2 -201 1 ",
                  "first solution cell is not next to the first endpoint"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(LevelValidator, EndpointListMustMatchTheCodes) {
    ObjectMap map = Parsed(kSnake);
    // Cell 4 holds the solution code -103, so its entry in the endpoint list has to be 0.
    map.listMap[4] = 1;
    const std::optional<std::string> fault = LevelValidator::FindFault(map);
    ASSERT_TRUE(fault.has_value());
    EXPECT_THAT(*fault, HasSubstr("cell 4"));
}

TEST(LevelValidator, FileOfPlayableLinesPasses) {
    EXPECT_EQ(LevelValidator::FindFileFault(std::string(kTwoRoutes) + "\n" + kSnake + "\n"), std::nullopt);
}

TEST(LevelValidator, FileFaults) {
    const std::string a = kTwoRoutes;
    const std::string b = kSnake;
    struct Case {
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"", "empty"},
        {a + "\n\n" + b + "\n", "line 2: blank line"},
        {a + "\r\n" + b + "\r\n", "carriage returns"},
        {a + "\n" + b, "no line feed"},
        {a + "\n" + b.substr(0, b.size() - 1) + "\n", "line 2: the last code has no space"},
        {a + "\n" + "1  -100 -101 -104 -103 -102 -105 -106 1 \n", "line 2: code 2: an empty code"},
        {a + "\n" + "1 -100 -101 -104 -103 -102 -105 -106 1 -107 \n", "line 2: 10 cells"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> fault = LevelValidator::FindFileFault(c.text);
        // Stops here when nothing was found, since the next line dereferences the result.
        ASSERT_TRUE(fault.has_value()) << c.fault;
        EXPECT_THAT(*fault, HasSubstr(c.fault));
    }
}

}  // namespace
