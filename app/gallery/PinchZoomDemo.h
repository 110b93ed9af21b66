#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "widgets/PinchZoom.h"

// Gallery page "PinchZoom": an image under a PinchZoom and a label with its scale. With a mouse
// and no touch screen, Ctrl + left drag pinches: the pointer is one finger and its mirror image
// about the image's centre the other.
class PinchZoomDemo : public engine::Component {
public:
    PinchZoomDemo() = default;
    PinchZoomDemo(const PinchZoomDemo& other);

    // Fields: zoom (ref to the object with the PinchZoom), label (ref to a Text).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    // Platform finger ids of the two mouse-made fingers, far from any real finger's.
    static constexpr long long kMouseFinger = 1'000'001;
    static constexpr long long kMirrorFinger = 1'000'002;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Runs after the host's input step: turns a Ctrl + drag into two touches.
    void EmulatePinch();

    engine::Ref<widgets::PinchZoom> zoom_;
    engine::Ref<engine::Text> label_;
    int system_ = 0;
    bool emulating_ = false;
};
