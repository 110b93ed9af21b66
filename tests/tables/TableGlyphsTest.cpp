#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/base/Utf8.h"
#include "engine/render/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextGenerator.h"
#include "tables/LanguageTable.h"

namespace {

// The default font chain draws every text of the table, in every language.
TEST(TableGlyphsTest, TheDefaultFontsHaveAGlyphForEveryCodePointOfTheTable) {
    const auto font = engine::Font::Default(24);
    ASSERT_NE(font, nullptr);
    std::set<char32_t> codePoints;
    for (const auto& [id, row] : LanguageTable::list()) {
        for (const std::string* cell : {&row.CN, &row.TW, &row.EN, &row.VN, &row.RU, &row.ES, &row.KR, &row.DE,
                                        &row.TH, &row.JP, &row.PT, &row.FR, &row.ID}) {
            for (char32_t cp : engine::Utf8::Decode(*cell)) codePoints.insert(cp);
        }
    }
    codePoints.erase(U'\n');
    std::string missing;
    for (char32_t cp : codePoints) {
        if (!font->HasGlyph(cp)) missing += " U+" + std::to_string(static_cast<unsigned>(cp));
    }
    EXPECT_TRUE(missing.empty()) << "no glyph for" << missing;
    EXPECT_GT(codePoints.size(), 2000u);  // Latin, Cyrillic, Vietnamese, Thai, kana, Hangul, Han
}

// The quad of each code point (one per code point here: no text leaves the basic plane).
struct Quad {
    float left, right, bottom, top;
};
std::vector<Quad> Quads(const std::string& text) {
    engine::TextGenerationSettings settings;
    settings.font = engine::Font::Default(48);
    settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    engine::TextGenerator generator;
    EXPECT_TRUE(generator.Populate(text, settings, false));
    std::vector<Quad> quads;
    const auto& v = generator.verts();
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        quads.push_back({v[i].position.x, v[i + 2].position.x, v[i].position.y, v[i + 1].position.y});
    }
    return quads;
}

// A combining mark draws over the letter before it, not after it: its ink lies inside the
// letter's box horizontally and above the letter's bottom.
TEST(TableGlyphsTest, CombiningMarksSitOverTheirBaseLetter) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t base;
        std::size_t mark;
    };
    const Case cases[] = {
        {"the Vietnamese acute of row 1 over its a-circumflex", LanguageTable::Row(1).VN, 1, 2},
        {"a Thai vowel over its consonant", "\u0E17\u0E35\u0E48", 0, 1},
        {"a Thai tone mark over its consonant", "\u0E17\u0E35\u0E48", 0, 2},
        {"a Thai vowel below its consonant", "\u0E04\u0E38", 0, 1},
    };
    ASSERT_EQ(LanguageTable::Row(1).VN, "C\u00E2\u0301p");
    for (const Case& c : cases) {
        const std::vector<Quad> quads = Quads(c.text);
        ASSERT_GT(quads.size(), c.mark) << c.name;
        const Quad& base = quads[c.base];
        const Quad& mark = quads[c.mark];
        ASSERT_LT(mark.left, mark.right) << c.name << ": the mark draws nothing";
        const float middle = (mark.left + mark.right) / 2;
        EXPECT_GT(middle, base.left) << c.name;
        EXPECT_LT(middle, base.right) << c.name;
        EXPECT_LT(mark.right, base.right + (base.right - base.left) / 2) << c.name;
    }
    engine::FontAtlas::ClearAll();
}

TEST(TableGlyphsTest, ALoneMarkReachesLeftOfItsPen) {
    const auto font = engine::Font::Default(48);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetAdvance(U'\u0301'), 0);
    const engine::Font::RenderedText alone = font->RenderWhite("\u0301");
    ASSERT_NE(alone.texture, nullptr);
    EXPECT_LT(alone.offsetX, 0);
    EXPECT_EQ(font->RenderWhite("Level").offsetX, 0);
}

}  // namespace
