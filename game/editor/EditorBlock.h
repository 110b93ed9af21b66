#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/PipeTypes.h"

namespace engine {
class Image;
}

class UIEditor;

// One cell of the pipe level generator's grid. It shows its kind by cloning the images of the
// generator's template for that kind, recoloured for the cell's colour.
class EditorBlock : public engine::Component {
public:
    engine::Ref<UIEditor> editor;
    ItemType color = ItemType::None;
    PipeType pipeType = PipeType::none;
    PipeDir pipeDir = PipeDir::none;
    // The images RefreshPoint made; they belong to the cell and are replaced on every redraw.
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Image> imgPipe;
    engine::Ref<engine::Image> imgPoint;
    int row = 0;
    int column = 0;
    int indexid = 0;

    bool IsEmpty() const { return pipeType == PipeType::none; }

    // Redraws the cell: drops its images, then clones those of the editor's template for the
    // cell's kind (pipe and point only on a route; the background below everything), with every
    // "blue" in their sprite names replaced by the cell's colour. No template: the cell shows
    // nothing.
    void RefreshPoint();

    // Takes the UIEditor above the cell as its editor, then redraws it.
    void OnValidate();

    // Fields: editor (ref; without it the UIEditor above the cell), color, pipeType, pipeDir
    // (numbers), row, column, indexid.
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override { RefreshPoint(); }
};
