#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "widgets/ScrollView.h"

// Gallery pages of the scroll list: fills every item the list reports with its entry number
// and one of two colours by the entry's parity, and answers the page's ScrollTo and BackTop
// buttons. Once the list is built it lays out its bars again, so that scroll bars set to expand
// the viewport make room for the content the build sized.
class ScrollViewDemo : public engine::Component {
public:
    ScrollViewDemo() = default;
    ScrollViewDemo(const ScrollViewDemo& other);

    // Fields: view (ref to the ScrollView), label (path of the Text in an item, "Label"),
    // evenColor, oddColor, scrollToButton, backTopButton (refs to Buttons), scrollToEntry
    // (5000), scrollDuration (0.5 s), prefix (text before the number, "Entry ").
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    void Render(std::int32_t entry, engine::RectTransform* item);

    engine::Ref<widgets::ScrollView> view_;
    std::string labelPath_ = "Label";
    std::string prefix_ = "Entry ";
    engine::Color evenColor_{0.22f, 0.42f, 0.70f, 1.0f};
    engine::Color oddColor_{0.16f, 0.30f, 0.50f, 1.0f};
    engine::Ref<engine::Button> scrollToButton_;
    engine::Ref<engine::Button> backTopButton_;
    std::int32_t scrollToEntry_ = 5000;
    float scrollDuration_ = 0.5f;
};
