#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Utf8.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/GraphemeCluster.h"
#include "engine/ui/RichTextMarkup.h"

namespace engine {

namespace {

struct Line {
    size_t start = 0;
    size_t end = 0;  // one past the last code point, the ending line feed included
    float width = 0.0f;
};

bool IsIdeograph(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// A text measured for layout. With rich text, the characters of mark-up tags stay in place (so
// indexes are those of the text) but take no room and get no glyph.
struct Measured {
    std::u32string cps;
    std::vector<float> adv;
    std::vector<bool> tag;      // empty without rich text
    std::vector<Color> colors;  // each character's colour; empty without rich text

    bool IsTag(size_t i) const { return !tag.empty() && tag[i]; }
};

Measured Measure(FontAtlas& atlas, std::string_view utf8, const TextGenerationSettings& s) {
    Measured m;
    m.cps = Utf8::Decode(utf8);
    if (s.richText) {
        const RichTextMarkup markup = RichTextMarkup::Parse(m.cps);
        m.tag.resize(m.cps.size());
        for (size_t i = 0; i < m.cps.size(); ++i) {
            m.tag[i] = markup.IsTag(i);
        }
        m.colors = markup.Colors(m.cps.size(), s.color);
    }
    m.adv.resize(m.cps.size());
    for (size_t i = 0; i < m.cps.size(); ++i) {
        bool empty = m.cps[i] == U'\n' || m.IsTag(i);
        m.adv[i] = empty ? 0.0f : static_cast<float>(atlas.GetGlyph(m.cps[i]).advance);
    }
    return m;
}

float WidthOf(const Measured& m, size_t start, size_t end) {
    // Trailing spaces, tags and the line feed do not take room.
    while (end > start && (m.cps[end - 1] == U' ' || m.cps[end - 1] == U'\n' || m.IsTag(end - 1))) {
        --end;
    }
    float w = 0.0f;
    for (size_t i = start; i < end; ++i) {
        w += m.adv[i];
    }
    return w;
}

std::vector<Line> BreakLines(const Measured& m, float maxWidth) {
    const std::u32string& cps = m.cps;
    const std::vector<float>& adv = m.adv;
    std::vector<Line> lines;
    size_t start = 0;
    size_t i = 0;
    float pen = 0.0f;
    size_t lastBreak = 0;  // index a new line may start at; 0: none on this line
    while (i < cps.size()) {
        char32_t c = cps[i];
        if (c == U'\n') {
            lines.push_back({start, i + 1, 0.0f});
            start = ++i;
            pen = 0.0f;
            lastBreak = 0;
            continue;
        }
        bool overflows =
            maxWidth > 0.0f && c != U' ' && !m.IsTag(i) && pen + adv[i] > maxWidth + 0.001f && i > start;
        if (overflows) {
            size_t cut = (lastBreak > start) ? lastBreak : i;
            lines.push_back({start, cut, 0.0f});
            start = cut;
            pen = 0.0f;
            for (size_t k = start; k < i; ++k) {
                pen += adv[k];
            }
            lastBreak = 0;
            continue;  // look at the same character again on the new line
        }
        pen += adv[i];
        if (c == U' ') {
            lastBreak = i + 1;
        } else if (IsIdeograph(c)) {
            if (i > start) {
                lastBreak = std::max(lastBreak, i);
            }
            lastBreak = std::max(lastBreak, i + 1);
        }
        ++i;
    }
    if (start < cps.size() || lines.empty() || (!cps.empty() && cps.back() == U'\n')) {
        lines.push_back({start, cps.size(), 0.0f});
    }
    for (Line& l : lines) {
        l.width = WidthOf(m, l.start, l.end);
    }
    return lines;
}

float BlockHeight(const Font& font, size_t lineCount, float spacing) {
    if (lineCount == 0) {
        return 0.0f;
    }
    float lh = static_cast<float>(font.lineHeight());
    return lh + lh * spacing * static_cast<float>(lineCount - 1);
}

}  // namespace

bool TextGenerator::Populate(std::string_view utf8, const TextGenerationSettings& s, bool visibleOnly) {
    verts_.clear();
    lines_.clear();
    extents_ = {};
    if (!s.font) {
        return false;
    }
    FontAtlas& atlas = FontAtlas::For(s.font);
    const Measured m = Measure(atlas, utf8, s);
    const std::u32string& cps = m.cps;
    const std::vector<float>& adv = m.adv;
    float maxWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap ? s.generationExtents.x : 0.0f;
    std::vector<Line> lines = BreakLines(m, maxWidth);

    const Font& font = *s.font;
    float lineHeight = static_cast<float>(font.lineHeight());
    float step = lineHeight * s.lineSpacing;
    if (s.verticalOverflow == VerticalWrapMode::Truncate && s.generationExtents.y > 0.0f) {
        size_t keep = 1;
        while (keep < lines.size() &&
               static_cast<float>(keep) * step + lineHeight <= s.generationExtents.y + 0.5f) {
            ++keep;
        }
        lines.resize(std::min(keep, lines.size()));
    }

    Vector2 size = s.generationExtents;
    Rect rect{-s.pivot.x * size.x, -s.pivot.y * size.y, size.x, size.y};
    int a = static_cast<int>(s.alignment);
    int column = a % 3;  // 0 left, 1 centre, 2 right
    int row = a / 3;     // 0 upper, 1 middle, 2 lower
    float blockH = BlockHeight(font, lines.size(), s.lineSpacing);
    float top = rect.yMax();
    if (row == 1) {
        top = rect.center().y + blockH * 0.5f;
    } else if (row == 2) {
        top = rect.yMin() + blockH;
    }
    // Whole pixels keep glyphs sharp when the canvas is not scaled.
    top = std::round(top);

    float widest = 0.0f;
    Color32 color = ToColor32(s.color);  // of empty quads
    float invW = 1.0f / static_cast<float>(atlas.width());
    float invH = 1.0f / static_cast<float>(atlas.height());
    const std::uint64_t uvVersion = atlas.version();
    auto emptyQuad = [&](float x, float y) {
        for (int k = 0; k < 4; ++k) {
            verts_.push_back(UIVertex{{x, y, 0.0f}, color, {}});
        }
    };
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float lineTop = top - static_cast<float>(li) * step;
        float x = rect.xMin();
        if (column == 1) {
            x = rect.center().x - line.width * 0.5f;
        } else if (column == 2) {
            x = rect.xMax() - line.width;
        }
        x = std::round(x);
        lines_.push_back({static_cast<int>(line.start), lineTop, lineHeight, line.width});
        widest = std::max(widest, line.width);
        float pen = x;
        for (size_t i = line.start; i < line.end; ++i) {
            char32_t c = cps[i];
            if (m.IsTag(i)) {
                if (!visibleOnly) {
                    emptyQuad(pen, lineTop - lineHeight);
                }
                continue;
            }
            bool blank = c == U' ' || c == U'\n';
            if (blank) {
                if (!visibleOnly) {
                    emptyQuad(pen, lineTop - lineHeight);
                    if (c == U'\n') {
                        float nextTop = lineTop - step;
                        float nextX = x;
                        emptyQuad(nextX, nextTop - lineHeight);
                    }
                }
                pen += adv[i];
                continue;
            }
            // A letter and the marks after it draw as one image on the letter's quad, so the
            // marks sit where the font shapes them; the marks keep their own empty quads. (A tag
            // starts with '<', so a cluster never runs into one.)
            const size_t clusterEnd = GraphemeCluster::End(std::u32string_view(cps).substr(0, line.end), i);
            const FontAtlas::Glyph& g =
                atlas.GetCluster(std::u32string_view(cps).substr(i, clusterEnd - i));
            Color32 glyphColor = m.colors.empty() ? color : ToColor32(m.colors[i]);
            if (g.w == 0) {
                emptyQuad(pen, lineTop - lineHeight);
            } else {
                float x0 = pen + static_cast<float>(g.offsetX);
                float x1 = x0 + static_cast<float>(g.w);
                float y1 = lineTop - static_cast<float>(g.offsetY);
                float y0 = y1 - static_cast<float>(g.h);
                // v from the bottom of the atlas image.
                float u0 = static_cast<float>(g.x) * invW;
                float u1 = static_cast<float>(g.x + g.w) * invW;
                float vTop = 1.0f - static_cast<float>(g.y) * invH;
                float vBottom = 1.0f - static_cast<float>(g.y + g.h) * invH;
                verts_.push_back(UIVertex{{x0, y0, 0.0f}, glyphColor, {u0, vBottom}});
                verts_.push_back(UIVertex{{x0, y1, 0.0f}, glyphColor, {u0, vTop}});
                verts_.push_back(UIVertex{{x1, y1, 0.0f}, glyphColor, {u1, vTop}});
                verts_.push_back(UIVertex{{x1, y0, 0.0f}, glyphColor, {u1, vBottom}});
            }
            if (c > 0xFFFF) {
                emptyQuad(pen + adv[i], lineTop - lineHeight);
            }
            pen += adv[i];
            for (size_t k = i + 1; k < clusterEnd; ++k) {
                emptyQuad(pen, lineTop - lineHeight);
                if (cps[k] > 0xFFFF) {
                    emptyQuad(pen, lineTop - lineHeight);
                }
                pen += adv[k];
            }
            i = clusterEnd - 1;
        }
    }
    if (atlas.version() != uvVersion) {
        // A letter with its marks, first met above, grew the atlas: the coordinates made before
        // belong to the smaller texture. Every cluster is in place now, so the second pass keeps
        // the atlas as it is.
        return Populate(utf8, s, visibleOnly);
    }
    texture_ = atlas.texture();
    atlasVersion_ = atlas.version();
    extents_ = {widest, blockH};
    return true;
}

float TextGenerator::GetPreferredWidth(std::string_view utf8, const TextGenerationSettings& s) {
    if (!s.font) {
        return 0.0f;
    }
    FontAtlas& atlas = FontAtlas::For(s.font);
    float widest = 0.0f;
    for (const Line& l : BreakLines(Measure(atlas, utf8, s), 0.0f)) {
        widest = std::max(widest, l.width);
    }
    return widest;
}

float TextGenerator::GetPreferredHeight(std::string_view utf8, const TextGenerationSettings& s) {
    if (!s.font) {
        return 0.0f;
    }
    FontAtlas& atlas = FontAtlas::For(s.font);
    float maxWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap ? s.generationExtents.x : 0.0f;
    return BlockHeight(*s.font, BreakLines(Measure(atlas, utf8, s), maxWidth).size(), s.lineSpacing);
}

}  // namespace engine
