/*
 * Runs the asset generator in memory and checks its output against the committed files and against
 * what the game needs from the pipe sprites. PipeAtlas builds, decodes and parses the atlas afresh
 * for each test that looks at pixels, so those tests do not depend on the files on disk. They then
 * sample single pixels of named sprites, a name being a colour word plus a piece suffix.
 */
#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "tools/assetgen/Outputs.h"

namespace {

// The pipe atlas as the generator makes it (in memory).
std::shared_ptr<const engine::SpriteAtlas> PipeAtlas() {
    assetgen::Outputs out;
    std::string error;
    // ASSERT macros need a void function, so failures here are only recorded; callers check the
    // returned pointer for null before using it.
    EXPECT_TRUE(assetgen::BuildPipeAtlas(out, error)) << error;
    auto tex = engine::Texture::Decode(out["Atlas/Pipe.png"], "Atlas/Pipe");
    EXPECT_TRUE(tex.ok()) << tex.error();
    auto atlas = engine::SpriteAtlas::Parse("Atlas/Pipe", tex.value(), out["Atlas/Pipe.json"]);
    EXPECT_TRUE(atlas.ok()) << atlas.error();
    return atlas.ok() ? atlas.value() : nullptr;
}

// The committed assets are the generator's output, byte for byte, so a run of the generator
// is reproducible. Regenerate them with: assetgen assets
TEST(AssetgenTest, CommittedAssetsMatchTheGenerator) {
    assetgen::Outputs outputs;
    std::string error;
    ASSERT_TRUE(assetgen::BuildAll(outputs, error)) << error;
    // With no outputs the loop below would compare nothing and pass.
    ASSERT_FALSE(outputs.empty());
    for (const auto& [path, bytes] : outputs) {
        auto committed = engine::Files::ReadAll(std::string(TEST_ASSETS_DIR) + "/" + path);
        ASSERT_TRUE(committed.ok()) << committed.error();
        // Compared inside EXPECT_TRUE so that a mismatch prints the path and not the binary
        // contents. The loop goes on, so one run names every file that differs.
        EXPECT_TRUE(committed.value() == bytes) << path << " differs from the generator's output";
    }
}

// Which edge midpoints of an unrotated piece the pipe reaches; the board's rotation table
// depends on these.
TEST(AssetgenTest, UnrotatedPiecesOpenToTheirSides) {
    auto atlas = PipeAtlas();
    ASSERT_NE(atlas, nullptr);
    struct Case {
        const char* suffix;
        bool left, right, top, bottom;
    } cases[] = {
        {"_zhi", false, false, true, true},
        {"_wan", false, true, false, true},
        {"_middle", true, false, false, false},
    };
    for (const char* word : {"yellow", "brown", "bpurple"}) {
        for (const auto& c : cases) {
            auto s = atlas->GetSprite(std::string(word) + c.suffix);
            ASSERT_NE(s, nullptr);
            const auto& t = *s->texture();
            const auto r = s->rect();
            // Takes coordinates within the sprite and adds the rect's origin, since all pieces
            // share one texture. Row 0 is the top edge and h - 1 the bottom. Alpha must exceed
            // 200, so a faint edge pixel does not count as pipe.
            auto opaque = [&](int x, int y) { return t.GetPixel(r.x + x, r.y + y).a > 200; };
            const int w = r.w, h = r.h;
            EXPECT_EQ(opaque(0, h / 2), c.left) << word << c.suffix;
            EXPECT_EQ(opaque(w - 1, h / 2), c.right) << word << c.suffix;
            EXPECT_EQ(opaque(w / 2, 0), c.top) << word << c.suffix;
            EXPECT_EQ(opaque(w / 2, h - 1), c.bottom) << word << c.suffix;
        }
    }
}

TEST(AssetgenTest, EveryColourLooksDifferent) {
    auto atlas = PipeAtlas();
    ASSERT_NE(atlas, nullptr);
    const char* words[] = {"yellow", "red",    "blue",   "cyan",  "pink",
                           "green",  "purple", "orange", "brown", "bpurple"};
    std::vector<engine::Color32> centre;
    for (const char* w : words) {
        // The sample lies at five eighths of the width and half the height: in a sprite 64 pixels
        // wide, x = 32 + 8 = 40.
        auto s = atlas->GetSprite(std::string(w) + "_zhi");
        ASSERT_NE(s, nullptr);
        // Between the highlight and the rim: the colour the player reads.
        centre.push_back(s->texture()->GetPixel(s->rect().x + s->rect().w / 2 + s->rect().w / 8,
                                                s->rect().y + s->rect().h / 2));
    }
    for (std::size_t i = 0; i < centre.size(); ++i) {
        for (std::size_t j = i + 1; j < centre.size(); ++j) {
            // Sums the differences of the three channels over all 45 pairs. Colours 30 apart in
            // each channel score 90 and pass; 25 apart gives 75 and fails.
            const int d = std::abs(centre[i].r - centre[j].r) + std::abs(centre[i].g - centre[j].g) +
                          std::abs(centre[i].b - centre[j].b);
            EXPECT_GT(d, 80) << words[i] << " and " << words[j] << " are too alike";
        }
    }
}

}  // namespace
