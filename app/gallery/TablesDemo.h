#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "widgets/ScrollView.h"

// Gallery pages "Texts" and "Levels": the text table or the level table in a scroll list, in the
// player's current language, with one button per language above the list. "Texts" shows every
// row as "id text"; "Levels" every level with its title, tips and pass text.
class TablesDemo : public engine::Component {
public:
    enum class Rows { Texts, Levels };

    TablesDemo() = default;
    TablesDemo(const TablesDemo& other);

    // Fields: view (ref to the ScrollView), label (path of the Text in an item, "Label"),
    // rows ("texts" or "levels"), languages (ref to the object whose children are the language
    // buttons, in Language value order), selectedColor and buttonColor of those buttons.
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Shows the tables in `language` (a Language value) and remembers it in the player record.
    void SelectLanguage(std::int32_t language);
    // The text an entry of the list shows.
    std::string EntryText(std::int32_t entry) const;

protected:
    void Awake() override;

private:
    void Render(std::int32_t entry, engine::RectTransform* item);
    void ColourButtons();

    engine::Ref<widgets::ScrollView> view_;
    engine::Ref<engine::RectTransform> languages_;
    std::string labelPath_ = "Label";
    Rows rows_ = Rows::Texts;
    engine::Color selectedColor_{0.85f, 0.55f, 0.20f, 1.0f};
    engine::Color buttonColor_{0.23f, 0.36f, 0.62f, 1.0f};
    // The table's keys in ascending order: entry i of the list shows keys_[i].
    std::vector<double> keys_;
};
