/*
 * Draws a generator cell by cloning images from a template chosen by its pipeType and pipeDir,
 * then giving the clones sprites for its colour. RefreshPoint does the whole redraw from the
 * current fields, so changing a field has no visible effect until it runs again. The owning
 * UIEditor supplies the templates, which is why OnValidate finds it before redrawing.
 */
#include "game/editor/EditorBlock.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/editor/EditorPipeTpl.h"
#include "game/editor/EditorSprites.h"
#include "game/editor/UIEditor.h"
#include "game/generator/PipeLevelGenerator.h"

namespace {

// Clears the reference as well, so a redraw that makes no replacement leaves it empty instead of
// pointing at an object about to be destroyed.
void Drop(engine::Ref<engine::Image>& image) {
    if (engine::Image* img = image.get()) {
        // Hidden at once: destruction waits for the end of the frame, after drawing.
        img->gameObject()->SetActive(false);
        engine::Object::Destroy(img->gameObject());
    }
    image.reset();
}

std::string SpriteName(const engine::Image& image) {
    return image.sprite() != nullptr ? image.sprite()->name() : std::string();
}

// Keeps `out` and logs when the number names no value of the enumeration (0..last).
template <class Enum>
void ReadEnum(const nlohmann::json& fields, const char* key, Enum last, Enum& out,
              engine::TemplateContext& ctx) {
    // Starts from the current value and writes `out` only after the range check, so a missing or
    // out-of-range field leaves the default in place.
    int value = static_cast<int>(out);
    if (!ctx.Read(fields, key, value)) {
        return;
    }
    if (value < 0 || value > static_cast<int>(last)) {
        engine::Log::Error(ctx.sourceName() + ": EditorBlock." + key + " " + std::to_string(value) +
                           " is outside 0.." + std::to_string(static_cast<int>(last)));
        return;
    }
    out = static_cast<Enum>(value);
}

}  // namespace

void EditorBlock::RefreshPoint() {
    Drop(imgBg);
    Drop(imgPipe);
    Drop(imgPoint);

    UIEditor* owner = editor.get();
    const EditorPipeTpl* tpl =
        owner != nullptr ? owner->FindTemplate(PipeLevelGenerator::TemplateKey(pipeType, pipeDir)) : nullptr;
    if (tpl == nullptr) {
        return;
    }
    // Each copy is parented to this cell and named after its role; the result is null when the
    // object or its Image cannot be made.
    auto clone = [this](const engine::Image& source, const char* name) {
        engine::GameObject* copy = engine::Object::Instantiate(source.gameObject(), transform());
        if (copy == nullptr) {
            return static_cast<engine::Image*>(nullptr);
        }
        copy->SetName(name);
        return copy->GetComponent<engine::Image>();
    };
    // Builds a path directly under the root, for example "Images/pipe/red_init" from a template
    // sprite "blue_init" on a red cell.
    auto colouredPath = [this](const engine::Image& source) {
        return std::string(EditorSprites::kRoot) +
               PipeLevelGenerator::ColouredSpriteName(SpriteName(source), color);
    };

    if (pipeType != PipeType::none) {
        if (const engine::Image* source = tpl->imgPipe.get()) {
            engine::Image* image = clone(*source, "imgPipe");
            const std::string name = PipeLevelGenerator::ColouredSpriteName(SpriteName(*source), color);
            auto sprite = EditorSprites::FindInFolder(PipeLevelGenerator::ColourFolder(color), name);
            // A pipe with no sprite in the cell's colour keeps the template's own sprite. The
            // point and background below differ: they take whatever Load returns, even null.
            if (image != nullptr && sprite != nullptr) {
                image->SetSprite(std::move(sprite));
            }
            imgPipe = image;
        }
        if (const engine::Image* source = tpl->imgPoint.get()) {
            if (engine::Image* image = clone(*source, "imgPoint")) {
                image->SetSprite(EditorSprites::Load(colouredPath(*source)));
                imgPoint = image;
            }
        }
    }
    if (const engine::Image* source = tpl->imgBg.get()) {
        if (engine::Image* image = clone(*source, "imgBg")) {
            // The background is cloned last but must lie beneath the pipe and point, so it moves
            // to the front of the sibling order, which is drawn first.
            image->transform()->SetAsFirstSibling();
            image->SetSprite(EditorSprites::Load(colouredPath(*source)));
            imgBg = image;
        }
    }
}

// Looks the editor up afresh, replacing any reference set earlier.
void EditorBlock::OnValidate() {
    editor = GetComponentInParent<UIEditor>(true);
    RefreshPoint();
}

void EditorBlock::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    if (!ctx.ReadRef(fields, "editor", editor)) {
        editor = GetComponentInParent<UIEditor>(true);
    }
    // The enumerator passed here is the highest accepted value; one added after it in the
    // enumeration is refused until this bound moves too.
    ReadEnum(fields, "color", ItemType::Bpurple, color, ctx);
    ReadEnum(fields, "pipeType", PipeType::normal, pipeType, ctx);
    ReadEnum(fields, "pipeDir", PipeDir::none, pipeDir, ctx);
    ctx.Read(fields, "row", row);
    ctx.Read(fields, "column", column);
    ctx.Read(fields, "indexid", indexid);
}

void EditorBlock::RemapReferences(const engine::CloneMap& map) {
    map.Remap(editor);
    map.Remap(imgBg);
    map.Remap(imgPipe);
    map.Remap(imgPoint);
}
