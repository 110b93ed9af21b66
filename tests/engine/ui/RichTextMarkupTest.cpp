// Colour and link mark-up: how it is read, and how the text layer draws it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/base/Utf8.h"
#include "engine/render/Font.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

namespace engine::test {
namespace {

// An element as "value|text".
std::vector<std::string> Read(const std::u32string& text, const std::vector<RichTextMarkup::Element>& elements) {
    std::vector<std::string> out;
    for (const auto& e : elements) {
        // Both pairs are half-open ranges of code points into the decoded text, so the difference
        // is the length, and an element with nothing inside reads as "v|".
        out.push_back(Utf8::Encode(text.substr(e.valueBegin, e.valueEnd - e.valueBegin)) + "|" +
                      Utf8::Encode(text.substr(e.textBegin, e.textEnd - e.textBegin)));
    }
    return out;
}

std::vector<std::string> Colors(const std::u32string& text, const RichTextMarkup& m) {
    // Colour entries are turned into plain elements here, so that one reader serves both lists.
    std::vector<RichTextMarkup::Element> plain(m.colors().begin(), m.colors().end());
    return Read(text, plain);
}

TEST(RichTextMarkupTest, ReadsLinksAndColourElements) {
    struct Case {
        const char* text;
        std::vector<std::string> links;
        std::vector<std::string> colors;
        const char* shown;
    };
    // Elements of one kind do not nest: the red element ends at the first closing tag, so the blue
    // opening inside it is ordinary text, and so are the "c" and the second closing tag after it.
    // A tag that was not read as mark-up stays visible in the shown text, which is how these cases
    // tell a refused tag from an accepted one.
    const std::vector<Case> cases = {
        {"plain <b>text</b>", {}, {}, "plain <b>text</b>"},
        {"<a href=u>one\ntwo</a> <a href=v></a>", {"u|one\ntwo", "v|"}, {}, "one\ntwo "},
        {"<color=red>a<color=blue>b</color>c</color>", {}, {"red|a<color=blue>b"}, "a<color=blue>bc</color>"},
        // A colour element outside links takes whole links; inside a link it stays in its text.
        {"<color=red>x<a href=u>y</a>z</color>", {"u|y"}, {"red|x<a href=u>y</a>z"}, "xyz"},
        {"<a href=u>a<color=red>b</color>c</a>", {"u|a<color=red>b</color>c"}, {"red|b"}, "abc"},
        // Tags that would cut into a link's tags are plain text.
        {"<color=red>a<a href=u>b</color>c</a>", {"u|b</color>c"}, {}, "<color=red>ab</color>c"},
        {"<a href=u>a<color=red>b</a>c</color>", {"u|a<color=red>b"}, {}, "a<color=red>bc</color>"},
        // Not mark-up: case, blanks, empty values, no closing tag.
        {"<A href=u>x</a><Color=red>y</color>", {}, {}, "<A href=u>x</a><Color=red>y</color>"},
        {"<a href= u>x</a><color=>y</color><a href=u\u2003v>z</a>", {}, {},
         "<a href= u>x</a><color=>y</color><a href=u\u2003v>z</a>"},
        {"<a href=u>x <color=red>y", {}, {}, "<a href=u>x <color=red>y"},
        // The first candidate fails on its blank; the next one reads.
        {"<a href=u v><a href=w>x</a>", {"w|x"}, {}, "<a href=u v>x"},
        // Openings whose values run into one blank all fail; the opening after the blank reads.
        {"<color=<color=a b<color=red>x</color>", {}, {"red|x"}, "<color=<color=a bx"},
    };
    for (const Case& c : cases) {
        const std::u32string text = Utf8::Decode(c.text);
        const RichTextMarkup m = RichTextMarkup::Parse(text);
        EXPECT_EQ(Read(text, m.links()), c.links) << c.text;
        EXPECT_EQ(Colors(text, m), c.colors) << c.text;
        EXPECT_EQ(Utf8::Encode(m.Shown(text)), c.shown) << c.text;
    }
}

TEST(RichTextMarkupTest, ColourValues) {
    struct Case {
        const char* value;
        bool known;
        Color color;
    };
    // Six digits leave alpha at 1, eight set it: 80 in hex is 128, hence 128 / 255. Hex digits may
    // be in either case, but names may not, and quotes have to match. The last value has the right
    // length of seven code points, yet one of them is no hex digit.
    const std::vector<Case> cases = {
        {"#FF8000", true, {1, 128 / 255.0f, 0, 1}},  {"#ff800080", true, {1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"\"#00FF00\"", true, {0, 1, 0, 1}},         {"red", true, {1, 0, 0, 1}},
        {"'blue'", true, {0, 0, 1, 1}},              {"Red", false, {}},
        {"#FF80", false, {}},                        {"#GG0000", false, {}},
        {"\"red'", false, {}},                       {"#\u00ff00000", false, {}},
    };
    for (const Case& c : cases) {
        // No valid colour has components of 9, so a parse that reports success without writing its
        // result fails the comparison below.
        Color out{9, 9, 9, 9};
        EXPECT_EQ(RichTextMarkup::ParseColor(Utf8::Decode(c.value), out), c.known) << c.value;
        if (c.known) {
            EXPECT_EQ(out, c.color) << c.value;
        }
    }
}

class RichTextLayoutTest : public UiTest {
protected:
    // The extent is wide and lines overflow, so nothing wraps and glyph positions depend on the
    // characters alone.
    TextGenerationSettings Settings(bool rich) {
        TextGenerationSettings s;
        s.font = Font::Default(40);
        s.generationExtents = {1000, 200};
        s.horizontalOverflow = HorizontalWrapMode::Overflow;
        s.richText = rich;
        return s;
    }
    // Gives one colour per quad, taken from the first of its four vertices, in drawing order.
    std::vector<Color32> QuadColors(const TextGenerator& gen) {
        std::vector<Color32> out;
        for (std::size_t i = 0; i < gen.verts().size(); i += 4) {
            out.push_back(gen.verts()[i].color);
        }
        return out;
    }
};

TEST_F(RichTextLayoutTest, TagsDrawNothingAndColourWhatTheyHold) {
    ASSERT_NE(Font::Default(40), nullptr);
    TextGenerationSettings s = Settings(true);
    // Half alpha shows that a colour element replaces the red, green and blue but still carries
    // the text's own alpha: 0.5 becomes 128 in each quad below.
    s.color = {1, 1, 1, 0.5f};
    TextGenerator gen;
    ASSERT_TRUE(gen.Populate("a<color=#FF0000>b<a href=u>c</a></color><a href=v><color=blue>d</color></a>"
                             "<color=nonsense>e</color>",
                             s));
    const Color32 base{255, 255, 255, 128};
    // One quad for each of a to e. The c inside the link keeps the red around it, the d takes the
    // blue inside its link, and the unknown colour name hides its tags but leaves the e in the
    // base colour.
    EXPECT_EQ(QuadColors(gen), (std::vector<Color32>{base, {255, 0, 0, 128}, {255, 0, 0, 128}, {0, 0, 255, 128}, base}));

    TextGenerator plain;
    // The same letters without tags, under the same settings, give the positions to compare with.
    ASSERT_TRUE(plain.Populate("abcde", s));
    ASSERT_EQ(gen.verts().size(), plain.verts().size());
    for (std::size_t i = 0; i < gen.verts().size(); ++i) {
        EXPECT_EQ(gen.verts()[i].position, plain.verts()[i].position) << "tags take no room, vertex " << i;
    }
    EXPECT_EQ(TextGenerator::GetPreferredWidth("<color=red>ab</color><a href=u>cd</a>", s),
              TextGenerator::GetPreferredWidth("abcd", s));
}

TEST_F(RichTextLayoutTest, AskedForEveryUnitTagsKeepTheirPlacesWithEmptyQuads) {
    // Positions by index into the text as written (what callers that look up a character's
    // place rely on): tags and blanks get empty quads, the line feed two.
    const TextGenerationSettings s = Settings(true);
    // By index: a is 0, the opening tag 1 to 11, b 12, the closing tag 13 to 20, the line feed 21
    // and c 22. The line feed's second quad makes 24 quads, so quad and character indexes agree
    // only up to the line feed.
    const std::string text = "a<color=red>b</color>\nc";  // 23 code points
    TextGenerator all;
    ASSERT_TRUE(all.Populate(text, s, false));
    ASSERT_EQ(all.verts().size(), 4u * 24u);
    ASSERT_EQ(all.lines().size(), 2u);
    EXPECT_EQ(all.lines()[1].startCharIdx, 22);
    TextGenerator drawn;
    // With only visible characters drawn, a, b and c remain, so b is quad 1 and its vertices start
    // at 4.
    ASSERT_TRUE(drawn.Populate(text, s, true));
    ASSERT_EQ(drawn.verts().size(), 4u * 3u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(all.verts()[4 * 12 + k].position, drawn.verts()[4 + k].position) << "the b";
        // All four corners of the tag's quad coincide with the first corner of b, so it has no
        // area.
        EXPECT_EQ(all.verts()[4 * 1 + k].position, all.verts()[4 * 12].position) << "an empty quad at the pen";
    }
}

TEST_F(RichTextLayoutTest, TheSwitchOfTheTextDecides) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("Text", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 200}, {0, 0});
    Text* text = rect->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("<color=red>ab</color> <a href=u>c</a>");
    EXPECT_FALSE(text->supportRichText());
    // The string has 37 characters, two of them blanks, one of which is inside the link tag: 35
    // quads.
    EXPECT_EQ(text->mesh().vertices.size(), 4u * 35u) << "every character but the space drawn";
    text->SetSupportRichText(true);
    // The text stays the same, so the switch alone has to bring about a new mesh, now with just a,
    // b and c.
    EXPECT_EQ(text->mesh().vertices.size(), 4u * 3u);
    EXPECT_EQ(text->mesh().vertices[0].color, (Color32{255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::test
