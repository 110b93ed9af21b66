#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/base/Utf8.h"
#include "engine/render/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextGenerator.h"

namespace engine::test {
namespace {

class TextLayoutTest : public UiTest {
protected:
    TextGenerationSettings Settings(Vector2 extents, TextAnchor a = TextAnchor::UpperLeft) {
        TextGenerationSettings s;
        s.font = Font::Default(40);
        s.alignment = a;
        s.generationExtents = extents;
        s.pivot = {0.5f, 0.5f};
        return s;
    }
    float Advance(const std::string& text) {
        return static_cast<float>(Font::Default(40)->MeasureText(text));
    }
};

// Letters with marks enter the atlas while the quads are made; when one of them grows the atlas,
// every quad still maps its own size of pixels of the final texture (quads made before the growth
// were once normalised to the smaller texture, drawing parts of other glyphs squeezed).
TEST_F(TextLayoutTest, QuadsMatchTheFinalAtlasWhenAClusterGrowsIt) {
    FontAtlas::ClearAll();
    TextGenerationSettings s = Settings({4000, 1000});
    s.font = Font::Default(150);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    // Thai letters each with an upper vowel and a tone: 64 clusters, none in the atlas yet, taking
    // far more room than the 16 code points alone.
    std::u32string clusters;
    for (char32_t letter : {U'\u0e01', U'\u0e02', U'\u0e04', U'\u0e07'}) {
        for (char32_t vowel : {U'\u0e34', U'\u0e35', U'\u0e36', U'\u0e37'}) {
            for (char32_t tone : {U'\u0e48', U'\u0e49', U'\u0e4a', U'\u0e4b'}) {
                clusters += {letter, vowel, tone};
            }
        }
    }
    const std::string text = Utf8::Encode(clusters);
    FontAtlas& atlas = FontAtlas::For(s.font);
    for (char32_t cp : Utf8::Decode(text)) {
        atlas.GetGlyph(cp);  // the code points alone are in: only the clusters are new
    }
    TextGenerator gen;
    const std::uint64_t before = atlas.version();
    ASSERT_TRUE(gen.Populate(text, s, true));
    ASSERT_GT(atlas.version(), before) << "the clusters should have grown the atlas";
    ASSERT_TRUE(gen.texture());
    const float texW = static_cast<float>(gen.texture()->width());
    const float texH = static_cast<float>(gen.texture()->height());
    const auto& v = gen.verts();
    int textured = 0;
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        const float quadW = v[i + 2].position.x - v[i].position.x;
        const float quadH = v[i + 1].position.y - v[i].position.y;
        if (quadW <= 0) {
            continue;
        }
        ++textured;
        EXPECT_NEAR((v[i + 2].uv0.x - v[i].uv0.x) * texW, quadW, 0.01f) << "quad " << i / 4;
        EXPECT_NEAR((v[i + 1].uv0.y - v[i].uv0.y) * texH, quadH, 0.01f) << "quad " << i / 4;
    }
    EXPECT_EQ(textured, 64);
    FontAtlas::ClearAll();
}

TEST_F(TextLayoutTest, WrapsAtWordsThenCharactersAndBreaksAtLineFeeds) {
    ASSERT_NE(Font::Default(40), nullptr);
    struct Case {
        const char* text;
        float width;  // 0: no wrapping
        std::vector<int> lineStarts;
    };
    float word = Advance("word ");
    const std::vector<Case> cases = {
        {"word word word", 0, {0}},
        {"word word word", word * 2 + 1, {0, 10}},  // the third word goes down
        {"one\ntwo", 0, {0, 4}},
        {"abcdefghij", Advance("abcde") + 1, {0, 5}},  // one long word breaks between letters
        {"\u4f60\u597d\u4e16\u754c",
         static_cast<float>(Font::Default(40)->MeasureText("\u4f60\u597d")) + 1,
         {0, 2}},
    };
    for (const Case& c : cases) {
        TextGenerator gen;
        TextGenerationSettings s = Settings({c.width, 1000});
        if (c.width == 0) {
            s.horizontalOverflow = HorizontalWrapMode::Overflow;
            s.generationExtents.x = 1000;
        }
        ASSERT_TRUE(gen.Populate(c.text, s));
        std::vector<int> starts;
        for (const auto& l : gen.lines()) {
            starts.push_back(l.startCharIdx);
        }
        EXPECT_EQ(starts, c.lineStarts) << c.text;
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle) {
    // A 400 x 200 rectangle around the origin; the line "ab" has width w.
    float w = Advance("ab");
    struct Case {
        TextAnchor anchor;
        float left;  // x of the first glyph's pen
    };
    for (const Case& c : std::vector<Case>{{TextAnchor::UpperLeft, -200.0f},
                                           {TextAnchor::MiddleCenter, std::round(-w * 0.5f)},
                                           {TextAnchor::LowerRight, std::round(200.0f - w)}}) {
        TextGenerator gen;
        ASSERT_TRUE(gen.Populate("ab", Settings({400, 200}, c.anchor)));
        ASSERT_EQ(gen.vertexCount(), 8);
        EXPECT_NEAR(gen.verts()[0].position.x, c.left, 1.0f) << static_cast<int>(c.anchor);
    }
    TextGenerator top;
    ASSERT_TRUE(top.Populate("ab", Settings({400, 200}, TextAnchor::UpperLeft)));
    EXPECT_NEAR(top.lines()[0].topY, 100.0f, 1e-3f);
    TextGenerator bottom;
    ASSERT_TRUE(bottom.Populate("ab", Settings({400, 200}, TextAnchor::LowerLeft)));
    EXPECT_NEAR(bottom.lines()[0].topY - bottom.lines()[0].height, -100.0f, 1.0f);
}

TEST_F(TextLayoutTest, LineSpacingAndTruncation) {
    int lh = Font::Default(40)->lineHeight();
    TextGenerationSettings s = Settings({400, static_cast<float>(lh) * 2.5f});
    s.lineSpacing = 1.0f;
    TextGenerator gen;
    ASSERT_TRUE(gen.Populate("a\nb\nc", s));
    EXPECT_EQ(gen.lines().size(), 2u);  // the third line does not fit
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.lineSpacing = 2.0f;
    ASSERT_TRUE(gen.Populate("a\nb\nc", s));
    ASSERT_EQ(gen.lines().size(), 3u);
    EXPECT_NEAR(gen.lines()[0].topY - gen.lines()[1].topY, 2.0f * lh, 1e-3f);
    // Without visibleOnly every text unit has a quad, and each line feed one more.
    ASSERT_TRUE(gen.Populate("a b\nc", s, false));
    EXPECT_EQ(gen.vertexCount(), (5 + 1) * 4);
}

}  // namespace
}  // namespace engine::test
