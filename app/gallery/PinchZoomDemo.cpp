/*
 * Turns a Ctrl + left drag into two finger events and shows the zoom's current scale. While the
 * component is enabled, a frame system runs EmulatePinch early in each frame, and LateUpdate
 * writes the label after the frame's updates. The flag emulating_ carries the gesture from one
 * frame to the next, so that it goes down, moves and up in order.
 */
#include "app/gallery/PinchZoomDemo.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Template.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

// After the UI host's input step (order -100), before anything reads the touches.
constexpr int kAfterHostInput = -50;

}  // namespace

// The system id and the gesture flag are left out: a copy registers its own system in OnEnable.
PinchZoomDemo::PinchZoomDemo(const PinchZoomDemo& other)
    : Component(other), zoom_(other.zoom_), label_(other.label_) {}

void PinchZoomDemo::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "zoom", zoom_);
    ctx.ReadRef(fields, "label", label_);
}

void PinchZoomDemo::RemapReferences(const engine::CloneMap& map) {
    map.Remap(zoom_);
    map.Remap(label_);
}

void PinchZoomDemo::OnEnable() {
    // The system holds a Ref instead of a bare pointer, so a call after the component is gone
    // finds null and does nothing.
    engine::Ref<PinchZoomDemo> self(this);
    system_ = engine::FrameLoop::AddSystem(
        engine::FramePoint::EarlyUpdate,
        [self] {
            if (PinchZoomDemo* demo = self.get()) {
                demo->EmulatePinch();
            }
        },
        kAfterHostInput);
}

void PinchZoomDemo::OnDisable() {
    engine::FrameLoop::RemoveSystem(system_);
    system_ = 0;
}

void PinchZoomDemo::EmulatePinch() {
    using engine::Input;
    using engine::InputEvent;
    widgets::PinchZoom* zoom = zoom_.get();
    auto* rect = zoom != nullptr ? dynamic_cast<engine::RectTransform*>(zoom->transform()) : nullptr;
    const bool ctrl = Input::GetKey(engine::KeyCode::LeftControl) || Input::GetKey(engine::KeyCode::RightControl);
    const bool wanted = rect != nullptr && ctrl && Input::GetMouseButton(0);
    // Without a gesture wanted or under way nothing is sent, and real touches and the plain mouse
    // stay as they are. When the keys are released, emulating_ is still true, so the code goes on
    // to lift the fingers.
    if (!wanted && !emulating_) {
        return;
    }
    const int height = engine::Application::screenHeight();
    const engine::Vector3 mouse = Input::mousePosition();
    engine::Vector2 centre = mouse.xy();
    if (rect != nullptr) {
        const auto corners = rect->GetWorldCorners();
        // The midpoint of two opposite corners is the centre wherever the pivot lies. If the rect
        // has gone in mid-gesture, centre stays at the mouse and both fingers are still lifted.
        centre = engine::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    }
    // With the centre at (400, 300) and the mouse at (500, 350), the mirror is (300, 250); on a
    // screen 720 high the two are sent with y 370 and 470.
    const engine::Vector2 mirror = centre * 2.0f - mouse.xy();
    // Input events count pixel rows from the top.
    auto send = [height](InputEvent::Type type, long long finger, engine::Vector2 screen) {
        InputEvent e;
        e.type = type;
        e.fingerId = finger;
        e.position = {screen.x, static_cast<float>(height) - screen.y};
        Input::Apply(e, height);
    };
    if (wanted) {
        // Only the first frame of a gesture sends FingerDown; later ones move the same two finger
        // ids.
        const InputEvent::Type type = emulating_ ? InputEvent::Type::FingerMove : InputEvent::Type::FingerDown;
        send(type, kMouseFinger, mouse.xy());
        send(type, kMirrorFinger, mirror);
        emulating_ = true;
    } else {
        send(InputEvent::Type::FingerUp, kMouseFinger, mouse.xy());
        send(InputEvent::Type::FingerUp, kMirrorFinger, mirror);
        emulating_ = false;
    }
}

void PinchZoomDemo::LateUpdate() {
    widgets::PinchZoom* zoom = zoom_.get();
    engine::Text* label = label_.get();
    if (zoom == nullptr || label == nullptr) {
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "scale %.2f", zoom->transform()->localScale().x);
    // The text is set only when the two shown decimals change, not in every frame.
    if (label->text() != text) {
        label->SetText(text);
    }
}
