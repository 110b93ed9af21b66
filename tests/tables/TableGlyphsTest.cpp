#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Utf8.h"
#include "engine/render/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/GraphemeCluster.h"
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

// The quad of a code point, in the text's local space (y up).
struct Quad {
    float left, right, bottom, top;
};

// A text laid out at 48 pixels on one left-aligned block, lines unwrapped, and drawn as its mesh
// draws it: the alpha of each canvas pixel, read from the font atlas through the quads' texture
// coordinates (quads lie on whole pixels). Canvas y goes up; pixel (x, y) covers [y - 1, y).
struct DrawnText {
    std::vector<engine::TextGenerator::LineInfo> lines;
    std::vector<Quad> quads;  // one per code point, two per line feed (every unit asked for)
    std::vector<std::vector<std::pair<int, int>>> inked;  // of each quad, its pixels of alpha 128 and more
    std::map<std::pair<int, int>, int> alpha;

    int At(int x, int y) const {
        auto it = alpha.find({x, y});
        return it == alpha.end() ? 0 : it->second;
    }
};

std::shared_ptr<const engine::Font> TestFont() { return engine::Font::Default(48); }

DrawnText Draw(const std::u32string& text) {
    engine::TextGenerationSettings settings;
    settings.font = TestFont();
    settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    engine::TextGenerator generator;
    const std::string utf8 = engine::Utf8::Encode(text);
    EXPECT_TRUE(generator.Populate(utf8, settings, false));
    EXPECT_TRUE(generator.Populate(utf8, settings, false));  // every glyph in place: the atlas has stopped growing
    const engine::FontAtlas& atlas = engine::FontAtlas::For(settings.font);
    const std::vector<std::uint8_t>& pixels = atlas.texture()->pixels();
    DrawnText drawn;
    drawn.lines = generator.lines();
    const auto& v = generator.verts();
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        const Quad q{v[i].position.x, v[i + 2].position.x, v[i].position.y, v[i + 1].position.y};
        drawn.quads.push_back(q);
        drawn.inked.emplace_back();
        const int w = static_cast<int>(std::lround(q.right - q.left));
        const int h = static_cast<int>(std::lround(q.top - q.bottom));
        const int ax = static_cast<int>(std::lround(v[i + 1].uv0.x * static_cast<float>(atlas.width())));
        const int ay = static_cast<int>(std::lround((1.0f - v[i + 1].uv0.y) * static_cast<float>(atlas.height())));
        for (int dy = 0; dy < h; ++dy) {
            for (int dx = 0; dx < w; ++dx) {
                const int a = pixels[(static_cast<std::size_t>(ay + dy) * atlas.width() + ax + dx) * 4 + 3];
                const std::pair<int, int> xy{static_cast<int>(q.left) + dx, static_cast<int>(q.top) - dy};
                int& at = drawn.alpha[xy];
                at = std::max(at, a);
                if (a >= 128) drawn.inked.back().push_back(xy);
            }
        }
    }
    return drawn;
}

// Vowels and tones drawn below the letter; every other mark goes above it.
bool IsBelow(char32_t mark) { return (mark >= 0x0E38 && mark <= 0x0E3A) || mark == 0x0323; }

// The ink box of a set of pixels (canvas coordinates, y up).
struct Box {
    int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::min();
    bool empty() const { return left > right; }
    void Add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
    }
};

