/*
 * Fills the items of a scroll list on demand and drives the list from two buttons. Awake
 * subscribes Render to the list's item event, and each report of an entry then colours the item
 * and writes its number. Items are found by component and path, so a template may leave out the
 * image or the label.
 */
#include "app/gallery/ScrollViewDemo.h"

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Copies the settings and references but no listeners; the copy subscribes itself in its own
// Awake.
ScrollViewDemo::ScrollViewDemo(const ScrollViewDemo& other)
    : Component(other),
      view_(other.view_),
      labelPath_(other.labelPath_),
      prefix_(other.prefix_),
      evenColor_(other.evenColor_),
      oddColor_(other.oddColor_),
      scrollToButton_(other.scrollToButton_),
      backTopButton_(other.backTopButton_),
      scrollToEntry_(other.scrollToEntry_),
      scrollDuration_(other.scrollDuration_) {}

void ScrollViewDemo::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "view", view_);
    ctx.Read(fields, "label", labelPath_);
    ctx.Read(fields, "prefix", prefix_);
    ctx.Read(fields, "evenColor", evenColor_);
    ctx.Read(fields, "oddColor", oddColor_);
    ctx.ReadRef(fields, "scrollToButton", scrollToButton_);
    ctx.ReadRef(fields, "backTopButton", backTopButton_);
    ctx.Read(fields, "scrollToEntry", scrollToEntry_);
    ctx.Read(fields, "scrollDuration", scrollDuration_);
}

// Only the references need remapping to the cloned objects; the colours, texts and numbers are
// plain values.
void ScrollViewDemo::RemapReferences(const engine::CloneMap& map) {
    map.Remap(view_);
    map.Remap(scrollToButton_);
    map.Remap(backTopButton_);
}

void ScrollViewDemo::Awake() {
    widgets::ScrollView* view = view_.get();
    if (view == nullptr) {
        return;
    }
    view->onItemRender().AddListener(this, [this](std::int32_t entry, engine::RectTransform* item) { Render(entry, item); });
    // The click handlers keep their own Ref and test it on each click, so a button that outlives
    // the list does nothing.
    engine::Ref<widgets::ScrollView> target = view_;
    if (engine::Button* b = scrollToButton_.get()) {
        b->onClick().AddListener(this, [this, target] {
            if (target) {
                target->ScrollTo(scrollToEntry_, scrollDuration_);
            }
        });
    }
    if (engine::Button* b = backTopButton_.get()) {
        b->onClick().AddListener(this, [target] {
            if (target) {
                target->BackTop();
            }
        });
    }
}

// Sets both colour and text every time, since an item may have shown another entry before. With
// the default prefix, entry 7 gets the odd colour and the text "Entry 7".
void ScrollViewDemo::Render(std::int32_t entry, engine::RectTransform* item) {
    if (item == nullptr) {
        return;
    }
    if (auto* image = item->GetComponent<engine::Image>()) {
        image->SetColor(entry % 2 == 0 ? evenColor_ : oddColor_);
    }
    if (engine::Transform* label = item->Find(labelPath_)) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            text->SetText(prefix_ + std::to_string(entry));
        }
    }
}
