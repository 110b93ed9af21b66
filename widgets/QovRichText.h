#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"

namespace widgets {

// A text whose link mark-up "<a href=ADDRESS>text</a>" can be clicked. After every mesh build it
// numbers the drawn characters (each owns one quad of four vertices of the mesh), finds the
// quads of each link's text and keeps one click rectangle per line piece of the link; a click in
// a rectangle opens the first link it belongs to. Only http and https addresses open; others
// are logged and dropped. The mark-up is read as the text layer reads it (RichTextMarkup), so
// the rectangles lie on the link's characters whether rich text is on (tags draw nothing) or
// off (tags are drawn as text).
class QovRichText : public engine::Text, public engine::IPointerClickHandler {
public:
    struct HyperlinkInfo {
        // Drawn characters (16-bit text units, spaces and line feeds not counted) before the
        // link's text, and one past its last.
        std::int32_t StartIndex = 0;
        std::int32_t EndIndex = 0;
        // The address, without one pair of surrounding quotes.
        std::string Name;
        // In the local space of the text's rectangle, where the mesh lies.
        std::vector<engine::Rect> BoxList;
    };

    void OnPopulateMesh(engine::VertexHelper& vh) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // Scans `outputText` for links and replaces the link list (rectangles empty). Gives back the
    // counted characters, the ones the indexes number, as UTF-8.
    std::string GetOutputText(const std::string& outputText);
    // Fills every link's rectangles from a mesh of the text.
    void InitHyperlinkBox(const engine::VertexHelper& toFill);
    // The scan of the current text alone, without rectangles.
    void InitHyperlinkInfo();
    // Makes one translucent box object per rectangle (named "GOBoundBox[ADDRESS]"), one random
    // colour per link; none of them takes the pointer.
    void AddVisibleBound();

    const std::vector<HyperlinkInfo>& hyperlinks() const { return _hyperlinkInfoList; }
    bool showTestBound() const { return _showTestBound; }

    // Whether a link address may be opened: http and https only.
    static bool IsOpenableAddress(const std::string& address);

    // Fields (besides the text's): _showTestBound (false): make the debug boxes at start, from
    // the mesh as built then.
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;

protected:
    void Start() override;

private:
    void OpenLink(const std::string& address) const;

    std::vector<HyperlinkInfo> _hyperlinkInfoList;
    bool _showTestBound = false;
};

}  // namespace widgets
