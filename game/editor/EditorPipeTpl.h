#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

// One image template of the pipe level generator: the images a cell of one kind shows, drawn
// in blue. The object's name is the key of the kind it draws ("startleft", "normalhor").
class EditorPipeTpl : public engine::Component {
public:
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Image> imgPipe;   // may be missing
    engine::Ref<engine::Image> imgPoint;  // may be missing

    // Takes the images of the children named "imgBg", "imgPipe" and "imgPoint" (none where a
    // child is missing).
    void OnValidate();

    // Fields: imgBg, imgPipe, imgPoint (image refs). A template that names none of them takes
    // them from its children, as OnValidate does.
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;
};
