#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Utf8.h"
#include "engine/render/Font.h"
#include "engine/ui/FontAtlas.h"

namespace {

using engine::Font;
using engine::FontAtlas;

struct Placed {
    char32_t codePoint;
    FontAtlas::Glyph glyph;
};

// Glyphs placed one after another, through every growth the atlas needs: each lies inside the
// texture and clear of every other, holds exactly the image the font renders for it, and the
// texture stays within twice the room the glyphs take (with the one-pixel gaps between them). The
// home screen's title (150 px) once grew its atlas to 1024 x 1024 for eight letters, 4 MiB when
// 1 MiB holds them: a glyph that did not fit gave up the shelf it had just started.
TEST(FontAtlasTest, GlyphsKeepTheirImagesAndTheTextureStaysNearTheirSize) {
    struct Case {
        int size;
        const char* text;
    };
    const Case cases[] = {
        {150, "TalowmerT"},  // the title: tall glyphs, a few to a shelf; a letter again takes no room
        {104, "play"},
        {24, "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"},
        {56, "continue the level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " px: " + c.text);
        const auto font = Font::Default(c.size);
        ASSERT_NE(font, nullptr);
        FontAtlas atlas(font);
        std::vector<Placed> placed;
        std::int64_t needed = 0;
        std::set<char32_t> seen;
        for (char32_t cp : engine::Utf8::Decode(c.text)) {
            const FontAtlas::Glyph& g = atlas.GetGlyph(cp);
            if (seen.insert(cp).second && g.w > 0) {
                placed.push_back({cp, g});
                needed += static_cast<std::int64_t>(g.w + 1) * (g.h + 1);
            }
        }
        ASSERT_FALSE(placed.empty());
        EXPECT_LE(static_cast<std::int64_t>(atlas.width()) * atlas.height(), 2 * needed + 256 * 256)
            << atlas.width() << " x " << atlas.height();

        const std::vector<std::uint8_t>& pixels = atlas.texture()->pixels();
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const FontAtlas::Glyph& g = placed[i].glyph;
            ASSERT_GE(g.x, 0);
            ASSERT_GE(g.y, 0);
            ASSERT_LE(g.x + g.w, atlas.width());
            ASSERT_LE(g.y + g.h, atlas.height());
            for (std::size_t j = 0; j < i; ++j) {
                const FontAtlas::Glyph& o = placed[j].glyph;
                const bool apart = g.x + g.w <= o.x || o.x + o.w <= g.x || g.y + g.h <= o.y || o.y + o.h <= g.y;
                EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
            }
            std::string utf8;
            engine::Utf8::Append(utf8, placed[i].codePoint);
            const Font::RenderedText image = font->RenderWhite(utf8);
            ASSERT_TRUE(image.texture);
            ASSERT_EQ(image.texture->width(), g.w);
            ASSERT_EQ(image.texture->height(), g.h);
            EXPECT_EQ(image.offsetY, g.offsetY);
            EXPECT_EQ(image.offsetX, g.offsetX);
            std::size_t wrong = 0;
            const std::vector<std::uint8_t>& want = image.texture->pixels();
            for (int y = 0; y < g.h; ++y) {
                for (int x = 0; x < g.w * 4; ++x) {
                    const std::size_t at = (static_cast<std::size_t>(g.y + y) * atlas.width() + g.x) * 4 + x;
                    wrong += pixels[at] != want[static_cast<std::size_t>(y) * g.w * 4 + x] ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0u) << "glyph " << i;
        }
    }
}

}  // namespace
