#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The rich-text mark-up of a text: colour elements "<color=VALUE>text</color>" and link elements
// "<a href=ADDRESS>text</a>". It is the one reading of the mark-up: the text layer hides the tags
// it finds and colours what colour elements hold, and link scans number characters by it, so a
// link's characters are always the quads the text draws for them.
//
// The rules (case-sensitive, positions in code points of the decoded text):
// - A link is "<a href=", an address of one or more characters that are neither '>' nor white
//   space (Unicode white space, line feeds included), '>', then the text up to the first "</a>"
//   after it (line feeds included). Links are found left to right over the whole text, without
//   overlap; an opening tag whose text would have no "</a>" is plain text.
// - A colour element reads the same way with "<color=" and "</color>". Outside links it is found
//   in the text between links, taking whole links into what it holds; inside a link it is found
//   in the link's text alone. A tag that would cut into a link's tags is plain text. Elements do
//   not nest: an element holds everything up to its first closing tag, inner opening tags as
//   plain text.
// - Mark-up that does not read this way is plain text.
class RichTextMarkup {
public:
    // One element: [begin, end) is all of it; [textBegin, textEnd) the text it holds; the value
    // (address or colour) lies in [valueBegin, valueEnd).
    struct Element {
        std::size_t begin = 0;
        std::size_t valueBegin = 0;
        std::size_t valueEnd = 0;
        std::size_t textBegin = 0;
        std::size_t textEnd = 0;
        std::size_t end = 0;
    };
    struct ColorElement : Element {
        Color color{};
        bool known = false;  // false: a value that names no colour; the text keeps its colour
    };

    static RichTextMarkup Parse(std::u32string_view text);

    // In text order, none overlapping another of its list. Colour elements outside links come
    // before those inside.
    const std::vector<Element>& links() const { return links_; }
    const std::vector<ColorElement>& colors() const { return colors_; }

    // Whether the code point at `index` belongs to a tag (drawn as nothing).
    bool IsTag(std::size_t index) const { return index < tag_.size() && tag_[index]; }

    // The text as drawn: the tags taken out.
    std::u32string Shown(std::u32string_view text) const;
    // The colour of each of the text's `size` code points: that of the innermost colour element
    // holding it (its alpha multiplied by the base's), else `base`.
    std::vector<Color> Colors(std::size_t size, Color base) const;

    // Unicode white space, as mark-up values may not hold it.
    static bool IsWhiteSpace(char32_t c);
    // A colour value: "#RRGGBB", "#RRGGBBAA" or a name (red, blue, ...), with or without one pair
    // of surrounding quotes.
    static bool ParseColor(std::u32string_view value, Color& out);
    // "#RRGGBB" or "#RRGGBBAA" alone.
    static bool ParseHexColor(std::string_view text, Color& out);

private:
    std::vector<Element> links_;
    std::vector<ColorElement> colors_;
    std::vector<bool> tag_;
};

}  // namespace engine
