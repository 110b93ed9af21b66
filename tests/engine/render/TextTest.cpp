/*
 * Checks that fonts load, measure and render correctly, and that text reaches the render target
 * where it was asked for. Fonts come from font files found on the machine, so expected values are
 * relations, such as a width equal to the sum of advances or one font's pixels equal to another's,
 * rather than stored images. The fallback tests skip themselves when the faces they need are
 * absent. The drawing test reads the offscreen target back and scans its channels.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/render/Font.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Color;
using engine::Font;

// Brightest red channel inside a rectangle of the target.
int MaxRed(const engine::Texture& t, int x0, int y0, int x1, int y1) {
    // The right and bottom edges are exclusive, and an empty rectangle also gives 0, so a check
    // that expects 0 only means something when the rectangle covers pixels.
    int best = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            best = std::max(best, static_cast<int>(t.GetPixel(x, y).r));
        }
    }
    return best;
}

TEST(FontTest, DefaultFontLoadsAtTheAskedSize) {
    auto f = Font::Default(24);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->size(), 24);
    EXPECT_GT(f->lineHeight(), 20);
    EXPECT_GT(f->ascent(), 0);
    EXPECT_LT(f->descent(), 0);
    // Equality here compares pointers: the same size must give the very same font, while a
    // different second argument must give another object.
    EXPECT_EQ(Font::Default(24), f);  // cached
    EXPECT_NE(Font::Default(24, true), f);
}

TEST(FontTest, MeasuredWidthIsTheSumOfAdvances) {
    auto f = Font::Default(20);
    ASSERT_NE(f, nullptr);
    // The string "Level 12" has mixed neighbours, so any adjustment between pairs of glyphs would
    // break the equality. The empty string leaves the sum at 0, which pins its measured width to
    // 0.
    for (std::string text : {"W", "Level 12", "iii", ""}) {
        int sum = 0;
        for (char32_t cp : engine::Utf8::Decode(text)) {
            sum += f->GetAdvance(cp);
        }
        EXPECT_EQ(f->MeasureText(text), sum) << text;
    }
    EXPECT_GT(f->GetAdvance(U'W'), f->GetAdvance(U'i'));
}

TEST(FontTest, MissingFontFileIsAnError) {
    auto f = Font::Load("/nonexistent/font.ttf", 12);
    ASSERT_FALSE(f.ok());
    EXPECT_NE(f.error().find("/nonexistent/font.ttf"), std::string::npos);
    // The file is a usable one here, so the failure must come from the size of 0.
    EXPECT_FALSE(Font::Load(Font::DefaultFontFile(false), 0).ok());
}

TEST(FontTest, ChineseTextComesFromTheFallbackFont) {
    if (Font::FallbackFontFiles().empty()) {
        GTEST_SKIP() << "no CJK fallback font installed";
    }
    auto main = Font::Load(Font::DefaultFontFile(false), 24);
    ASSERT_TRUE(main.ok());
    // Loaded without fallbacks, the main face lacks this glyph, which proves that the glyphs found
    // below come from another face.
    EXPECT_FALSE(main.value()->HasGlyph(U'网'));
    auto f = Font::Default(24);
    ASSERT_NE(f, nullptr);
    for (char32_t cp : engine::Utf8::Decode("您的网络不稳定")) {
        EXPECT_TRUE(f->HasGlyph(cp));
        EXPECT_GT(f->GetAdvance(cp), 10);
    }
    auto rendered = f->RenderWhite("网络 ok");
    ASSERT_NE(rendered.texture, nullptr);
    EXPECT_EQ(rendered.width, f->MeasureText("网络 ok"));
    // The first glyph (from the fallback) is drawn: some covered pixel in its cell.
    int covered = 0;
    // The scan treats the first glyph's cell as starting at the texture's left edge and being one
    // advance wide, so it must stay the first character of the rendered text.
    for (int y = 0; y < rendered.texture->height(); ++y) {
        for (int x = 0; x < f->GetAdvance(U'网'); ++x) {
            covered += rendered.texture->GetPixel(x, y).a > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 20);
}

// A fallback face opens with the first code point the faces before it lack: a text of the main
// face alone opens none, and a glyph from a face opened late is drawn as from one opened first. A
// fallback file that is missing costs its glyphs only: one warning, when it is first needed, and
// the faces after it still draw theirs.
TEST(FontTest, FallbackFacesOpenWhenFirstNeededAndAMissingOneCostsOnlyItsGlyphs) {
    const std::vector<std::string> fallbacks = Font::FallbackFontFiles();
    if (fallbacks.size() < 2) {
        GTEST_SKIP() << "the CJK and Thai fallback fonts are not both installed";
    }
    std::vector<std::string> warnings;
    // The hook writes into the local vector, so it must be removed before the test ends. Each
    // check of the warnings follows a DeliverPending call, so that queued messages have reached
    // the hook.
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Warning) {
            warnings.push_back(text);
        }
    });
    // The missing path goes in front, so a search that goes past the main face meets it before it
    // reaches a fallback that works.
    std::vector<std::string> withMissing = {"/nonexistent/fallback.ttf"};
    withMissing.insert(withMissing.end(), fallbacks.begin(), fallbacks.end());
    auto late = Font::Load(Font::DefaultFontFile(false), 24, withMissing);
    auto first = Font::Load(Font::DefaultFontFile(false), 24, fallbacks);
    ASSERT_TRUE(late.ok()) << late.error();
    ASSERT_TRUE(first.ok()) << first.error();
    engine::Log::DeliverPending();
    EXPECT_TRUE(warnings.empty()) << "no fallback is opened before a glyph needs it";

    // Fallback glyphs first on one font, after a text of the main face on the other.
    const char* const texts[] = {"网络 ok", "สวัสดี", "Level 12"};
    EXPECT_TRUE(late.value()->HasGlyph(U'L'));
    EXPECT_NE(late.value()->RenderWhite("Level 12").texture, nullptr);
    engine::Log::DeliverPending();
    EXPECT_TRUE(warnings.empty()) << "a text of the main face needs no fallback";
    for (const char* text : texts) {
        const Font::RenderedText want = first.value()->RenderWhite(text);
        const Font::RenderedText got = late.value()->RenderWhite(text);
        ASSERT_NE(want.texture, nullptr) << text;
        ASSERT_NE(got.texture, nullptr) << text;
        EXPECT_EQ(got.width, want.width) << text;
        EXPECT_EQ(got.offsetY, want.offsetY) << text;
        EXPECT_EQ(got.offsetX, want.offsetX) << text;
        EXPECT_EQ(got.texture->width(), want.texture->width()) << text;
        // Width and offsets are compared separately because equal pixels would not reveal a glyph
        // image placed differently.
        EXPECT_EQ(got.texture->pixels(), want.texture->pixels()) << text;
    }
    for (char32_t cp : engine::Utf8::Decode("网สz")) {
        EXPECT_TRUE(late.value()->HasGlyph(cp));
    }
    EXPECT_FALSE(late.value()->HasGlyph(U'\U0010FFFD'));  // in none: every face asked, none opened again
    engine::Log::DeliverPending();
    // Several characters had to look past the missing file, yet one warning is allowed, so the
    // failed open must be remembered and not tried again.
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("/nonexistent/fallback.ttf"), std::string::npos) << warnings[0];
    engine::Log::RemoveHook(hook);
}

TEST(TextDrawTest, TextAppearsWhereItIsDrawnInItsColour) {
    auto r = rendertest::Offscreen(200, 60);
    ASSERT_NE(r, nullptr);
    auto f = Font::Default(24);
    ASSERT_NE(f, nullptr);
    r->BeginFrame(Color::black());
    r->DrawText(*f, "HELLO", {20, 10}, Color(1, 0, 0));
    // Drawn over the red text at the same spot, so a renderer that ignored alpha would leave green
    // pixels or cover the red ones.
    r->DrawText(*f, "faded", {20, 10}, Color(0, 1, 0, 0.0f));
    auto px = r->ReadPixels();
    ASSERT_TRUE(px.ok());
    const int w = f->MeasureText("HELLO");
    EXPECT_GT(MaxRed(*px.value(), 20, 10, 20 + w, 10 + f->lineHeight()), 200);
    // The two pixels between 18 and 20, and likewise past the right end, leave room for glyph
    // edges that reach slightly outside the measured width.
    EXPECT_EQ(MaxRed(*px.value(), 0, 0, 18, 60), 0);
    EXPECT_EQ(MaxRed(*px.value(), 22 + w, 0, 200, 60), 0);
    // Nothing green from the fully transparent text.
    int green = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            green = std::max(green, static_cast<int>(px.value()->GetPixel(x, y).g));
        }
    }
    EXPECT_EQ(green, 0);
}

TEST(TextDrawTest, RenderInAColourKeepsCoverageAsAlpha) {
    auto f = Font::Default(16);
    ASSERT_NE(f, nullptr);
    auto t = f->Render("I", Color(0, 0, 1, 0.5f));
    ASSERT_NE(t.texture, nullptr);
    int maxA = 0;
    for (int y = 0; y < t.texture->height(); ++y) {
        for (int x = 0; x < t.texture->width(); ++x) {
            auto p = t.texture->GetPixel(x, y);
            // Covered pixels must hold the full colour whatever their alpha: blue stays 255 even
            // at half opacity, so the colour is not premultiplied. Pixels with zero alpha are not
            // checked.
            if (p.a > 0) {
                EXPECT_EQ(p.b, 255);
                EXPECT_EQ(p.r, 0);
            }
            maxA = std::max(maxA, static_cast<int>(p.a));
        }
    }
    // Full coverage times 0.5 is 127.5 of 255, hence 128 with a little room for rounding.
    EXPECT_NEAR(maxA, 128, 2);
    EXPECT_EQ(f->RenderWhite("").texture, nullptr);
}

}  // namespace
