/*
 * Passes the primary mouse button on to the scratch card each frame, testing press, then hold,
 * then release, so the card receives the steps of a stroke in that order.
 */
#include "widgets/MaskController.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Input.h"

namespace widgets {

// logged_ is not copied, so a copy without a card reports it for itself.
MaskController::MaskController(const MaskController& other)
    : Component(other), mainCamera(other.mainCamera), maskCamera(other.maskCamera), guaCaiPiao(other.guaCaiPiao) {}

void MaskController::Update() {
    GuaCaiPiao* card = guaCaiPiao.get();
    if (card == nullptr) {
        // Update runs every frame; the flag limits the error to one entry per component.
        if (!logged_) {
            logged_ = true;
            engine::Log::Error("MaskController on " + gameObject()->name() +
                               ": guaCaiPiao is not set, so the pointer goes nowhere");
        }
        return;
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        card->MouseDown();
    }
    if (engine::Input::GetMouseButton(0)) {
        const engine::Vector3 p = engine::Input::mousePosition();
        // The position is handed over as the input reports it, with z set to 0; neither camera
        // converts it.
        card->MouseDrag({p.x, p.y, 0.0f});
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        card->MouseUp();
    }
}

void MaskController::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "mainCamera", mainCamera);
    ctx.ReadRef(fields, "maskCamera", maskCamera);
    ctx.ReadRef(fields, "guaCaiPiao", guaCaiPiao);
}

void MaskController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(mainCamera);
    map.Remap(maskCamera);
    map.Remap(guaCaiPiao);
}

}  // namespace widgets
