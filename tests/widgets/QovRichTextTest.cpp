// The linked text: the numbering of link characters, the rectangles from meshes, clicks and the
// debug boxes.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../engine/ui/UiTestUtil.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/TextGenerator.h"
#include "widgets/QovRichText.h"
#include "widgets/WidgetComponents.h"

namespace widgets {
namespace {

using engine::Rect;
using engine::Vector2;

struct Range {
    int start;
    int end;
    std::string name;
    bool operator==(const Range&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Range& r) {
    return os << "[" << r.start << ", " << r.end << ") " << r.name;
}

// A 600 x 400 linked text in the middle of the canvas (one canvas unit a screen pixel), rich
// text on.
class QovRichTextTest : public engine::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Canvas* canvas = MakeCanvas();
        rect = MakeRect("Text", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 400}, {0, 0});
        text = rect->gameObject()->AddComponent<QovRichText>();
        text->SetFontSize(40);
        text->SetSupportRichText(true);
        engine::Application::SetOpenURLHandler([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        engine::Application::SetOpenURLHandler({});
        UiTest::TearDown();
    }

    // Sets the text and builds its mesh (a click would build it first otherwise), then scans.
    std::vector<Range> Scan(const std::string& source) {
        text->SetText(source);
        (void)text->mesh();
        text->GetOutputText(source);
        std::vector<Range> out;
        for (const auto& info : text->hyperlinks()) {
            out.push_back({info.StartIndex, info.EndIndex, info.Name});
        }
        return out;
    }
    // Clicks at a point of the text's local space.
    void ClickAt(Vector2 local) {
        engine::PointerEventData e;
        e.position = engine::RectTransformUtility::WorldToScreenPoint(nullptr, rect->TransformPoint({local.x, local.y, 0}));
        text->OnPointerClick(e);
    }

    engine::RectTransform* rect = nullptr;
    QovRichText* text = nullptr;
    std::vector<std::string> opened;
};

// Four vertices of one character, as the text layer orders them: bottom-left, top-left,
// top-right, bottom-right.
void AddQuad(engine::VertexHelper& vh, float x0, float y0, float x1, float y1) {
    for (Vector2 p : {Vector2{x0, y0}, Vector2{x0, y1}, Vector2{x1, y1}, Vector2{x1, y0}}) {
        vh.AddVert({p.x, p.y, 0}, {255, 255, 255, 255}, {});
    }
}

TEST_F(QovRichTextTest, LinksNumberTheCharactersTheTextDraws) {
    struct Case {
        const char* source;
        std::vector<Range> links;
    };
    const std::vector<Case> cases = {
        {"no link mark-up at all", {}},
        {"<a href=u>ab</a> and more", {{0, 2, "u"}}},
        {"ab c\nd<a href=u>ef</a>", {{4, 6, "u"}}},  // spaces and line feeds before it do not count
        {"<a href=u>ab c</a><a href=v>d</a>", {{0, 3, "u"}, {3, 4, "v"}}},
        {"x<a href=u></a>y", {{1, 1, "u"}}},
        {"x<a href=u> \n </a>y", {{1, 1, "u"}}},
        {"<a href=u>ab\ncd</a>", {{0, 4, "u"}}},  // one link across a line feed
        // The colour tags draw nothing; what surrounds the colour element belongs to the link.
        {"<a href=u>ab<color=red>cd</color>ef</a>g<a href=v>h</a>", {{0, 6, "u"}, {7, 8, "v"}}},
        // Elements do not nest: the inner opening tag is drawn, so is the later closing tag.
        {"<a href=u><color=red>a<color=blue>b</color>c</color></a>", {{0, 23, "u"}}},
        {"<color=red>ab</color><a href=u>c</a>", {{2, 3, "u"}}},  // colour tags outside draw nothing
        {"<color=#FF0000>a<a href=u>b</a>c</color><a href=v>d</a>", {{1, 2, "u"}, {3, 4, "v"}}},
        // An opening tag without its own closing tag takes the text up to the next one.
        {"<a href=u>ab<a href=v>cd</a>", {{0, 13, "u"}}},
        // Not links: their characters count as text.
        {"<A href=u>x</a><a href=v>y</a>", {{14, 15, "v"}}},
        {"<a  href=u>x</a><a href=v>y</a>", {{14, 15, "v"}}},
        {"<a href=>x</a><a href=v>y</a>", {{13, 14, "v"}}},
        {"<a href=u w>x</a><a href=v>y</a>", {{15, 16, "v"}}},
        {"<a href=u\nw>x</a>", {}},
        {"<a href=u\u3000w>x</a>", {}},  // Unicode white space is no part of an address
        {"<a href=u\u00a0w>x</a>", {}},
        {"<a href=u>x", {}},
        // Quotes: one matching pair comes off the address.
        {"<a href=\"https://a.example/\">x</a>", {{0, 1, "https://a.example/"}}},
        {"<a href='http://b.example/'>x</a>", {{0, 1, "http://b.example/"}}},
        {"<a href=\"u'>x</a>", {{0, 1, "\"u'"}}},
        // 16-bit units, as the text stores them: the emoji takes two.
        {"\U0001F600<a href=u>\u00e9\U0001F600</a>", {{2, 5, "u"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Scan(c.source), c.links) << c.source;
    }
}

TEST_F(QovRichTextTest, WithoutRichTextTheTagsAreDrawnAndCounted) {
    text->SetSupportRichText(false);
    EXPECT_EQ(Scan("<color=red>ab</color><a href=u>c d</a>"), (std::vector<Range>{{30, 32, "u"}}));
    EXPECT_EQ(text->GetOutputText("a <a href=u>b c</a>"), "a<ahref=u>bc</a>");
}

TEST_F(QovRichTextTest, EveryDrawnCharacterOwnsOneQuadOfTheMesh) {
    const std::vector<std::string> sources = {
        "see <a href=u>the <color=red>red</color> page</a> now",
        "<color=#00FF00>green <a href=v>link</a></color> and \U0001F600 <a href=w></a>end",
        "<a href=u>ab<a href=v>cd</a> <color=red>x<color=blue>y</color>z</color>",
    };
    for (bool rich : {true, false}) {
        text->SetSupportRichText(rich);
        for (const std::string& source : sources) {
            text->SetText(source);
            const std::string counted = text->GetOutputText(source);
            EXPECT_EQ(static_cast<std::size_t>(text->mesh().vertices.size()),
                      4 * engine::Utf8::Utf16Length(counted))
                << source << " rich text " << rich;
        }
    }
}

TEST_F(QovRichTextTest, RectanglesFromMeshes) {
    struct Case {
        const char* name;
        int chars;   // quads on one line, 10 units apart
        int wrapAt;  // first quad of the second line (-1: none)
        float secondLineX;
        std::vector<Rect> boxes;  // of the link "<a href=u>bcd</a>" after one character
    };
    const std::vector<Case> cases = {
        {"one line", 6, -1, 0, {Rect::MinMax(10, 0, 38, 20)}},
        {"wraps to the left", 6, 2, 0, {Rect::MinMax(10, 0, 18, 20), Rect::MinMax(0, -30, 18, -10)}},
        // A second line starting at the running box's left edge or right of it: one box.
        {"wraps centred", 6, 2, 10, {Rect::MinMax(10, -30, 28, 20)}},
        {"walk ends at the last vertex", 3, -1, 0, {Rect::MinMax(10, 0, 28, 20)}},
        {"starts past the mesh", 1, -1, 0, {}},
    };
    Scan("a<a href=u>bcd</a>");
    for (const Case& c : cases) {
        engine::VertexHelper vh;
        float x = 0;
        float y = 0;
        for (int k = 0; k < c.chars; ++k) {
            if (k == c.wrapAt) {
                x = c.secondLineX;
                y = -30;
            }
            AddQuad(vh, x, y, x + 8, y + 20);
            x += 10;
        }
        text->InitHyperlinkBox(vh);
        EXPECT_EQ(text->hyperlinks()[0].BoxList, c.boxes) << c.name;
    }
}

TEST_F(QovRichTextTest, AnEmptyLinkGetsAZeroBoxAtTheNextCharacterAndNoneAtTheEnd) {
    Scan("a<a href=u></a>b<a href=v></a>");
    engine::VertexHelper vh;
    AddQuad(vh, 0, 0, 8, 20);
    AddQuad(vh, 10, 0, 18, 20);
    text->InitHyperlinkBox(vh);
    ASSERT_EQ(text->hyperlinks().size(), 2u);
    EXPECT_EQ(text->hyperlinks()[0].BoxList, (std::vector<Rect>{{10, 0, 0, 0}}));
    EXPECT_TRUE(text->hyperlinks()[1].BoxList.empty());
    ClickAt({10, 0});
    EXPECT_TRUE(opened.empty()) << "a zero box takes no click";
}

TEST_F(QovRichTextTest, AWrappedLinkGetsOneBoxPerLineOverItsGlyphs) {
    // The link's words go over two lines; the boxes must cover exactly its glyphs of each line,
    // measured on the same text laid out without its tags.
    text->SetText("Read <a href=u><color=red>the</color> terms of use</a> first");
    const float lineWidth = static_cast<float>(text->font()->MeasureText("Read the terms ")) + 2;
    rect->SetSizeDelta({lineWidth, 400});
    (void)text->mesh();
    const auto& boxes = text->hyperlinks().at(0).BoxList;

    engine::TextGenerator plain;
    auto settings = text->GetGenerationSettings({lineWidth, 400});
    settings.richText = false;
    ASSERT_TRUE(plain.Populate("Read the terms of use first", settings));
    ASSERT_GE(plain.lines().size(), 2u);
    // Glyphs 4.. 14 ("thetermsofuse" without blanks) are the link's; "Readtheterms" ends line one.
    auto glyphBox = [&](int first, int last) {
        const auto& v = plain.verts();
        Rect box = Rect::MinMax(v[4 * first].position.x, v[4 * first].position.y, v[4 * first].position.x,
                                v[4 * first].position.y);
        for (int i = 4 * first; i < 4 * (last + 1); ++i) {
            box = Rect::MinMax(std::min(box.xMin(), v[i].position.x), std::min(box.yMin(), v[i].position.y),
                               std::max(box.xMax(), v[i].position.x), std::max(box.yMax(), v[i].position.y));
        }
        return box;
    };
    EXPECT_EQ(boxes, (std::vector<Rect>{glyphBox(4, 11), glyphBox(12, 16)}));
    EXPECT_LT(boxes[1].yMax(), boxes[0].yMax()) << "the second box is a line lower";
}

TEST_F(QovRichTextTest, AClickOpensTheFirstLinkWhoseBoxHoldsItOnItsLeftAndBottomEdges) {
    Scan("<a href=http://first.example/>ab</a><a href=https://second.example/>cd</a>");
    engine::VertexHelper vh;
    // Both links cover (0, 0)-(20, 20); the second also reaches on to x 40.
    AddQuad(vh, 0, 0, 10, 20);
    AddQuad(vh, 10, 0, 20, 20);
    AddQuad(vh, 0, 0, 10, 20);
    AddQuad(vh, 10, 0, 40, 20);
    text->InitHyperlinkBox(vh);
    struct Case {
        Vector2 at;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {{5, 5}, {"http://first.example/"}},  // in both: the first link only
        {{0, 0}, {"http://first.example/"}},  // left and bottom edges hit
        {{20, 10}, {"https://second.example/"}},  // the first box's right edge misses
        {{30, 20}, {}},                           // the top edge misses
        {{40, 10}, {}},
        {{-1, 10}, {}},
    };
    for (const Case& c : cases) {
        opened.clear();
        ClickAt(c.at);
        EXPECT_EQ(opened, c.opened) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(QovRichTextTest, OnlyWebAddressesOpen) {
    struct Case {
        const char* address;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"http://a.example/", true},          {"HTTPS://a.example/x?y=1", true},
        {"file:///etc/passwd", false},        {"javascript:alert(1)", false},
        {"mailto:someone@a.example", false},  {"httpx://a.example/", false},
        {"a.example", false},                 {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QovRichText::IsOpenableAddress(c.address), c.opens) << c.address;
    }
    std::vector<std::string> warnings;
    const int hook = engine::Log::AddHook([&](const std::string& message, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Warning) {
            warnings.push_back(message);
        }
    });
    Scan("<a href=file:///etc/passwd>x</a>");
    engine::VertexHelper vh;
    AddQuad(vh, 0, 0, 10, 20);
    text->InitHyperlinkBox(vh);
    ClickAt({5, 5});
    engine::Log::DeliverPending();
    engine::Log::RemoveHook(hook);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("file:///etc/passwd"), std::string::npos);
}

TEST_F(QovRichTextTest, DebugBoxesOnePerRectangleInOneColourPerLinkTakingNoClicks) {
    Scan("<a href=u>ab</a><a href=v>cd</a><a href=w>e</a>");
    engine::VertexHelper vh;
    AddQuad(vh, 0, 0, 10, 20);
    AddQuad(vh, -20, -40, -10, -20);  // u: a second line
    AddQuad(vh, 40, 0, 50, 20);
    AddQuad(vh, 50, 0, 60, 20);
    text->InitHyperlinkBox(vh);  // w starts past the mesh: no box, but still a colour drawn
    text->AddVisibleBound();

    std::vector<engine::Image*> boxes;
    for (engine::Transform* child : rect->children()) {
        boxes.push_back(child->gameObject()->GetComponent<engine::Image>());
    }
    ASSERT_EQ(boxes.size(), 3u);
    const std::vector<std::string> names = {"GOBoundBox[u]", "GOBoundBox[u]", "GOBoundBox[v]"};
    const std::vector<Rect> placed = {{0, 0, 10, 20}, {-20, -40, 10, 20}, {40, 0, 20, 20}};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        ASSERT_NE(boxes[i], nullptr);
        EXPECT_EQ(boxes[i]->gameObject()->name(), names[i]);
        EXPECT_FALSE(boxes[i]->raycastTarget());
        EXPECT_EQ(boxes[i]->mesh().vertices.size(), 4u) << "drawn";
        EXPECT_FLOAT_EQ(boxes[i]->color().a, 0.2f);
        const engine::Rect r = boxes[i]->rectTransform()->rect();
        const engine::Vector3 at = boxes[i]->rectTransform()->localPosition();
        EXPECT_EQ(Rect(at.x + r.x, at.y + r.y, r.width, r.height), placed[i]) << i;
    }
    EXPECT_EQ(boxes[0]->color(), boxes[1]->color());
    EXPECT_NE(boxes[0]->color(), boxes[2]->color());
}

TEST_F(QovRichTextTest, TheTemplateFieldTurnsTheDebugBoxesOn) {
    RegisterWidgetComponents();
    struct Case {
        bool show;
        const char* text;
        std::size_t boxes;
    };
    for (const Case& c : {Case{false, "<a href=u>link</a>", 0}, Case{true, "<a href=u>link</a>", 1},
                          Case{true, "no link mark-up", 0}}) {
        const bool show = c.show;
        nlohmann::json fields = {{"text", c.text}, {"supportRichText", true}, {"fontSize", 40}};
        if (show) {
            fields["_showTestBound"] = true;
        }
        const nlohmann::json root = {
            {"name", "Linked"},
            {"components",
             {{{"type", "RectTransform"}, {"fields", {{"size", {600, 100}}}}}, {{"type", "QovRichText"}, {"fields", fields}}}}};
        engine::LoadResult<engine::Template> tpl = engine::Template::FromJson(root, "test");
        ASSERT_TRUE(tpl) << tpl.error();
        engine::GameObject* go = engine::Object::Instantiate(*tpl, rect->parent());
        auto* linked = go->GetComponent<QovRichText>();
        ASSERT_NE(linked, nullptr);
        EXPECT_EQ(linked->showTestBound(), show);
        loop_->Step(0.02);
        EXPECT_EQ(go->transform()->children().size(), c.boxes) << c.text << ", show " << show;
    }
}

}  // namespace
}  // namespace widgets
