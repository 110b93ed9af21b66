#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/render/Font.h"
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
