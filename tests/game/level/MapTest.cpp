#include "game/level/Map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Resources.h"
#include "tests/shell/LogCapture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// 3 x 3 boards with one colour in opposite corners.
constexpr const char* kYellow = "1 0 0 0 0 0 0 0 1 ";
constexpr const char* kRed = "2 0 0 0 0 0 0 0 2 ";

std::string Codes(int count, const std::string& code) {
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += code + " ";
    }
    return line;
}

struct LineCase {
    const char* name;
    std::string line;
    std::vector<int> listPath;
    std::vector<int> listMap;
};

class ObjectMapParse : public ::testing::TestWithParam<LineCase> {};

TEST_P(ObjectMapParse, ReadsEveryPieceButTheLast) {
    const LineCase& c = GetParam();
    engine::Result<ObjectMap> map = ObjectMap::Parse(c.line);
    ASSERT_TRUE(map.ok()) << map.error();
    EXPECT_EQ(map.value().listPath, c.listPath);
    EXPECT_EQ(map.value().listMap, c.listMap);
    EXPECT_TRUE(map.value().playable());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ObjectMapParse,
    ::testing::Values(
        LineCase{"NineCodes", kYellow, {1, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 1}},
        LineCase{"PieceAfterTheLastSpaceIsDropped",
                 "1 0 0 0 0 0 0 0 1 7",
                 {1, 0, 0, 0, 0, 0, 0, 0, 1},
                 {1, 0, 0, 0, 0, 0, 0, 0, 1}},
        // Solution codes of the lowest colour and order and of the highest, and ordinary
        // negative codes at both ends of their range.
        LineCase{"NegativeCodes",
                 "10 -100 -1099 -1 -99 -305 0 0 10 ",
                 {10, -100, -1099, -1, -99, -305, 0, 0, 10},
                 {10, 0, 0, 0, 0, 0, 0, 0, 10}},
        LineCase{"NineByNine", Codes(81, "0"), std::vector<int>(81, 0), std::vector<int>(81, 0)}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

struct BadLineCase {
    const char* name;
    std::string line;
    const char* error;
};

class ObjectMapParseError : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(ObjectMapParseError, NamesThePieceOrTheRule) {
    engine::Result<ObjectMap> map = ObjectMap::Parse(GetParam().line);
    ASSERT_FALSE(map.ok());
    EXPECT_THAT(map.error(), HasSubstr(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ObjectMapParseError,
    ::testing::Values(
        BadLineCase{"DoubleSpace", "1  2 ", "code 2: an empty code"},
        BadLineCase{"LeadingSpace", " 1 2 ", "code 1: an empty code"},
        BadLineCase{"Letter", "1 x 2 ", "code 2: \"x\" is not a decimal integer"},
        BadLineCase{"TrailingJunk", "12a ", "\"12a\" is not a decimal integer"},
        BadLineCase{"PlusSign", "+3 ", "\"+3\" is not a decimal integer"},
        BadLineCase{"Tab", "1\t2 ", "is not a decimal integer"},
        BadLineCase{"TooLarge", "99999999999 ", "is out of range"},
        BadLineCase{"CodeAboveTen", "1 0 0 0 11 0 0 0 1 ", "code 5: \"11\" is not a cell code"},
        BadLineCase{"SolutionColourAboveTen", "1 0 -1100 0 0 0 0 0 1 ", "code 3: \"-1100\" is not a cell code"},
        BadLineCase{"LowestInteger", "1 -2147483648 0 0 0 0 0 0 1 ", "code 2: \"-2147483648\" is not a cell code"},
        BadLineCase{"EmptyLine", "", "0 cells are not a square board"},
        BadLineCase{"FourCells", "1 0 0 1 ", "4 cells are not a square board"},
        BadLineCase{"LastCodeWithoutItsSpace", "1 0 0 0 0 0 0 0 1", "8 cells are not a square board"},
        BadLineCase{"TwelveCells", Codes(12, "0"), "12 cells are not a square board"},
        BadLineCase{"TenByTen", Codes(100, "0"), "100 cells are not a square board"},
        BadLineCase{"OneEndpoint", "1 0 0 0 0 0 0 0 0 ", "colour 1 has 1 endpoint, not two"},
        BadLineCase{"ThreeEndpoints", "1 0 0 0 1 0 0 0 1 ", "colour 1 has 3 endpoints, not two"}),
    [](const ::testing::TestParamInfo<BadLineCase>& info) { return std::string(info.param.name); });

// A level built in code may hold any integer; the solution walk leaves the ones outside the
// table alone instead of negating them out of range.
TEST(ObjectMap, SolutionRoutesSkipCodesOutsideTheTable) {
    ObjectMap map;
    map.listPath = {1, -100, 1, std::numeric_limits<int>::min(), -1100, 0, 0, 0, 0};
    map.listMap = {1, 0, 1, 0, 0, 0, 0, 0, 0};
    const std::map<int, std::vector<int>> routes = map.SolutionRoutes(3);
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_THAT(routes.at(1), ElementsAre(0, 1, 2));
}

// Map keeps process-wide state; every test starts and ends with no levels.
class MapTest : public ::testing::Test {
protected:
    void SetUp() override { Map::listObjectMap.clear(); }
    void TearDown() override { Map::listObjectMap.clear(); }

    // The first code of every entry, 0 for a dropped one.
    static std::vector<int> FirstCodes() {
        std::vector<int> codes;
        for (const ObjectMap& map : Map::listObjectMap) {
            codes.push_back(map.playable() ? map.listPath.front() : 0);
        }
        return codes;
    }
    static std::vector<std::string> Errors(const LogCapture& log) {
        engine::Log::DeliverPending();
        std::vector<std::string> errors;
        for (const LogCapture::Entry& entry : log.entries()) {
            if (entry.type == engine::LogType::Error) {
                errors.push_back(entry.text);
            }
        }
        return errors;
    }
};

TEST_F(MapTest, ResourcePathIsTheLevelConfig) {
    EXPECT_EQ(Map::fileMapPath, "Data/LevelConfig");
}

TEST_F(MapTest, SplitsLinesAtEveryKindOfBreak) {
    const std::string y = kYellow;
    const std::string r = kRed;
    struct Case {
        std::string text;
        std::vector<int> firstCodes;
    };
    const std::vector<Case> cases = {
        {y + "\n" + r + "\n", {1, 2}},      // a final break starts no further line
        {y + "\n" + r, {1, 2}},             // nor does its absence lose the last line
        {y + "\r\n" + r + "\r\n", {1, 2}},  // CR LF is one break
        {y + "\r" + r + "\r", {1, 2}},      // CR alone is a break
        {y + "\n" + r + "\n\n", {1, 2, 0}},  // an empty line at the end is a level left out
        {y + "\n\n\r\n" + r + "\n", {1, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Map::LoadMapFromText(c.text).ok()) << c.text;
        EXPECT_EQ(FirstCodes(), c.firstCodes) << c.text;
    }
}

TEST_F(MapTest, LoadingTwiceKeepsOneEntryPerLine) {
    const std::string text = std::string(kYellow) + "\n" + kRed + "\n";
    ASSERT_TRUE(Map::LoadMapFromText(text).ok());
    ASSERT_TRUE(Map::LoadMapFromText(text).ok());
    EXPECT_EQ(Map::GetMapCount(), 2);
}

// Every line that is not a playable level is logged with its line number and left out on its
// own; the lines around it keep their level numbers and play.
TEST_F(MapTest, BadLineDropsOnlyItsLevel) {
    LogCapture log;
    const std::string text = std::string(kYellow) + "\n" + "1 x 1 \n" + kRed + "\n" + "1 0 0 1 \n" +
                             "3 0 0 0 0 0 0 0 0 \n" + kYellow + "\n";
    ASSERT_TRUE(Map::LoadMapFromText(text).ok());
    EXPECT_THAT(FirstCodes(), ElementsAre(1, 0, 2, 0, 0, 1));
    EXPECT_THAT(Map::listObjectMap[1].listPath, IsEmpty());
    EXPECT_THAT(Map::listObjectMap[1].fault, HasSubstr("line 2: code 2"));
    EXPECT_THAT(Map::listObjectMap[3].fault, HasSubstr("line 4: 4 cells"));
    EXPECT_THAT(Map::listObjectMap[4].fault, HasSubstr("line 5: colour 3 has 1 endpoint"));
    const std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], HasSubstr("line 2"));
    EXPECT_THAT(errors[1], HasSubstr("line 4"));
    EXPECT_THAT(errors[2], HasSubstr("line 5"));
}

// A text without a single playable level is one error, and the levels loaded before stay.
TEST_F(MapTest, TextWithoutALevelIsOneErrorAndLosesNothing) {
    ASSERT_TRUE(Map::LoadMapFromText(kYellow).ok());
    struct Case {
        std::string text;
        const char* error;
        std::size_t errors;  // logged: one per bad line, then the file's
    };
    const Case cases[] = {{"", "is empty", 1}, {"1 0 1 \n\n", "no line is a playable level", 3}};
    for (const Case& c : cases) {
        LogCapture log;
        engine::Status status = Map::LoadMapFromText(c.text);
        ASSERT_FALSE(status.ok());
        EXPECT_THAT(status.error(), HasSubstr(c.error));
        EXPECT_EQ(Errors(log).size(), c.errors) << c.text;
        EXPECT_THAT(FirstCodes(), ElementsAre(1));
    }
}

TEST_F(MapTest, GetObjectMapFallsBackToTheFirstEntry) {
    ASSERT_TRUE(Map::LoadMapFromText(std::string(kYellow) + "\n" + kRed + "\n" + "3 0 0 0 0 0 0 0 3 ").ok());
    struct Case {
        int level;
        int first;
    };
    for (Case c : {Case{0, 1}, Case{2, 3}, Case{3, 1}, Case{100, 1}, Case{-1, 1}}) {
        const ObjectMap* map = Map::getObjectMap(c.level);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->listPath.front(), c.first) << "level " << c.level;
    }
}

class MapResourceTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        previousRoot_ = engine::Resources::Root();
        root_ = std::filesystem::temp_directory_path() /
                ("map-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Data");
        engine::Resources::SetRoot(root_);
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        engine::Resources::SetRoot(previousRoot_);
        engine::Resources::ClearCache();
        std::filesystem::remove_all(root_);
        MapTest::TearDown();
    }
    void WriteLevelFile(const std::string& text) {
        std::ofstream(root_ / "Data" / "LevelConfig.txt", std::ios::binary) << text;
    }

    std::filesystem::path root_;
    std::filesystem::path previousRoot_;
};

