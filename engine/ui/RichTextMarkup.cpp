/*
 * Parsing finds links first, then colour elements outside them with each link treated as one
 * indivisible block, then colour elements inside each link's text. Every element found has its
 * opening and closing tags marked in a per-character table, which Shown uses to drop them. Colors
 * paints the held text from the element list, relying on the order in which parsing filled it. All
 * positions index the text given to Parse, tags included, so the later calls have to be made for
 * that same text.
 */
#include "engine/ui/RichTextMarkup.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

using Element = RichTextMarkup::Element;

constexpr std::u32string_view kLinkOpen = U"<a href=";
constexpr std::u32string_view kLinkClose = U"</a>";
constexpr std::u32string_view kColorOpen = U"<color=";
constexpr std::u32string_view kColorClose = U"</color>";

// Whether [begin, end) overlaps one of the sorted, disjoint `atoms`.
bool CutsInto(const std::vector<Element>& atoms, std::size_t begin, std::size_t end) {
    // Finds the first atom ending after `begin`; as atoms are sorted and disjoint, their ends
    // ascend too and only this one needs checking. With an atom [5, 20), the range [18, 25)
    // overlaps it, while [20, 28) merely touches it and does not.
    auto it = std::upper_bound(atoms.begin(), atoms.end(), begin,
                               [](std::size_t pos, const Element& e) { return pos < e.end; });
    return it != atoms.end() && it->begin < end;
}

// The first occurrence of `word` in [from, to) that overlaps no atom; `to` when there is none.
std::size_t FindFree(std::u32string_view text, std::u32string_view word, std::size_t from, std::size_t to,
                     const std::vector<Element>& atoms) {
    while (from + word.size() <= to) {
        // The text is cut at `to` so that a match can't run past the range, for instance out of a
        // link's text into its closing tag. A match therefore starts before `to`, which leaves
        // `to` free to mean none.
        std::size_t at = text.substr(0, to).find(word, from);
        if (at == std::u32string_view::npos) {
            return to;
        }
        if (!CutsInto(atoms, at, at + word.size())) {
            return at;
        }
        // Moves on by one character only, so no later occurrence is skipped.
        from = at + 1;
    }
    return to;
}

// The elements `open` VALUE '>' text `close` within [from, to), left to right without overlap,
// none cutting into an atom (atoms lie wholly inside or outside an element).
std::vector<Element> FindElements(std::u32string_view text, std::size_t from, std::size_t to, std::u32string_view open,
                                  std::u32string_view close, const std::vector<Element>& atoms) {
    std::vector<Element> found;
    std::size_t pos = from;
    // Where the last value scan stopped (its first '>' or blank, or `to`). Candidates are tried
    // left to right, so a later candidate whose value starts before that stop ends at the same
    // place; scanning again would make a run of openings without '>' quadratic.
    std::size_t scanStop = from;
    while (true) {
        std::size_t at = FindFree(text, open, pos, to, atoms);
        if (at == to) {
            break;
        }
        Element e;
        e.begin = at;
        e.valueBegin = at + open.size();
        std::size_t q = std::max(e.valueBegin, scanStop);
        while (q < to && text[q] != U'>' && !RichTextMarkup::IsWhiteSpace(text[q])) {
            ++q;
        }
        scanStop = q;
        // An empty value does not open an element, nor does one cut short by white space or the
        // end of the range. Inner openings are not special: in "<color=<color=red>x</color>" the
        // first tag opens, with the value "<color=red", which names no colour.
        bool opens = q > e.valueBegin && q < to && text[q] == U'>' && !CutsInto(atoms, at, q + 1);
        if (opens) {
            e.valueEnd = q;
            e.textBegin = q + 1;
            // Closing tags inside an atom are passed over. In "<color=red>a<a
            // href=u>b</color></a>c</color>" the colour element runs to the last tag, and the one
            // within the link stays plain text.
            e.textEnd = FindFree(text, close, e.textBegin, to, atoms);
            if (e.textEnd == to) {
                break;  // no closing tag after this one, so none after any later opening tag either
            }
            e.end = e.textEnd + close.size();
            found.push_back(e);
            pos = e.end;
        } else {
            pos = at + 1;
        }
    }
    return found;
}

struct NamedColor {
    std::u32string_view name;
    Color color;
};

constexpr Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

