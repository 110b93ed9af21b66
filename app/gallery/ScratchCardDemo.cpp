#include "app/gallery/ScratchCardDemo.h"

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

void ScratchCardDemo::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.Read(fields, "world", world_);
}

void ScratchCardDemo::RemapReferences(const engine::CloneMap& map) {
    map.Remap(world_);
}

void ScratchCardDemo::Awake() {
    // World renderers below a canvas would live in the canvas's units; the card's cameras,
    // collider and brush work in world units, so the scene becomes a root of its own (it goes
    // with the page's scene).
    if (engine::GameObject* world = world_.get()) {
        world->transform()->SetParent(nullptr, false);
    }
    // Renderers outside canvases are drawn under them: the page's plain background would cover
    // the card, so the window clear colour shows round it instead.
    if (engine::GameObject* background = engine::Scene::Find("Canvas/Background")) {
        background->SetActive(false);
    }
}
