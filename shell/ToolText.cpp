// Text measurements of Tool: widths, cutting to a width, and glyph positions, on a UI text and
// its font. Every count is in UTF-16 units, as the text layout counts its quads.
#include <string>

#include "engine/base/Utf8.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "shell/Tool.h"

namespace {

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    for (char32_t c : engine::Utf8::Decode(utf8)) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u < 0xDC00;
}

// The first `count` units as UTF-8. A cut between the two halves of a pair drops the lone first
// half, which UTF-8 cannot carry.
std::string FromUtf16(std::u16string_view units, std::size_t count) {
    if (count > 0 && count <= units.size() && IsHighSurrogate(units[count - 1])) {
        --count;
    }
    std::u32string points;
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        if (IsHighSurrogate(u) && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            points += static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            points += static_cast<char32_t>(u);
        }
    }
    return engine::Utf8::Encode(points);
}

// The text's font at its size in the normal style, the style the advances are taken in.
std::shared_ptr<const engine::Font> NormalStyleFont(const engine::Text& text) {
    const std::string& name = text.fontName();
    if (text.fontStyle() == engine::Text::FontStyle::Bold && (name.empty() || name == "Default")) {
        return engine::Font::Default(text.fontSize(), false);
    }
    return text.font();
}

// Advance of one unit; a unit the font lacks (half of a pair, among others) adds whatever the
// font reports for it.
int Advance(const engine::Font* font, char16_t unit) {
    return font != nullptr ? font->GetAdvance(static_cast<char32_t>(unit)) : 0;
}

}  // namespace

int Tool::GetTextLeng(const engine::Text& text, std::string_view str) {
    const std::u16string units = ToUtf16(str.empty() ? std::string_view(text.text()) : str);
    const auto font = NormalStyleFont(text);
    int sum = 0;
    for (char16_t u : units) {
        sum += Advance(font.get(), u);
    }
    return sum;
}

std::string Tool::StripLength(const engine::Text& text, int width) {
    const std::u16string units = ToUtf16(text.text());
    const auto font = NormalStyleFont(text);
    int sum = 0;
    std::size_t count = 0;
    for (char16_t u : units) {
        const int advance = Advance(font.get(), u);
        if (sum + advance > width) {
            break;
        }
        sum += advance;
        ++count;
    }
    return FromUtf16(units, count);
}

std::string Tool::StringEllipsis(const engine::Text& text, int maxWidth, std::string_view suffix) {
    if (GetTextLeng(text, {}) <= maxWidth) {
        return text.text();
    }
    return StripLength(text, maxWidth - GetTextLeng(text, suffix)) + std::string(suffix);
}

engine::Vector3 Tool::GetPosAtText(const engine::Canvas& canvas, const engine::Text& text, int charIndex) {
    engine::Vector3 pos;
    const std::u16string units = ToUtf16(text.text());
    if (charIndex >= 1 && units.size() >= static_cast<std::size_t>(charIndex)) {
        const engine::RectTransform* rect = text.rectTransform();
        const engine::Vector2 size = rect != nullptr ? rect->rect().size() : engine::Vector2{};
        // Every unit gets a quad here, spaces and line feeds included (a line feed two).
        engine::TextGenerator generator;
        generator.Populate(text.text(), text.GetGenerationSettings(size), false);
        const std::vector<engine::UIVertex>& vertices = generator.verts();
        std::size_t lines = 1;
        for (std::size_t i = 0; i < static_cast<std::size_t>(charIndex); ++i) {
            lines += units[i] == u'\n' ? 1 : 0;
        }
        const std::size_t k = 4 * static_cast<std::size_t>(charIndex) + 4 * lines;
        // The whole quad must exist, not only its first corner.
        if (k - 5 < vertices.size()) {
            pos = (vertices[k - 8].position + vertices[k - 7].position + vertices[k - 6].position +
                   vertices[k - 5].position) /
                  4.0f;
        }
    }
    return text.transform()->TransformPoint(pos) / canvas.scaleFactor();
}

engine::Vector3 Tool::GetPosAtText(const engine::Canvas& canvas, const engine::Text& text,
                                   std::string_view strFragment) {
    const std::u16string content = ToUtf16(text.text());
    const std::u16string fragment = ToUtf16(strFragment);
    const std::size_t found = content.find(fragment);
    if (found == std::u16string::npos) {
        return GetPosAtText(canvas, text, -1);
    }
    const int index = static_cast<int>(found);
    const engine::Vector3 first = GetPosAtText(canvas, text, index + 1);
    const engine::Vector3 last = GetPosAtText(canvas, text, index + static_cast<int>(fragment.size()));
    return (first + last) / 2.0f;
}