// Names are matched exactly, so "Red" is unknown. The array size has to equal the number of
// entries: a larger one would add an entry with an empty name, which the quoted empty value ""
// would match.
constexpr std::array<NamedColor, 22> kNamedColors = {{
    {U"aqua", Rgb(0, 255, 255)},      {U"black", Rgb(0, 0, 0)},        {U"blue", Rgb(0, 0, 255)},
    {U"brown", Rgb(165, 42, 42)},     {U"cyan", Rgb(0, 255, 255)},     {U"darkblue", Rgb(0, 0, 139)},
    {U"fuchsia", Rgb(255, 0, 255)},   {U"green", Rgb(0, 128, 0)},      {U"grey", Rgb(128, 128, 128)},
    {U"lightblue", Rgb(173, 216, 230)}, {U"lime", Rgb(0, 255, 0)},     {U"magenta", Rgb(255, 0, 255)},
    {U"maroon", Rgb(128, 0, 0)},      {U"navy", Rgb(0, 0, 128)},       {U"olive", Rgb(128, 128, 0)},
    {U"orange", Rgb(255, 165, 0)},    {U"purple", Rgb(128, 0, 128)},   {U"red", Rgb(255, 0, 0)},
    {U"silver", Rgb(192, 192, 192)},  {U"teal", Rgb(0, 128, 128)},     {U"white", Rgb(255, 255, 255)},
    {U"yellow", Rgb(255, 255, 0)},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool RichTextMarkup::IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Channel i is read from the characters at 1 + 2i and 2 + 2i, three times for seven characters and
// four for nine. "#FF8000" gives 1, 128/255 and 0, with alpha left at 1. On failure `out` is
// untouched.
bool RichTextMarkup::ParseHexColor(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

bool RichTextMarkup::ParseColor(std::u32string_view value, Color& out) {
    // The length check keeps a lone quote from counting as both ends of a pair. Only one pair is
    // removed, so a doubly quoted name is not recognised.
    if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == U'#') {
        std::string ascii;
        for (char32_t c : value) {
            // Must come before the narrowing to char, which could turn a character such as U+0130
            // into the digit '0'.
            if (c > 0x7F) {
                return false;
            }
            ascii.push_back(static_cast<char>(c));
        }
        return ParseHexColor(ascii, out);
    }
    for (const NamedColor& named : kNamedColors) {
        if (named.name == value) {
            out = named.color;
            return true;
        }
    }
    return false;
}

RichTextMarkup RichTextMarkup::Parse(std::u32string_view text) {
    RichTextMarkup markup;
    const std::vector<Element> none;
    // Links have to be known before colours are looked for, since they are the atoms of the next
    // search.
    markup.links_ = FindElements(text, 0, text.size(), kLinkOpen, kLinkClose, none);

    auto addColors = [&](const std::vector<Element>& found) {
        for (const Element& e : found) {
            ColorElement c;
            static_cast<Element&>(c) = e;
            // An element with an unknown colour is still recorded, so its tags are hidden even
            // though its text isn't recoloured.
            c.known = ParseColor(text.substr(e.valueBegin, e.valueEnd - e.valueBegin), c.color);
            markup.colors_.push_back(c);
        }
    };
    // This order is what Colors depends on: an element outside the links may hold a whole link, so
    // it must precede those within.
    addColors(FindElements(text, 0, text.size(), kColorOpen, kColorClose, markup.links_));
    for (const Element& link : markup.links_) {
        // The range covers the link's text alone, so neither of its tags can be reached and no
        // atoms are needed.
        addColors(FindElements(text, link.textBegin, link.textEnd, kColorOpen, kColorClose, none));
    }

    markup.tag_.assign(text.size(), false);
    // Marks the opening and closing tags but not the text between. For "<color=red>hi</color>"
    // that is [0, 11) and [13, 21), leaving "hi" to be shown.
    auto markTags = [&](const Element& e) {
        std::fill(markup.tag_.begin() + static_cast<std::ptrdiff_t>(e.begin),
                  markup.tag_.begin() + static_cast<std::ptrdiff_t>(e.textBegin), true);
        std::fill(markup.tag_.begin() + static_cast<std::ptrdiff_t>(e.textEnd),
                  markup.tag_.begin() + static_cast<std::ptrdiff_t>(e.end), true);
    };
    for (const Element& e : markup.links_) {
        markTags(e);
    }
    for (const Element& e : markup.colors_) {
        markTags(e);
    }
    return markup;
}

std::u32string RichTextMarkup::Shown(std::u32string_view text) const {
    std::u32string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsTag(i)) {
            shown.push_back(text[i]);
        }
    }
    return shown;
}

// The result has an entry for every position of the marked-up text, hidden tags included, so it
// lines up with that text and not with what Shown returns.
std::vector<Color> RichTextMarkup::Colors(std::size_t size, Color base) const {
    std::vector<Color> each(size, base);
    // Outer elements come first in the list, so inner ones paint over them.
    for (const ColorElement& e : colors_) {
        // An unknown colour leaves whatever was painted before it: the base, or an outer element's
        // colour. An element whose text reaches past `size` is skipped whole, which keeps the fill
        // in bounds.
        if (!e.known || e.textEnd > size) {
            continue;
        }
        // Only alpha is taken from the base: "#FF000080" on a base with alpha 0.5 gives red at
        // about 0.25.
        const Color c{e.color.r, e.color.g, e.color.b, e.color.a * base.a};
        std::fill(each.begin() + static_cast<std::ptrdiff_t>(e.textBegin),
                  each.begin() + static_cast<std::ptrdiff_t>(e.textEnd), c);
    }
    return each;
}

}  // namespace engine
