/*
 * Checks loading sprite atlases and single sprites from a PNG with a JSON table of the same name
 * beside it. The fixture writes these files into a temporary directory, the loaders get that
 * directory and a path without extension, and the result holds either a value or an error text.
 * One test goes through Resources, whose root and cache are shared by the whole process. The last
 * tests read the real assets and compare names and counts.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/render/AssetLoaders.h"
#include "engine/render/Png.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::LoadSprite;
using engine::LoadSpriteAtlas;

class AtlasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "Atlas");
        std::filesystem::create_directories(dir.path() / "Sprites");
        // Four bytes per pixel, so 64 x 32 pixels need 8192 bytes. A fatal failure in SetUp makes
        // GoogleTest skip the test body, so no test runs without its image.
        ASSERT_TRUE(engine::Png::Write((dir.path() / "Atlas/T.png").string(), 64, 32,
                                       std::vector<std::uint8_t>(64 * 32 * 4, 200))
                        .ok());
    }
    void Table(const std::string& json, const char* name = "Atlas/T.json") {
        // Opening replaces the old contents, so a test can call this repeatedly. The temporary
        // stream closes at the end of the statement, and the loader then sees the whole text.
        std::ofstream(dir.path() / name) << json;
    }
    rendertest::TempDir dir;
};

// Sprite b sets every optional part with different numbers, so swapped sides would show up. Sprite
// a sets none and shows the defaults: empty border, empty padding and a pivot in the middle.
TEST_F(AtlasFixture, SpritesHaveTheirRectanglesBordersAndPadding) {
    Table(R"({"a": {"x": 0, "y": 0, "w": 32, "h": 32},
              "b": {"x": 32, "y": 8, "w": 16, "h": 24, "border": {"left": 4, "bottom": 3, "right": 2, "top": 1},
                    "padding": {"left": 1, "bottom": 2, "right": 3, "top": 4}, "pivot": {"x": 0, "y": 1}}})");
    auto atlas = LoadSpriteAtlas(dir.path(), "Atlas/T");
    ASSERT_TRUE(atlas.ok()) << atlas.error();
    EXPECT_EQ(atlas.value()->spriteCount(), 2);
    EXPECT_EQ(atlas.value()->spriteNames(), (std::vector<std::string>{"a", "b"}));
    auto b = atlas.value()->GetSprite("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "b");
    EXPECT_EQ(b->rect(), (engine::RectI{32, 8, 16, 24}));
    // The four numbers are in the order left, bottom, right, top, as in the table.
    EXPECT_EQ(b->border(), (engine::SpriteBorder{4, 3, 2, 1}));
    EXPECT_EQ(b->padding(), (engine::SpriteBorder{1, 2, 3, 4}));
    EXPECT_EQ(b->pivot(), (engine::Vector2{0, 1}));
    EXPECT_EQ(b->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(b->texture(), atlas.value()->texture());
    // Toolkit UVs are measured from the bottom: rows 8..32 of 32 are v 0..0.75.
    EXPECT_EQ(b->OuterUV(), (engine::UVRect{0.5f, 0.0f, 0.75f, 0.75f}));
    // The border is taken off the outer rectangle in texture units: 4/64 at the left, 3/32 at the
    // bottom, 2/64 at the right and 1/32 at the top. That leaves u 0.5625 to 0.71875 and v 0.09375
    // to 0.71875.
    EXPECT_EQ(b->InnerUV(),
              (engine::UVRect{0.5f + 4 / 64.0f, 3 / 32.0f, 0.75f - 2 / 64.0f, 0.75f - 1 / 32.0f}));
    auto a = atlas.value()->GetSprite("a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->border().empty());
    EXPECT_TRUE(a->padding().empty());
    EXPECT_EQ(a->pivot(), (engine::Vector2{0.5f, 0.5f}));
}

// A name that is not in the table gives a null pointer and no error. The lookup is case-sensitive,
// so A does not find a.
TEST_F(AtlasFixture, UnknownSpriteGivesNone) {
    Table(R"({"a": {"x": 0, "y": 0, "w": 8, "h": 8}})");
    auto atlas = LoadSpriteAtlas(dir.path(), "Atlas/T");
    ASSERT_TRUE(atlas.ok());
    EXPECT_EQ(atlas.value()->GetSprite("missing"), nullptr);
    EXPECT_EQ(atlas.value()->GetSprite(""), nullptr);
    EXPECT_EQ(atlas.value()->GetSprite("A"), nullptr);
}

// Each bad table must fail the whole load with an error that names the atlas and the faulty part.
// Limits are checked against the 64 x 32 image and the sprite's own size: x 60 plus w 8 reaches
// 68, borders of 5 and 5 exceed a width of 8, and paddings of 6 and 3 exceed a height of 8. In the
// last case one valid sprite does not save the atlas, and the error names the bad one.
TEST_F(AtlasFixture, MalformedTablesAreClearErrors) {
    struct Case {
        const char* json;
        const char* mentions;
    } cases[] = {
        {R"({"a": {"x": 0, "y": 0, "w": 8)", "not valid JSON"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"a": 5})", "'a'"},
        {R"({"a": {"x": 0, "y": 0, "h": 8}})", "\"w\""},
        {R"({"a": {"x": 0.5, "y": 0, "w": 8, "h": 8}})", "\"x\""},
        {R"({"a": {"x": "0", "y": 0, "w": 8, "h": 8}})", "\"x\""},
        {R"({"a": {"x": 60, "y": 0, "w": 8, "h": 8}})", "outside"},
        {R"({"a": {"x": -1, "y": 0, "w": 8, "h": 8}})", "outside"},
        {R"({"a": {"x": 0, "y": 0, "w": 0, "h": 8}})", "not positive"},
        {R"({"a": {"x": 0, "y": 0, "w": 8, "h": 8, "border": {"left": 5, "bottom": 0, "right": 5, "top": 0}}})",
         "border"},
        {R"({"a": {"x": 0, "y": 0, "w": 8, "h": 8, "border": {"left": -1, "bottom": 0, "right": 0, "top": 0}}})",
         "border"},
        {R"({"a": {"x": 0, "y": 0, "w": 8, "h": 8, "border": {"left": 1}}})", "bottom"},
        {R"({"a": {"x": 0, "y": 0, "w": 8, "h": 8, "padding": {"left": 0, "bottom": 6, "right": 0, "top": 3}}})",
         "padding does not fit"},
        {R"({"a": {"x": 0, "y": 0, "w": 8, "h": 8, "padding": {"left": 0, "bottom": 0, "right": -2, "top": 0}}})",
         "padding does not fit"},
        {R"({"a": {"x": 0, "y": 0, "w": 8, "h": 8, "padding": [1, 1, 1, 1]}})", "padding: not an object"},
        {R"({"a": {"x": 0, "y": 0, "w": 8, "h": 8, "padding": {"left": 1, "bottom": 1, "right": 1}}})", "\"top\""},
        {R"({"ok": {"x": 0, "y": 0, "w": 8, "h": 8}, "bad": {"x": 0, "y": 0, "w": 8, "h": 99}})", "'bad'"},
    };
    for (const auto& c : cases) {
        Table(c.json);
        auto atlas = LoadSpriteAtlas(dir.path(), "Atlas/T");
        // Stops at the first table that loads, because there would be no error text to search.
        ASSERT_FALSE(atlas.ok()) << c.json;
        EXPECT_NE(atlas.error().find("Atlas/T"), std::string::npos) << atlas.error();
        EXPECT_NE(atlas.error().find(c.mentions), std::string::npos) << c.json << " -> " << atlas.error();
    }
}

TEST_F(AtlasFixture, MissingFilesAndUnusablePathsAreErrors) {
    EXPECT_FALSE(LoadSpriteAtlas(dir.path(), "Atlas/T").ok());  // no table
    Table(R"({})");
    // An empty object is a valid table, so the failure just before came from the missing table and
    // not from the image.
    EXPECT_TRUE(LoadSpriteAtlas(dir.path(), "Atlas/T").ok());
    // Besides a name with no files, these paths climb above the root, start at the file system
    // root or are empty. Each must give an error with a text.
    for (const char* path : {"Atlas/None", "../Atlas/T", "/Atlas/T", "Atlas/../../T", ""}) {
        auto atlas = LoadSpriteAtlas(dir.path(), path);
        EXPECT_FALSE(atlas.ok()) << path;
        EXPECT_FALSE(atlas.error().empty());
    }
    std::ofstream(dir.path() / "Atlas/Broken.png") << "not an image";
    Table("{}", "Atlas/Broken.json");
    // The table is valid here, so the unreadable image alone causes the error.
    EXPECT_FALSE(LoadSpriteAtlas(dir.path(), "Atlas/Broken").ok());
}

TEST_F(AtlasFixture, SingleSpriteTakesTheWholeImageAndAnOptionalBorderAndPadding) {
    ASSERT_TRUE(engine::Png::Write((dir.path() / "Sprites/B.png").string(), 30, 20,
                                   std::vector<std::uint8_t>(30 * 20 * 4, 1))
                    .ok());
    // With no table beside the image, the sprite covers all of it and takes its name from the last
    // part of the path.
    auto plain = LoadSprite(dir.path(), "Sprites/B");
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_EQ(plain.value()->name(), "B");
    EXPECT_EQ(plain.value()->rect(), (engine::RectI{0, 0, 30, 20}));
    EXPECT_TRUE(plain.value()->border().empty());

    EXPECT_TRUE(plain.value()->padding().empty());

    Table(R"({"border": {"left": 10, "bottom": 5, "right": 10, "top": 5},
              "padding": {"left": 2, "bottom": 1, "right": 0, "top": 3}})",
          "Sprites/B.json");
    auto sliced = LoadSprite(dir.path(), "Sprites/B");
    ASSERT_TRUE(sliced.ok()) << sliced.error();
    // Borders of 10 and 10 fit into the width of 30, and 5 and 5 fit into the height of 20.
    EXPECT_EQ(sliced.value()->border(), (engine::SpriteBorder{10, 5, 10, 5}));
    EXPECT_EQ(sliced.value()->padding(), (engine::SpriteBorder{2, 1, 0, 3}));

    // Now 20 and 20 make 40, more than the width of 30, so the load fails. A table that exists
    // must be valid: the broken JSON below is an error too and does not count as no table.
    Table(R"({"border": {"left": 20, "bottom": 5, "right": 20, "top": 5}})", "Sprites/B.json");
    EXPECT_FALSE(LoadSprite(dir.path(), "Sprites/B").ok());
    Table(R"({"border": )", "Sprites/B.json");
    EXPECT_FALSE(LoadSprite(dir.path(), "Sprites/B").ok());
}

TEST_F(AtlasFixture, ResourcesLoadAtlasesThroughTheRegisteredLoader) {
    Table(R"({"a": {"x": 0, "y": 0, "w": 8, "h": 8}})");
    // Resources finds the loader by asset type, so the loaders have to be registered before Load
    // is called.
    engine::RegisterRenderLoaders();
    engine::Resources::SetRoot(dir.path());
    // Drops assets cached under an earlier root, which could otherwise answer for the same path.
    engine::Resources::ClearCache();
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>("Atlas/T");
    ASSERT_TRUE(static_cast<bool>(atlas)) << atlas.error();
    EXPECT_NE(atlas->GetSprite("a"), nullptr);
    EXPECT_FALSE(static_cast<bool>(engine::Resources::Load<engine::SpriteAtlas>("Atlas/Missing")));
    // Clears the cache and sets the root to the test assets again, so that later tests in this
    // process do not look in the temporary directory.
    engine::Resources::ClearCache();
    engine::Resources::SetRoot(TEST_ASSETS_DIR);
}

// The game's own atlases: every sprite name the board and the coin animation ask for.
TEST(GameAtlasTest, PipeAtlasHoldsEveryColourAndPiece) {
    auto atlas = LoadSpriteAtlas(TEST_ASSETS_DIR, "Atlas/Pipe");
    ASSERT_TRUE(atlas.ok()) << atlas.error();
    const char* words[] = {"yellow", "red",    "blue",   "cyan",  "pink",
                           "green",  "purple", "orange", "brown", "bpurple"};
    const char* suffixes[] = {"_init", "_bg", "_zhi", "_wan", "_middle"};
    for (const char* w : words) {
        for (const char* s : suffixes) {
            EXPECT_NE(atlas.value()->GetSprite(std::string(w) + s), nullptr) << w << s;
        }
    }
    EXPECT_NE(atlas.value()->GetSprite("kuang"), nullptr);
    // Ten words times five suffixes plus the single kuang make 51, so the atlas holds no other
    // names. Adding a sprite means changing this number.
    EXPECT_EQ(atlas.value()->spriteCount(), 51);
    // A colour outside 1..10 has the empty word: the bare suffix is no sprite.
    EXPECT_EQ(atlas.value()->GetSprite("_zhi"), nullptr);
}

TEST(GameAtlasTest, CoinAtlasHoldsFramesOneToNine) {
    auto atlas = LoadSpriteAtlas(TEST_ASSETS_DIR, "Atlas/AniCoin");
    ASSERT_TRUE(atlas.ok()) << atlas.error();
    // Nine sprites and nine names found below mean that the atlas holds exactly 1 to 9. Frames
    // count from one, so 0 is no frame.
    EXPECT_EQ(atlas.value()->spriteCount(), 9);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_NE(atlas.value()->GetSprite(std::to_string(i)), nullptr) << i;
    }
    EXPECT_EQ(atlas.value()->GetSprite("0"), nullptr);
    EXPECT_EQ(atlas.value()->GetSprite("10"), nullptr);
}

}  // namespace
