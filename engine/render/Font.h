#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A TrueType font at one pixel size, with fallback fonts that draw the code points it lacks
// (the game's texts include Chinese, Japanese, Korean and Thai). Each code point is taken from the
// first font that has it, the main font first; a code point none has is drawn and measured by the
// main font. A fallback file is opened the first time a code point lacks in the fonts before it;
// one that cannot be opened is then skipped, with one warning, and costs only its glyphs. Kerning is off, so a text's width is exactly the sum of its glyph advances; combining
// marks (Vietnamese tones, Thai vowels and tones) advance by nothing and draw over the letter
// before them, reaching left of their own pen position.
// Use on the game thread only.
class Font {
public:
    struct GlyphMetrics {
        int minX = 0;
        int maxX = 0;
        int minY = 0;  // from the baseline, y up
        int maxY = 0;
        int advance = 0;
    };

    // A rendered line: white glyphs (alpha coverage), drawn at a line's top-left corner moved
    // down by offsetY (negative when a fallback glyph reaches above the main font's line box) and
    // right by offsetX (negative when the first glyph reaches left of the pen, as a lone
    // combining mark does).
    struct RenderedText {
        std::shared_ptr<Texture> texture;  // null for a text that shows nothing
        int offsetY = 0;
        int offsetX = 0;
        int width = 0;  // the text's advance width
    };

    // `file` may be a .ttf/.otf or the first face of a .ttc collection.
    static Result<std::shared_ptr<Font>> Load(const std::string& file, int pixelSize,
                                              const std::vector<std::string>& fallbackFiles = {});
    // The game's default face (DejaVu Sans, bold on request) with the fallbacks found at build
    // time; cached per size. Null only when the default font cannot be opened (logged).
    static std::shared_ptr<const Font> Default(int pixelSize, bool bold = false);
    static std::string DefaultFontFile(bool bold);
    // The fallback font files in the order they are asked: CJK, then Thai (bold on request);
    // a face the build did not find is left out.
    static std::vector<std::string> FallbackFontFiles(bool bold = false);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int size() const { return size_; }
    // Recommended distance between baselines.
    int lineHeight() const;
    int ascent() const;
    int descent() const;  // negative: below the baseline
    std::uint64_t id() const { return id_; }

    // True when the main font or a fallback has a glyph for the code point.
    bool HasGlyph(char32_t codePoint) const;
    int GetAdvance(char32_t codePoint) const;
    GlyphMetrics GetGlyphMetrics(char32_t codePoint) const;
    // Width of one line of UTF-8 text: the sum of its code points' advances.
    int MeasureText(std::string_view utf8) const;
    // One line of UTF-8 text in white.
    RenderedText RenderWhite(std::string_view utf8) const;
    // One line in a colour (alpha multiplies the coverage).
    RenderedText Render(std::string_view utf8, Color color) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl, int size);

    std::unique_ptr<Impl> impl_;
    int size_;
    std::uint64_t id_;
};

}  // namespace engine