TEST_F(MapResourceTest, LoadMapReadsTheTextAsset) {
    WriteLevelFile(std::string(kYellow) + "\n2 -200 -201 -202 -203 -204 -205 -206 2 \n");
    ASSERT_TRUE(Map::LoadMap().ok());
    ASSERT_EQ(Map::GetMapCount(), 2);
    EXPECT_THAT(Map::listObjectMap[1].listPath, ElementsAre(2, -200, -201, -202, -203, -204, -205, -206, 2));
    EXPECT_THAT(Map::listObjectMap[1].listMap, ElementsAre(2, 0, 0, 0, 0, 0, 0, 0, 2));
}

TEST_F(MapResourceTest, GetObjectMapLoadsWhenEmpty) {
    WriteLevelFile(kRed);
    const ObjectMap* map = Map::getObjectMap(0);
    ASSERT_NE(map, nullptr);
    EXPECT_THAT(map->listPath, ElementsAre(2, 0, 0, 0, 0, 0, 0, 0, 2));
}

// At start a missing or empty level file is one clear error and no level.
TEST_F(MapResourceTest, MissingOrEmptyFileIsOneErrorAndGivesNoLevel) {
    struct Case {
        bool written;
        const char* error;
    };
    for (const Case c : {Case{false, "is missing"}, Case{true, "is empty"}}) {
        Map::listObjectMap.clear();
        if (c.written) {
            WriteLevelFile("");
        }
        LogCapture log;
        engine::Status status = Map::LoadMap();
        ASSERT_FALSE(status.ok());
        EXPECT_THAT(status.error(), HasSubstr(c.error));
        const std::vector<std::string> errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("level file \"Data/LevelConfig\""));
        EXPECT_THAT(errors[0], HasSubstr(c.error));
        EXPECT_THAT(Map::listObjectMap, IsEmpty());
    }
    EXPECT_EQ(Map::getObjectMap(0), nullptr);
}

