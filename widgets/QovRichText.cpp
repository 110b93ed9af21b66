/*
 * Turns a text's link mark-up into click rectangles and opens the address under a click. A mesh
 * build draws the text, scans it for links counted in drawn characters, then turns those counts
 * into vertex ranges and boxes. The scan and the boxing share the link list, and the scan has to
 * come first, because it replaces the list with entries that have no boxes yet. A click asks for
 * the mesh before it reads the boxes, then compares them with the pointer in the text's local
 * space.
 */
#include "widgets/QovRichText.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Utf8.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichTextMarkup.h"

namespace widgets {

namespace {

// A pair is removed only when both ends match and there are at least two characters, so a lone
// quote or a mixed pair stays as written.
std::string Unquoted(std::u32string_view address) {
    if (address.size() >= 2 && (address.front() == U'"' || address.front() == U'\'') &&
        address.back() == address.front()) {
        address = address.substr(1, address.size() - 2);
    }
    return engine::Utf8::Encode(address);
}

// A box growing over mesh vertices.
struct RunningBox {
    float xMin, yMin, xMax, yMax;
    explicit RunningBox(engine::Vector3 p) : xMin(p.x), yMin(p.y), xMax(p.x), yMax(p.y) {}
    void Grow(engine::Vector3 p) {
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    engine::Rect rect() const { return engine::Rect::MinMax(xMin, yMin, xMax, yMax); }
};

}  // namespace

void QovRichText::OnPopulateMesh(engine::VertexHelper& vh) {
    Text::OnPopulateMesh(vh);
    GetOutputText(text());
    InitHyperlinkBox(vh);
}

std::string QovRichText::GetOutputText(const std::string& outputText) {
    _hyperlinkInfoList.clear();
    const std::u32string cps = engine::Utf8::Decode(outputText);
    const engine::RichTextMarkup markup = engine::RichTextMarkup::Parse(cps);
    // Tags are drawn only when the text shows its mark-up as written.
    const bool tagsHidden = supportRichText();

    // One cursor serves all links and moves forward only, which relies on the links coming in text
    // order. For "ab ", a link tag and "cd", StartIndex is 2 and EndIndex 4 while tags are hidden;
    // a drawn tag of nine counted characters makes them 11 and 13.
    std::string counted;
    std::int32_t units = 0;
    std::size_t walked = 0;
    auto countUpTo = [&](std::size_t end) {
        for (; walked < end; ++walked) {
            char32_t c = cps[walked];
            if (c == U' ' || c == U'\n' || (tagsHidden && markup.IsTag(walked))) {
                continue;
            }
            // A code point past 0xFFFF is two 16-bit units, so it moves the indexes by 2 although
            // it is appended to the result once.
            units += c > 0xFFFF ? 2 : 1;
            engine::Utf8::Append(counted, c);
        }
    };
    for (const engine::RichTextMarkup::Element& link : markup.links()) {
        HyperlinkInfo info;
        countUpTo(link.textBegin);
        info.StartIndex = units;
        countUpTo(link.textEnd);
        info.EndIndex = units;
        info.Name = Unquoted(std::u32string_view(cps).substr(link.valueBegin, link.valueEnd - link.valueBegin));
        _hyperlinkInfoList.push_back(std::move(info));
    }
    countUpTo(cps.size());
    return counted;
}

void QovRichText::InitHyperlinkBox(const engine::VertexHelper& toFill) {
    const std::vector<engine::UIVertex>& verts = toFill.vertices();
    const std::int64_t count = static_cast<std::int64_t>(verts.size());
    for (HyperlinkInfo& info : _hyperlinkInfoList) {
        info.BoxList.clear();
        // Four vertices per counted unit: indexes 2 to 4 give vertices 8 up to, but not including,
        // 16. The product is taken in 64 bits so that a large index cannot overflow.
        const std::int64_t first = std::int64_t{4} * info.StartIndex;
        // A link past the end of the mesh keeps an empty BoxList and so cannot be clicked.
        if (first >= count) {
            continue;
        }
        RunningBox box(verts[static_cast<std::size_t>(first)].position);
        const std::int64_t last = std::min(std::int64_t{4} * info.EndIndex, count);
        for (std::int64_t i = first; i < last; ++i) {
            const engine::Vector3 p = verts[static_cast<std::size_t>(i)].position;
            // The box starts at the link's first vertex, so a link that begins at x 40 and goes on
            // at x 0 is closed there and gets a second rectangle.
            if (p.x < box.xMin) {
                // The link goes on in a new line.
                info.BoxList.push_back(box.rect());
                box = RunningBox(p);
            } else {
                box.Grow(p);
            }
        }
        info.BoxList.push_back(box.rect());
    }
}

void QovRichText::InitHyperlinkInfo() {
    GetOutputText(text());
}

// The boxes picture BoxList at the time of the call: later mesh builds do not move them, and a
// second call adds a second set.
void QovRichText::AddVisibleBound() {
    for (const HyperlinkInfo& info : _hyperlinkInfoList) {
        const float r = engine::Random::value();
        const float g = engine::Random::value();
        const float b = engine::Random::value();
        for (const engine::Rect& box : info.BoxList) {
            engine::GameObject* go = engine::GameObject::Create("GOBoundBox[" + info.Name + "]");
            auto* rect = go->AddComponent<engine::RectTransform>();
            rect->SetParent(transform(), false);
            rect->SetSizeDelta(box.size());
            rect->SetLocalPosition({box.center().x, box.center().y, 0.0f});
            auto* image = go->AddComponent<engine::Image>();
            image->SetSprite(engine::Image::WhiteSprite());  // an image without a sprite draws nothing
            image->SetColor({r, g, b, 0.2f});
            image->SetRaycastTarget(false);
        }
    }
}

void QovRichText::Start() {
    if (_showTestBound) {
        (void)mesh();  // meshes are built on demand: the boxes show the text as it starts
        AddVisibleBound();
    }
}

void QovRichText::OnPointerClick(engine::PointerEventData& eventData) {
    (void)mesh();  // rectangles of the text as it now stands, also when no frame was drawn
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), eventData.position,
                                                                         eventData.pressEventCamera, local)) {
        return;
    }
    for (const HyperlinkInfo& info : _hyperlinkInfoList) {
        for (const engine::Rect& box : info.BoxList) {
            if (box.Contains(local)) {
                OpenLink(info.Name);
                return;
            }
        }
    }
}

bool QovRichText::IsOpenableAddress(const std::string& address) {
    auto startsWith = [&](std::string_view scheme) {
        if (address.size() < scheme.size()) {
            return false;
        }
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) {
                return false;
            }
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

void QovRichText::OpenLink(const std::string& address) const {
    if (!IsOpenableAddress(address)) {
        engine::Log::Warning("QovRichText: link \"" + address + "\" is not an http or https address; not opened");
        return;
    }
    engine::Application::OpenURL(address);
}

void QovRichText::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    Text::Deserialize(fields, ctx);
    ctx.Read(fields, "_showTestBound", _showTestBound);
}

}  // namespace widgets
