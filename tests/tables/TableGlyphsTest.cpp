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
#include "tables/AllLevelConfig.h"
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
    std::map<std::pair<int, int>, int> alpha;             // the whole picture, when asked for

    int At(int x, int y) const {
        auto it = alpha.find({x, y});
        return it == alpha.end() ? 0 : it->second;
    }
};

std::shared_ptr<const engine::Font> TestFont() { return engine::Font::Default(48); }

DrawnText Draw(const std::u32string& text, bool wholePicture = false) {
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
                if (wholePicture) {
                    int& at = drawn.alpha[xy];
                    at = std::max(at, a);
                }
                if (a >= 128) drawn.inked.back().push_back(xy);
            }
        }
    }
    return drawn;
}

// The ink box of a set of pixels (canvas coordinates, y up).
struct Box {
    int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::min();
    bool empty() const { return left > right; }
    void Add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
    }
};

// The pixels a set of quads inks (alpha 128 and more).
std::set<std::pair<int, int>> InkOf(const DrawnText& drawn, const std::vector<std::size_t>& quads) {
    std::set<std::pair<int, int>> ink;
    for (std::size_t q : quads) ink.insert(drawn.inked.at(q).begin(), drawn.inked.at(q).end());
    return ink;
}

// Each letter with zero-width marks after it, on every line, drawn from the quads of its own
// code points. Its marks' ink is what it draws beyond the same letter in the text without those
// marks (where every letter keeps its pen). The marks must show, and sit on the letter: going
// up or down from the letter, the cluster's ink leaves no empty band of rows wider than a fifth
// of a line (a stacked Thai tone rests on its vowel, the vowel on its consonant). Gives one
// message per misplaced cluster.
std::vector<std::string> MisplacedMarks(const std::u32string& text) {
    const auto font = TestFont();
    const auto isZeroWidthMark = [&](char32_t c) {
        return engine::GraphemeCluster::Extends(c) && font->GetAdvance(c) == 0;
    };
    std::u32string bare;
    std::vector<std::size_t> quad(text.size()), bareQuad(text.size());  // every unit asked for
    std::size_t quads = 0, bareQuads = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_LE(text[i], 0xFFFFu) << "one quad per code point is assumed";
        quad[i] = quads;
        quads += text[i] == U'\n' ? 2 : 1;
        if (!isZeroWidthMark(text[i])) {
            bareQuad[i] = bareQuads;
            bareQuads += text[i] == U'\n' ? 2 : 1;
            bare.push_back(text[i]);
        }
    }
    const DrawnText drawn = Draw(text);
    const DrawnText plain = Draw(bare);
    const int widestGap = static_cast<int>(drawn.lines.at(0).height) / 5;
    std::vector<std::string> misplaced;
    std::size_t line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\n') ++line;
        const std::size_t end = engine::GraphemeCluster::End(text, i);
        const bool marked = std::any_of(text.begin() + i + 1, text.begin() + end, isZeroWidthMark);
        if (engine::GraphemeCluster::Extends(text[i]) || !marked) continue;
        std::vector<std::size_t> own, ownBare;
        for (std::size_t k = i; k < end; ++k) {
            own.push_back(quad[k]);
            if (!isZeroWidthMark(text[k])) ownBare.push_back(bareQuad[k]);
        }
        const std::set<std::pair<int, int>> ink = InkOf(drawn, own);
        const std::set<std::pair<int, int>> letter = InkOf(plain, ownBare);
        const std::string where = "line " + std::to_string(line + 1) + ", cluster at " + std::to_string(i) + " (" +
                                  engine::Utf8::Encode(text.substr(i, end - i)) + ")";
        if (std::none_of(ink.begin(), ink.end(), [&](const auto& xy) { return letter.count(xy) == 0; })) {
            misplaced.push_back(where + ": its marks draw nothing");
            i = end - 1;
            continue;
        }
        std::set<int> rows;
        for (const auto& xy : ink) rows.insert(xy.second);
        for (auto row = rows.begin(); std::next(row) != rows.end(); ++row) {
            if (*std::next(row) - *row > widestGap) {
                misplaced.push_back(where + ": a mark floats " + std::to_string(*std::next(row) - *row) +
                                    " rows away from the rest of its cluster");
                break;
            }
        }
        i = end - 1;
    }
    return misplaced;
}

// Marks sit on their letter on every line: Thai tones over a bare consonant and over a vowel,
// vowels below and above, Vietnamese tones written as separate marks.
TEST(TableGlyphsTest, MarksSitOnTheirLetterOnEveryLine) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a consonant, then with a tone, then with a vowel and a tone", "ก\nก้\nกี้"},
        {"vowels below and above", "คุ\nคู่\nคึ"},
        {"Vietnamese separate tones", LanguageTable::Row(1).VN + "\n" + LanguageTable::Row(2).VN + "\n" +
                                          LanguageTable::Row(1).VN},
    };
    for (const Case& c : cases) {
        const std::u32string text = engine::Utf8::Decode(c.text);
        ASSERT_EQ(std::count(text.begin(), text.end(), U'\n'), 2) << c.name;
        const std::vector<std::string> misplaced = MisplacedMarks(text);
        EXPECT_TRUE(misplaced.empty()) << c.name << ":\n" << ::testing::PrintToString(misplaced);
    }
    engine::FontAtlas::ClearAll();
}

// Every level's texts as the Levels page shows them (title, tips, pass text, a line each), in Thai
// and in Vietnamese: no mark of any line leaves its letter. (Level 1's pass text, its third line,
// reads "เริ่มต้นได้ดีมาก!": three tones.)
TEST(TableGlyphsTest, EveryLevelTextKeepsItsMarksOnTheirLetters) {
    std::size_t multiLine = 0;
    for (const auto& [level, row] : AllLevelConfig::list()) {
        for (const auto column : {&Class_LanguageTable::TH, &Class_LanguageTable::VN}) {
            std::string text = LanguageTable::Row(row.TitleId).*column;
            for (double id : {row.tipID1, row.tipID2, row.PassId}) {
                if (id != 0) text += (id == row.PassId ? "\n✓ " : "\n• ") + LanguageTable::Row(id).*column;
            }
            multiLine += column == &Class_LanguageTable::TH && text.find('\n') != std::string::npos ? 1 : 0;
            const std::vector<std::string> misplaced = MisplacedMarks(engine::Utf8::Decode(text));
            EXPECT_TRUE(misplaced.empty()) << "level " << level << ":\n" << ::testing::PrintToString(misplaced);
        }
    }
    EXPECT_EQ(multiLine, 102u);  // levels 1-102 have a pass text; 1001-1170 a title alone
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
        const DrawnText marked = Draw(text, true);
        const DrawnText plain = Draw(without, true);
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