// Each base letter with combining marks after it, on every line: the marks' ink is what the text
// draws beyond the same text without its zero-width marks (whose letters keep their pens). Above a
// letter the marks must show inside the letter's own line, over its ink; below it, under its ink
// and above the line's bottom. Gives one message per misplaced cluster.
std::vector<std::string> MisplacedMarks(const std::u32string& text) {
    const auto font = TestFont();
    std::u32string bare;
    std::vector<std::size_t> bareQuad(text.size());  // the quad of each code point's letter in the bare text
    std::size_t feeds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool zeroWidthMark = engine::GraphemeCluster::Extends(text[i]) && font->GetAdvance(text[i]) == 0;
        if (!zeroWidthMark) {
            bareQuad[i] = bare.size() + feeds;
            bare.push_back(text[i]);
            feeds += text[i] == U'\n' ? 1 : 0;
        }
    }
    const DrawnText marked = Draw(text);
    const DrawnText plain = Draw(bare);
    std::vector<std::string> misplaced;
    std::size_t line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\n') ++line;
        const std::size_t end = engine::GraphemeCluster::End(text, i);
        if (end == i + 1 || engine::GraphemeCluster::Extends(text[i])) continue;
        bool above = false, below = false;
        for (std::size_t k = i + 1; k < end; ++k) (IsBelow(text[k]) ? below : above) = true;
        // The letter's ink, drawn without its marks.
        Box letter;
        for (const auto& [x, y] : plain.inked[bareQuad[i]]) letter.Add(x, y);
        const engine::TextGenerator::LineInfo& info = marked.lines.at(line);
        const int lineTop = static_cast<int>(info.topY);
        const int lineBottom = static_cast<int>(info.topY - info.height);
        Box over, under;
        for (int x = letter.left; x <= letter.right; ++x) {
            for (int y = lineBottom + 1; y <= lineTop; ++y) {
                if (marked.At(x, y) < 128 || plain.At(x, y) >= 64) continue;
                if (y > letter.top) over.Add(x, y);
                if (y < letter.bottom) under.Add(x, y);
            }
        }
        const std::string where = "line " + std::to_string(line + 1) + ", cluster at " + std::to_string(i) + " (" +
                                  engine::Utf8::Encode(text.substr(i, end - i)) + ")";
        if (above && over.empty()) misplaced.push_back(where + ": no mark over its letter in its line");
        if (below && under.empty()) misplaced.push_back(where + ": no mark under its letter in its line");
    }
    return misplaced;
}

// Marks sit on their letter on every line: Thai vowels and tones (the Levels page's level 1 in
// Thai, as the table holds it, and a bare consonant with and without a tone), Vietnamese tones
// written as separate marks.
TEST(TableGlyphsTest, MarksSitOnTheirLetterOnEveryLine) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"level 1 in Thai: title, tip, pass text",
         LanguageTable::Row(30).TH + "\n• " + LanguageTable::Row(56).TH + "\n✓ " + LanguageTable::Row(57).TH},
        {"a consonant, then with a tone, then with a vowel and a tone", "ก\nก้\nกี้"},
        {"vowels below and above", "คุ\nคู่\nคึ"},
        {"Vietnamese separate tones", LanguageTable::Row(1).VN + "\n" + LanguageTable::Row(2).VN + "\n" +
                                          LanguageTable::Row(1).VN},
    };
    ASSERT_EQ(LanguageTable::Row(57).TH, "เริ่มต้นได้ดีมาก!");
    for (const Case& c : cases) {
        const std::u32string text = engine::Utf8::Decode(c.text);
        ASSERT_EQ(std::count(text.begin(), text.end(), U'\n'), 2) << c.name;
        const std::vector<std::string> misplaced = MisplacedMarks(text);
        EXPECT_TRUE(misplaced.empty()) << c.name << ":\n" << ::testing::PrintToString(misplaced);
    }
    engine::FontAtlas::ClearAll();
}

// A combining mark draws over the letter before it, not after it: its ink lies inside the
// letter's box horizontally.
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
        // The mark's ink: what the text draws beyond the same text without the mark.
        const std::u32string text = engine::Utf8::Decode(c.text);
        std::u32string without = text;
        without.erase(c.mark, 1);
        const DrawnText marked = Draw(text);
        const DrawnText plain = Draw(without);
        const Quad& base = plain.quads.at(c.base);
        Box mark;
        for (const auto& [at, a] : marked.alpha) {
            if (a >= 128 && plain.At(at.first, at.second) < 64) mark.Add(at.first, at.second);
        }
        ASSERT_FALSE(mark.empty()) << c.name << ": the mark draws nothing";
        const float middle = static_cast<float>(mark.left + mark.right + 1) / 2;
        EXPECT_GT(middle, base.left) << c.name;
        EXPECT_LT(middle, base.right) << c.name;
        EXPECT_LT(static_cast<float>(mark.right), base.right + (base.right - base.left) / 2) << c.name;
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
