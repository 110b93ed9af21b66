// Text measurements of Tool: widths, cutting to a width, and glyph positions.
#include <string>

#include "engine/base/Utf8.h"
#include "shell/TextMetrics.h"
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

int Width(const TextMetrics& text, const std::u32string& characters) {
    text.RequestCharacters(characters);
    int sum = 0;
    for (char32_t c : characters) {
        sum += text.Advance(c);
    }
    return sum;
}

}  // namespace

int Tool::GetTextLeng(const TextMetrics& text, std::string_view str) {
    return Width(text, engine::Utf8::Decode(str.empty() ? std::string_view(text.Content()) : str));
}

std::string Tool::StripLength(const TextMetrics& text, int width) {
    const std::u32string content = engine::Utf8::Decode(text.Content());
    text.RequestCharacters(content);
    int sum = 0;
    std::size_t count = 0;
    for (char32_t c : content) {
        const int advance = text.Advance(c);
        if (sum + advance > width) {
            break;
        }
        sum += advance;
        ++count;
    }
    return engine::Utf8::Encode(std::u32string_view(content).substr(0, count));
}

std::string Tool::StringEllipsis(const TextMetrics& text, int maxWidth, std::string_view suffix) {
    if (GetTextLeng(text, {}) <= maxWidth) {
        return text.Content();
    }
    return StripLength(text, maxWidth - GetTextLeng(text, suffix)) + std::string(suffix);
}

engine::Vector3 Tool::GetPosAtText(float canvasScaleFactor, const TextMetrics& text, int charIndex) {
    engine::Vector3 pos;
    const std::u16string units = ToUtf16(text.Content());
    if (charIndex >= 1 && units.size() >= static_cast<std::size_t>(charIndex)) {
        const std::vector<engine::Vector3> vertices = text.LayoutVertices();
        std::size_t lines = 1;
        for (std::size_t i = 0; i < static_cast<std::size_t>(charIndex); ++i) {
            lines += units[i] == u'\n' ? 1 : 0;
        }
        const std::size_t k = 4 * static_cast<std::size_t>(charIndex) + 4 * lines;
        // The whole quad must exist, not only its first corner.
        if (k - 5 < vertices.size()) {
            pos = (vertices[k - 8] + vertices[k - 7] + vertices[k - 6] + vertices[k - 5]) / 4.0f;
        }
    }
    return text.TransformPoint(pos) / canvasScaleFactor;
}

engine::Vector3 Tool::GetPosAtText(float canvasScaleFactor, const TextMetrics& text,
                                   std::string_view strFragment) {
    const std::u16string content = ToUtf16(text.Content());
    const std::u16string fragment = ToUtf16(strFragment);
    const std::size_t found = content.find(fragment);
    if (found == std::u16string::npos) {
        return GetPosAtText(canvasScaleFactor, text, -1);
    }
    const int index = static_cast<int>(found);
    const engine::Vector3 first = GetPosAtText(canvasScaleFactor, text, index + 1);
    const engine::Vector3 last =
        GetPosAtText(canvasScaleFactor, text, index + static_cast<int>(fragment.size()));
    return (first + last) / 2.0f;
}
