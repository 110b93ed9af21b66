// The text measurements of Tool on real UI texts with the game's font: widths and cuts add the
// font's advances per UTF-16 unit, positions come from the text's own layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistry.h"
#include "shell/Tool.h"

namespace {

using engine::Vector3;

class ToolTextTest : public ::testing::Test {
protected:
    ToolTextTest() {
        engine::RegisterUiComponents();
        // Half the reference resolution: the canvas scale factor is 0.5.
        engine::Application::SetScreenSize(540, 960);
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        canvas = root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::CanvasScaler>()->Apply();
        font = engine::Font::Default(kSize);
    }

    engine::Text* MakeText(const std::string& content, Vector3 position = {}) {
        engine::GameObject* go = engine::GameObject::Create("Label", canvas->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({1000, 400});
        go->transform()->SetLocalPosition(position);
        auto* text = go->AddComponent<engine::Text>();
        text->SetFontSize(kSize);
        text->SetText(content);
        return text;
    }
    // Advances of the font, one per UTF-16 unit given.
    int Width(std::u16string_view units) const {
        int sum = 0;
        for (char16_t u : units) {
            sum += font->GetAdvance(u);
        }
        return sum;
    }

    static constexpr int kSize = 40;
    engine::FrameLoop loop;
    engine::Canvas* canvas = nullptr;
    std::shared_ptr<const engine::Font> font;
};

TEST_F(ToolTextTest, WidthsAddTheAdvancesOfEveryUnitInTheNormalStyle) {
    ASSERT_NE(font, nullptr);
    engine::Text* hello = MakeText("Hello");
    EXPECT_EQ(Tool::GetTextLeng(*hello, ""), Width(u"Hello"));
    EXPECT_EQ(Tool::GetTextLeng(*hello, "WW"), Width(u"WW"));
    EXPECT_EQ(Tool::GetTextLeng(*hello, "\u73A9\u5BB6"), Width(u"\u73A9\u5BB6"));
    // A character above U+FFFF is two units, each measured on its own.
    EXPECT_EQ(Tool::GetTextLeng(*hello, "a\U0001F600b"), Width(u"a\xD83D\xDE00" u"b"));

    // A bold text is measured with the normal face's advances.
    hello->SetFontStyle(engine::Text::FontStyle::Bold);
    EXPECT_EQ(Tool::GetTextLeng(*hello, ""), Width(u"Hello"));
    EXPECT_NE(engine::Font::Default(kSize, true)->MeasureText("Hello"), Width(u"Hello"));
}

TEST_F(ToolTextTest, CutsKeepTheLongestBeginningThatFits) {
    engine::Text* hello = MakeText("Hello");
    const int hel = Width(u"Hel");
    EXPECT_EQ(Tool::StripLength(*hello, hel), "Hel");
    EXPECT_EQ(Tool::StripLength(*hello, Width(u"Hell") - 1), "Hel");
    EXPECT_EQ(Tool::StripLength(*hello, 0), "");
    EXPECT_EQ(Tool::StripLength(*hello, 100000), "Hello");

    EXPECT_EQ(Tool::StringEllipsis(*hello, Width(u"Hello"), ".."), "Hello");
    EXPECT_EQ(Tool::StringEllipsis(*hello, Width(u"He..") , ".."), "He..");
    EXPECT_EQ(Tool::StringEllipsis(*hello, Width(u"Hello") - 1, ""), "");  // an empty suffix measures as the content

    // Units, not code points: the pair fits only whole, and a cut between its halves drops the
    // lone first half.
    engine::Text* emoji = MakeText("a\U0001F600b");
    EXPECT_EQ(Tool::StripLength(*emoji, Width(u"a\xD83D\xDE00")), "a\U0001F600");
    if (font->GetAdvance(0xDE00) > 0) {
        EXPECT_EQ(Tool::StripLength(*emoji, Width(u"a\xD83D")), "a");
    }
}

TEST_F(ToolTextTest, PositionsAreGlyphCentresOfTheTextsLayoutOverTheCanvasScale) {
    ASSERT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    engine::Text* abc = MakeText("abc", {30, 40, 0});
    const Vector3 origin = abc->transform()->position() / 0.5f;
    const Vector3 a = Tool::GetPosAtText(*canvas, *abc, 1);
    const Vector3 b = Tool::GetPosAtText(*canvas, *abc, 2);
    const Vector3 c = Tool::GetPosAtText(*canvas, *abc, 3);
    EXPECT_LT(a.x, b.x);
    EXPECT_LT(b.x, c.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    // Twice the world offset of a glyph from the text's origin (scale factor 0.5).
    EXPECT_NEAR((b.x - a.x) * 0.5f, (font->GetAdvance('a') + font->GetAdvance('b')) / 2.0f, 1.0f);
    EXPECT_EQ(Tool::GetPosAtText(*canvas, *abc, 0), origin);
    EXPECT_EQ(Tool::GetPosAtText(*canvas, *abc, 4), origin);  // past the content
    const Vector3 bc = Tool::GetPosAtText(*canvas, *abc, "bc");
    EXPECT_FLOAT_EQ(bc.x, (b.x + c.x) / 2);
    EXPECT_EQ(Tool::GetPosAtText(*canvas, *abc, "x"), origin);

    // After a line feed the next character starts the second line, below the first.
    engine::Text* twoLines = MakeText("ab\nc", {30, 40, 0});
    const Vector3 first = Tool::GetPosAtText(*canvas, *twoLines, 1);
    const Vector3 second = Tool::GetPosAtText(*canvas, *twoLines, 4);
    EXPECT_NEAR(second.x, first.x, 1.0f / 0.5f * font->GetAdvance('a'));
    EXPECT_LT(second.y, first.y);

    // Indices count units: after a pair, "b" is unit 3.
    engine::Text* emoji = MakeText("\U0001F600b");
    const Vector3 face = Tool::GetPosAtText(*canvas, *emoji, 1);
    const Vector3 after = Tool::GetPosAtText(*canvas, *emoji, 3);
    EXPECT_GT(after.x, face.x);
    EXPECT_EQ(Tool::GetPosAtText(*canvas, *emoji, "b"), after);
}

}  // namespace
