#include "game/level/Map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Resources.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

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
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ObjectMapParse,
    ::testing::Values(
        LineCase{"NineCodes", "1 0 0 0 0 0 0 0 1 ", {1, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 1}},
        LineCase{"NoFinalSpaceDropsTheLastCode",
                 "1 0 0 0 0 0 0 0 1",
                 {1, 0, 0, 0, 0, 0, 0, 0},
                 {1, 0, 0, 0, 0, 0, 0, 0}},
        LineCase{"SolutionCode", "-305 ", {-305}, {0}},
        LineCase{"ColourTenSolutionCode", "-1099 10 ", {-1099, 10}, {0, 10}},
        LineCase{"OrdinaryNegativeCode", "-42 ", {-42}, {0}}, LineCase{"EmptyLine", "", {}, {}},
        LineCase{"NoSpaceAtAll", "7", {}, {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

struct BadLineCase {
    const char* name;
    std::string line;
    const char* error;
};

class ObjectMapParseError : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(ObjectMapParseError, NamesThePiece) {
    engine::Result<ObjectMap> map = ObjectMap::Parse(GetParam().line);
    ASSERT_FALSE(map.ok());
    EXPECT_THAT(map.error(), HasSubstr(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ObjectMapParseError,
    ::testing::Values(BadLineCase{"DoubleSpace", "1  2 ", "code 2: an empty code"},
                      BadLineCase{"LeadingSpace", " 1 2 ", "code 1: an empty code"},
                      BadLineCase{"Letter", "1 x 2 ", "code 2: \"x\" is not a decimal integer"},
                      BadLineCase{"TrailingJunk", "12a ", "\"12a\" is not a decimal integer"},
                      BadLineCase{"PlusSign", "+3 ", "\"+3\" is not a decimal integer"},
                      BadLineCase{"Tab", "1\t2 ", "is not a decimal integer"},
                      BadLineCase{"TooLarge", "99999999999 ", "is out of range"}),
    [](const ::testing::TestParamInfo<BadLineCase>& info) { return std::string(info.param.name); });

// Map keeps process-wide state; every test starts and ends with no levels.
class MapTest : public ::testing::Test {
protected:
    void SetUp() override { Map::listObjectMap.clear(); }
    void TearDown() override { Map::listObjectMap.clear(); }

    static std::vector<std::size_t> Sizes() {
        std::vector<std::size_t> sizes;
        for (const ObjectMap& map : Map::listObjectMap) {
            sizes.push_back(map.listPath.size());
        }
        return sizes;
    }
};

TEST_F(MapTest, ResourcePathIsTheLevelConfig) {
    EXPECT_EQ(Map::fileMapPath, "Data/LevelConfig");
}

TEST_F(MapTest, SplitsLinesAtEveryKindOfBreak) {
    struct Case {
        std::string text;
        std::vector<std::size_t> sizes;
    };
    const std::vector<Case> cases = {
        {"1 2 \n3 \n", {2, 1}},       // a final break starts no further line
        {"1 2 \n3 ", {2, 1}},         // nor does its absence lose the last line
        {"1 2 \r\n3 \r\n", {2, 1}},   // CR LF is one break
        {"1 2 \r3 \r", {2, 1}},       // CR alone is a break
        {"1 2 \n3 \n\n", {2, 1, 0}},  // an empty line at the end is a level with no cells
        {"1 \n\n\r\n2 \n", {1, 0, 0, 1}},
        {"", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Map::LoadMapFromText(c.text).ok()) << c.text;
        EXPECT_EQ(Sizes(), c.sizes) << c.text;
    }
}

TEST_F(MapTest, LoadingTwiceKeepsOneEntryPerLine) {
    ASSERT_TRUE(Map::LoadMapFromText("1 0 1 \n2 0 2 \n").ok());
    ASSERT_TRUE(Map::LoadMapFromText("1 0 1 \n2 0 2 \n").ok());
    EXPECT_EQ(Map::GetMapCount(), 2);
}

TEST_F(MapTest, BadLineIsReportedAndLosesNothing) {
    ASSERT_TRUE(Map::LoadMapFromText("1 0 1 \n").ok());
    engine::Status status = Map::LoadMapFromText("2 0 2 \n3 x 3 \n");
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.error(), HasSubstr("line 2, code 2"));
    ASSERT_EQ(Map::GetMapCount(), 1);
    EXPECT_THAT(Map::listObjectMap[0].listPath, ElementsAre(1, 0, 1));
}

TEST_F(MapTest, GetObjectMapFallsBackToTheFirstEntry) {
    ASSERT_TRUE(Map::LoadMapFromText("1 \n2 \n3 \n").ok());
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
    WriteLevelFile("1 -100 1 \n2 -200 2 \n");
    ASSERT_TRUE(Map::LoadMap().ok());
    ASSERT_EQ(Map::GetMapCount(), 2);
    EXPECT_THAT(Map::listObjectMap[1].listPath, ElementsAre(2, -200, 2));
    EXPECT_THAT(Map::listObjectMap[1].listMap, ElementsAre(2, 0, 2));
}

TEST_F(MapResourceTest, GetObjectMapLoadsWhenEmpty) {
    WriteLevelFile("5 0 5 \n");
    const ObjectMap* map = Map::getObjectMap(0);
    ASSERT_NE(map, nullptr);
    EXPECT_THAT(map->listPath, ElementsAre(5, 0, 5));
}

TEST_F(MapResourceTest, MissingFileIsAnErrorAndGivesNoLevel) {
    EXPECT_FALSE(Map::LoadMap().ok());
    EXPECT_THAT(Map::listObjectMap, IsEmpty());
    EXPECT_EQ(Map::getObjectMap(0), nullptr);
}

}  // namespace
