#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

// The glyphs of one font packed into one texture, so a whole text draws as one mesh. Glyphs (and
// clusters of a letter with its marks) are rendered on first use, straight into the texture (the
// atlas keeps no pixels of its own). When the texture is full it doubles its area (wider, then
// taller): the pixel places of glyphs stay, their normalised coordinates change, and version()
// goes up so texts rebuild their meshes.
class FontAtlas {
public:
    struct Glyph {
        int x = 0;  // place in the texture, pixels from the top-left
        int y = 0;
        int w = 0;  // 0 for glyphs that draw nothing (spaces)
        int h = 0;
        int offsetY = 0;  // the glyph image's top below the line top
        int offsetX = 0;  // the glyph image's left edge right of the pen (negative for marks)
        int advance = 0;
    };

    // The atlas of a font, shared by every text using it.
    static FontAtlas& For(const std::shared_ptr<const Font>& font);
    // Forgets every atlas (tests, a new scene).
    static void ClearAll();

    explicit FontAtlas(std::shared_ptr<const Font> font);

    const Glyph& GetGlyph(char32_t codePoint);
    // A letter with its combining marks (GraphemeCluster) as one image, shaped by the font, so
    // each mark sits where the font puts it on that letter; advance: the sum of the code points'.
    // A single code point is its GetGlyph().
    const Glyph& GetCluster(std::u32string_view cluster);
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t version() const { return version_; }
    const Font& font() const { return *font_; }

private:
    bool Place(int w, int h, int& x, int& y);
    void Grow();
    // A new entry for the text: rendered and copied in, or empty when it draws nothing.
    Glyph Add(std::string_view utf8, int advance);

    std::shared_ptr<const Font> font_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    // Looked up by view, so a text's clusters are found without copying them.
    struct ClusterHash {
        using is_transparent = void;
        std::size_t operator()(std::u32string_view cluster) const {
            return std::hash<std::u32string_view>{}(cluster);
        }
    };
    std::unordered_map<std::u32string, Glyph, ClusterHash, std::equal_to<>> clusters_;
    int width_ = 256;
    int height_ = 256;
    int shelfX_ = 1;
    int shelfY_ = 1;
    int shelfH_ = 0;
    std::uint64_t version_ = 1;
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