// The start-up reads the level file ahead on a worker: LoadMap then installs what it would have
// read itself, and logs the faults itself, at the load.
TEST_F(MapResourceTest, PrefetchedFileLoadsAndLogsAsLoadMapAlone) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::vector<int> firstCodes;
        std::vector<const char*> errors;
    };
    const Case cases[] = {
        {"levels", std::string(kYellow) + "\n" + kRed + "\n", true, {1, 2}, {}},
        {"a bad line", std::string(kYellow) + "\n1 x 1 \n" + kRed + "\n", true, {1, 0, 2}, {"line 2: code 2"}},
        {"empty", "", false, {}, {"is empty"}},
        {"no playable line", "1 0 1 \n", false, {}, {"line 1", "no line is a playable level"}},
    };
    for (const Case& c : cases) {
        Map::listObjectMap.clear();
        engine::Resources::ClearCache();
        WriteLevelFile(c.text);
        LogCapture log;
        Map::Prefetch();
        Map::WaitForPrefetch();
        EXPECT_TRUE(Errors(log).empty()) << c.name << ": the worker logs nothing";
        EXPECT_EQ(Map::LoadMap().ok(), c.ok) << c.name;
        EXPECT_EQ(FirstCodes(), c.firstCodes) << c.name;
        const std::vector<std::string> errors = Errors(log);
        ASSERT_EQ(errors.size(), c.errors.size()) << c.name;
        for (std::size_t i = 0; i < errors.size(); ++i) {
            EXPECT_THAT(errors[i], HasSubstr(c.errors[i])) << c.name;
        }
    }
}

