#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldMetadata.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "game/level/PipeTypes.h"

// One cell of the puzzle grid (the board's and the hint's). Its four child images draw the
// background tint, the frame, the pipe piece and the endpoint marker.
//
// Template fields: "color", "pipeType", "pipeDir" (numbers), "row", "col", "indexid",
// "tipsLineNum", and the image references "imgBg", "imgKuang", "imgPipe", "imgPoint". Image
// references left out are taken from the children of those names.
class PipeAttribute : public engine::Component {
public:
    // The children the cell template holds, in order; the board finds the marker at index 3.
    static constexpr const char* kChildNames[4] = {"imgBg", "imgKuang", "imgPipe", "imgPoint"};
    static constexpr int kPointChildIndex = 3;

    // Hides the tint, the pipe and the marker.
    void RefreshPoint();
    // Hides the tint, the pipe and the marker, clears their sprites and forgets colour and shape.
    void ResetBlock();
    // Fills the image fields that are not set from the children of the same names.
    void FindImages();

    // Paints piece `code` (1..10) of `colour` on an image: the atlas sprite colour word + the
    // piece's suffix, rotated by the piece's angle. A colour outside 1..10 names no sprite, so
    // the sprite is cleared. A code outside 1..10 changes nothing. True when painted.
    static bool PaintPiece(engine::Image& image, const engine::SpriteAtlas* atlas, int colour, int code);
    // The sprite colour word + suffix ("red" + "_bg"); null when the atlas or the sprite is missing.
    static std::shared_ptr<const engine::Sprite> ColourSprite(const engine::SpriteAtlas* atlas, int colour,
                                                              const char* suffix);

    // The editor's table of the fields: the seven cell fields the board fills are read-only.
    static std::vector<engine::FieldInfo> EditorFields();

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    ItemType color = ItemType::None;
    PipeType pipeType = PipeType::none;
    PipeDir pipeDir = PipeDir::none;
    int row = 0;
    int col = 0;
    int indexid = 0;
    int tipsLineNum = -2;
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Image> imgKuang;
    engine::Ref<engine::Image> imgPipe;
    engine::Ref<engine::Image> imgPoint;

protected:
    void Awake() override { FindImages(); }
};
