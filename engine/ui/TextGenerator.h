#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Rect.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

// Where a text block sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
    std::shared_ptr<const Font> font;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;     // multiple of the font's line height between baselines
    Vector2 generationExtents{};  // the rectangle's size; 0 on an axis: no limit
    Vector2 pivot{0.5f, 0.5f};    // origin of the output coordinates within the rectangle
    // Reads colour and link mark-up (RichTextMarkup): their tags take no room and get no quad,
    // colour elements colour what they hold.
    bool richText = false;
};

// Lays a text out into lines and glyph quads, in the rectangle's local space (origin at the
// pivot, y up). Lines break at line feeds and, with Wrap, before a word (after a space, or
// between ideographs) that would run past the width; a word wider than the whole line breaks
// between characters. With Truncate, lines below the rectangle are dropped (the first is kept).
//
// Quads come one per 16-bit text unit in text order (a code point above U+FFFF takes two, the
// second empty), four vertices each: bottom-left, top-left, top-right, bottom-right. A letter and
// the combining marks after it (GraphemeCluster) draw as one shaped image on the letter's quad;
// the marks' quads are empty, at their pen. With
// `visibleOnly` spaces, line feeds and rich-text tags get no quad (the mesh a text draws);
// otherwise they get empty quads at the pen, and each line feed a second one where the next line
// starts. Rich-text tags take no room either way.
class TextGenerator {
public:
    struct LineInfo {
        int startCharIdx = 0;  // index of the line's first code point
        float topY = 0.0f;
        float height = 0.0f;
        float width = 0.0f;
    };

    // False (and nothing generated) without a font.
    bool Populate(std::string_view utf8, const TextGenerationSettings& settings, bool visibleOnly = true);

    const std::vector<UIVertex>& verts() const { return verts_; }
    int vertexCount() const { return static_cast<int>(verts_.size()); }
    const std::vector<LineInfo>& lines() const { return lines_; }
    // Size of the laid-out block.
    Vector2 extents() const { return extents_; }
    // The texture the quads' coordinates refer to (the font's atlas).
    std::shared_ptr<const Texture> texture() const { return texture_; }
    std::uint64_t atlasVersion() const { return atlasVersion_; }

    // Width of the widest line without wrapping, and the height of the text wrapped at the
    // settings' width.
    static float GetPreferredWidth(std::string_view utf8, const TextGenerationSettings& settings);
    static float GetPreferredHeight(std::string_view utf8, const TextGenerationSettings& settings);

private:
    std::vector<UIVertex> verts_;
    std::vector<LineInfo> lines_;
    Vector2 extents_{};
    std::shared_ptr<const Texture> texture_;
    std::uint64_t atlasVersion_ = 0;
};

}  // namespace engine
