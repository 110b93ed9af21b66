/*
 * Collects the background, pipe and point images of one template, either from explicit references
 * or from children with fixed names.
 */
#include "game/editor/EditorPipeTpl.h"

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace {

engine::Image* ChildImage(const engine::Transform* parent, const char* name) {
    const engine::Transform* child = parent->Find(name);
    return child != nullptr ? child->gameObject()->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void EditorPipeTpl::OnValidate() {
    imgBg = ChildImage(transform(), "imgBg");
    imgPipe = ChildImage(transform(), "imgPipe");
    imgPoint = ChildImage(transform(), "imgPoint");
}

void EditorPipeTpl::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    bool named = ctx.ReadRef(fields, "imgBg", imgBg);
    // ReadRef stands before `||` so that it runs even when an earlier field was named. One named
    // field is enough to skip the child lookup, so the others are not filled in from children.
    named = ctx.ReadRef(fields, "imgPipe", imgPipe) || named;
    named = ctx.ReadRef(fields, "imgPoint", imgPoint) || named;
    if (!named) {
        OnValidate();
    }
}

void EditorPipeTpl::RemapReferences(const engine::CloneMap& map) {
    map.Remap(imgBg);
    map.Remap(imgPipe);
    map.Remap(imgPoint);
}