// The load goes by the file it finds: another file or none at all wins over what the worker
// read; the same file is taken as the worker read it.
TEST_F(MapResourceTest, LoadMapAfterAChangeGoesByTheFileItFinds) {
    const std::filesystem::path other = root_ / "other";
    std::filesystem::create_directories(other / "Data");
    std::ofstream(other / "Data" / "LevelConfig.txt", std::ios::binary) << kRed;
    struct Case {
        const char* name;
        std::function<void()> change;
        bool ok;
        std::vector<int> firstCodes;
    };
    const Case cases[] = {
        {"nothing", [] {}, true, {1}},
        {"the same file written again", [this] { WriteLevelFile(kRed); }, true, {1}},
        {"another root", [&other] { engine::Resources::SetRoot(other); }, true, {2}},
        {"another path", [] { Map::fileMapPath = "other/Data/LevelConfig"; }, true, {2}},
        {"the file removed", [this] { std::filesystem::remove(root_ / "Data" / "LevelConfig.txt"); }, false, {}},
    };
    for (const Case& c : cases) {
        Map::listObjectMap.clear();
        engine::Resources::SetRoot(root_);
        engine::Resources::ClearCache();
        WriteLevelFile(kYellow);
        Map::Prefetch();
        Map::WaitForPrefetch();
        c.change();
        EXPECT_EQ(Map::LoadMap().ok(), c.ok) << c.name;
        Map::fileMapPath = "Data/LevelConfig";
        EXPECT_EQ(FirstCodes(), c.firstCodes) << c.name;
    }
}

// A load straight after the prefetch finds the worker not yet begun, at work or done, and
// installs the file each time.
TEST_F(MapResourceTest, ALoadRightAfterThePrefetchInstallsTheFile) {
    for (int round = 0; round < 200; ++round) {
        const bool red = round % 2 == 1;
        Map::listObjectMap.clear();
        engine::Resources::ClearCache();
        WriteLevelFile(red ? kRed : kYellow);
        Map::Prefetch();
        ASSERT_TRUE(Map::LoadMap().ok()) << round;
        ASSERT_THAT(FirstCodes(), ElementsAre(red ? 2 : 1)) << round;
    }
}

// A prefetch serves one load; the next one reads the file as it is then.
TEST_F(MapResourceTest, APrefetchServesOneLoad) {
    WriteLevelFile(kYellow);
    Map::Prefetch();
    Map::WaitForPrefetch();
    ASSERT_TRUE(Map::LoadMap().ok());
    EXPECT_THAT(FirstCodes(), ElementsAre(1));
    WriteLevelFile(kRed);
    engine::Resources::ClearCache();
    ASSERT_TRUE(Map::LoadMap().ok());
    EXPECT_THAT(FirstCodes(), ElementsAre(2));
}

}  // namespace
