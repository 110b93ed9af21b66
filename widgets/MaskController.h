#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Camera.h"
#include "widgets/GuaCaiPiao.h"

namespace widgets {

// Feeds the primary mouse button and the pointer to a scratch card, every frame: a press,
// then (while held, the press frame included) a paint step at the pointer, then a release.
class MaskController : public engine::Component {
public:
    MaskController() = default;
    MaskController(const MaskController& other);

    // Set in the editor; the controller reads neither camera.
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> maskCamera;
    engine::Ref<GuaCaiPiao> guaCaiPiao;

    // Fields: mainCamera, maskCamera, guaCaiPiao (object references).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Update() override;

private:
    bool logged_ = false;
};

}  // namespace widgets
