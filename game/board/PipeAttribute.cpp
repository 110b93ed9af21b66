/*
 * Keeps the state of one grid cell and the links to its images, and supplies the static helpers
 * that choose and paint sprites. Image links come from the template fields first; FindImages then
 * fills the gaps by child name. RefreshPoint only hides images, while ResetBlock also forgets what
 * the cell showed. PaintPiece and ColourSprite touch no cell state, so they work on an image or
 * atlas passed in by the caller.
 */
#include "game/board/PipeAttribute.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/level/PipePiece.h"
#include "widgets/EditorReadOnlyAttribute.h"

namespace {

void Hide(engine::Image* image) {
    if (image != nullptr) {
        image->gameObject()->SetActive(false);
    }
}

}  // namespace

void PipeAttribute::RefreshPoint() {
    Hide(imgBg.get());
    Hide(imgPipe.get());
    Hide(imgPoint.get());
}

// The frame image, row, col, indexid and tipsLineNum are left alone, so a reset cell keeps its
// place in the grid.
void PipeAttribute::ResetBlock() {
    for (engine::Image* image : {imgBg.get(), imgPipe.get(), imgPoint.get()}) {
        if (image != nullptr) {
            image->gameObject()->SetActive(false);
            image->SetSprite(nullptr);
        }
    }
    color = ItemType::None;
    pipeType = PipeType::none;
    pipeDir = PipeDir::none;
}

void PipeAttribute::FindImages() {
    // The order must match kChildNames, because one index picks both the field and the child name.
    engine::Ref<engine::Image>* fields[4] = {&imgBg, &imgKuang, &imgPipe, &imgPoint};
    for (int i = 0; i < 4; ++i) {
        // A reference that is already set wins over the child of the same name.
        if (*fields[i]) {
            continue;
        }
        if (engine::Transform* child = transform()->Find(kChildNames[i])) {
            *fields[i] = child->GetComponent<engine::Image>();
        }
    }
}

bool PipeAttribute::PaintPiece(engine::Image& image, const engine::SpriteAtlas* atlas, int colour, int code) {
    // The code is checked before the image is touched, so a false result leaves sprite and
    // rotation as they were.
    std::optional<PipePiece> piece = PipePiece::ForCode(code);
    if (!piece) {
        return false;
    }
    const std::string name = PipePiece::SpriteName(colour, code);
    // With a null atlas the sprite is cleared, yet the rotation is still set and the result is
    // true.
    image.SetSprite(atlas != nullptr ? atlas->GetSprite(name) : nullptr);
    image.transform()->SetLocalEulerAngles({0, 0, static_cast<float>(piece->rotation)});
    return true;
}

std::shared_ptr<const engine::Sprite> PipeAttribute::ColourSprite(const engine::SpriteAtlas* atlas,
                                                                  int colour, const char* suffix) {
    if (atlas == nullptr || !IsRouteColour(colour)) {
        return nullptr;
    }
    return atlas->GetSprite(std::string(ColourWord(colour)) + suffix);
}

void PipeAttribute::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    // One integer serves the three enum fields in turn; each is assigned only when its read
    // succeeds, so an absent field keeps its default.
    int value = 0;
    if (ctx.Read(fields, "color", value)) {
        color = static_cast<ItemType>(value);
    }
    if (ctx.Read(fields, "pipeType", value)) {
        pipeType = static_cast<PipeType>(value);
    }
    if (ctx.Read(fields, "pipeDir", value)) {
        pipeDir = static_cast<PipeDir>(value);
    }
    ctx.Read(fields, "row", row);
    ctx.Read(fields, "col", col);
    ctx.Read(fields, "indexid", indexid);
    ctx.Read(fields, "tipsLineNum", tipsLineNum);
    ctx.ReadRef(fields, "imgBg", imgBg);
    ctx.ReadRef(fields, "imgKuang", imgKuang);
    ctx.ReadRef(fields, "imgPipe", imgPipe);
    ctx.ReadRef(fields, "imgPoint", imgPoint);
}

std::vector<engine::FieldInfo> PipeAttribute::EditorFields() {
    const auto readOnly = widgets::EditorReadOnlyAttribute::Marker();
    return {
        {.name = "color"},
        {.name = "pipeType"},
        {.name = "pipeDir"},
        {.name = "row", .attributes = {readOnly}},
        {.name = "col", .attributes = {readOnly}},
        {.name = "indexid", .attributes = {readOnly}},
        {.name = "tipsLineNum"},
        {.name = "imgBg", .attributes = {readOnly}},
        {.name = "imgKuang", .attributes = {readOnly}},
        {.name = "imgPipe", .attributes = {readOnly}},
        {.name = "imgPoint", .attributes = {readOnly}},
    };
}

void PipeAttribute::RemapReferences(const engine::CloneMap& map) {
    map.Remap(imgBg);
    map.Remap(imgKuang);
    map.Remap(imgPipe);
    map.Remap(imgPoint);
}
