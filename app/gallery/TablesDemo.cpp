/*
 * Shows the text table or the level table in a scroll list and switches its language. Awake
 * collects the table's keys, hooks up the language buttons and gives the list its length; the list
 * then asks for items through Render, which takes its text from EntryText. The current language is
 * kept in the player record rather than here, so the button colours and the texts follow the same
 * value.
 */
#include "app/gallery/TablesDemo.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/DataManager.h"
#include "shell/Tool.h"
#include "tables/AllLevelConfig.h"
#include "tables/LanguageTable.h"
#include "tables/TableKey.h"

// The keys are not copied, as Awake of the copy collects them again.
TablesDemo::TablesDemo(const TablesDemo& other)
    : Component(other),
      view_(other.view_),
      languages_(other.languages_),
      labelPath_(other.labelPath_),
      rows_(other.rows_),
      selectedColor_(other.selectedColor_),
      buttonColor_(other.buttonColor_) {}

void TablesDemo::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "view", view_);
    ctx.ReadRef(fields, "languages", languages_);
    ctx.Read(fields, "label", labelPath_);
    std::string rows = "texts";
    ctx.Read(fields, "rows", rows);
    // Every value other than "levels" selects the text table.
    rows_ = rows == "levels" ? Rows::Levels : Rows::Texts;
    ctx.Read(fields, "selectedColor", selectedColor_);
    ctx.Read(fields, "buttonColor", buttonColor_);
}

void TablesDemo::RemapReferences(const engine::CloneMap& map) {
    map.Remap(view_);
    map.Remap(languages_);
}

void TablesDemo::Awake() {
    keys_.clear();
    if (rows_ == Rows::Texts) {
        for (const auto& entry : LanguageTable::list()) keys_.push_back(entry.first);
    } else {
        for (const auto& entry : AllLevelConfig::list()) keys_.push_back(entry.first);
    }
    // Sorting fixes which key each entry index stands for, whatever order the table hands them out
    // in.
    std::sort(keys_.begin(), keys_.end());

    if (engine::RectTransform* buttons = languages_.get()) {
        for (int i = 0; i < buttons->childCount(); ++i) {
            engine::Transform* child = buttons->GetChild(i);
            auto* button = child != nullptr ? child->GetComponent<engine::Button>() : nullptr;
            if (button != nullptr) {
                // The child's index is the Language value. A child without a Button still uses up
                // its index, so adding or moving children shifts the languages of those after it.
                button->onClick().AddListener(this, [this, i] { SelectLanguage(i); });
            }
        }
    }
    ColourButtons();
    if (widgets::ScrollView* view = view_.get()) {
        view->onItemRender().AddListener(this, [this](std::int32_t entry, engine::RectTransform* item) {
            Render(entry, item);
        });
        // The length is set after the render listener is added, so items the list fills during
        // this call get their content too.
        view->SetNumItems(static_cast<std::uint32_t>(keys_.size()));
    }
}

void TablesDemo::SelectLanguage(std::int32_t language) {
    // Stored first, because both the button colours and the refreshed texts read it. The keys do
    // not depend on the language, so the list keeps its length and only needs a refresh.
    DataManager::Instance().playerData.curLanguage = language;
    ColourButtons();
    if (widgets::ScrollView* view = view_.get()) {
        view->RefreshList();
    }
}

std::string TablesDemo::EntryText(std::int32_t entry) const {
    // An index outside the table gives an empty text; the negative test must come before the cast
    // to an unsigned type.
    if (entry < 0 || static_cast<std::size_t>(entry) >= keys_.size()) {
        return {};
    }
    const double key = keys_[static_cast<std::size_t>(entry)];
    if (rows_ == Rows::Texts) {
        return tables::KeyText(key) + " " + Tool::GetLanguageStr(key);
    }
    const Class_AllLevelConfig& level = AllLevelConfig::Row(key);
    std::string text = tables::KeyText(key) + "  " + Tool::GetLanguageStr(level.TitleId);
    // An id of 0 means no text and adds no line. With tips 12 and 0 and pass text 30, the title is
    // followed by "• " with text 12 and "✓ " with text 30.
    for (double id : {level.tipID1, level.tipID2, level.PassId}) {
        if (id != 0) {
            text += "\n" + (id == level.PassId ? std::string("✓ ") : std::string("• ")) + Tool::GetLanguageStr(id);
        }
    }
    return text;
}

void TablesDemo::Render(std::int32_t entry, engine::RectTransform* item) {
    if (item == nullptr) {
        return;
    }
    if (auto* image = item->GetComponent<engine::Image>()) {
        image->SetColor(entry % 2 == 0 ? engine::Color{0.16f, 0.20f, 0.27f, 1.0f}
                                       : engine::Color{0.12f, 0.15f, 0.20f, 1.0f});
    }
    if (engine::Transform* label = item->Find(labelPath_)) {
        if (auto* text = label->GetComponent<engine::Text>()) {
            text->SetText(EntryText(entry));
        }
    }
}

void TablesDemo::ColourButtons() {
    engine::RectTransform* buttons = languages_.get();
    if (buttons == nullptr) {
        return;
    }
    const std::int32_t current = DataManager::Instance().playerData.curLanguage;
    for (int i = 0; i < buttons->childCount(); ++i) {
        if (auto* image = buttons->GetChild(i)->GetComponent<engine::Image>()) {
            // Compares the same child index that SelectLanguage receives; a current language with
            // no matching child leaves all buttons in the plain colour.
            image->SetColor(i == current ? selectedColor_ : buttonColor_);
        }
    }
}
