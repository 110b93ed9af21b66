/*
 * Turns pointer input into line strokes, one frame at a time. Update first opens a stroke when a
 * press begins and then adds the pointer's position, so the pressing frame already gives the new
 * stroke its first point. `lr`, `index` and `colliderPos` describe the current stroke only;
 * finished strokes live on as child objects that nothing here refers to.
 */
#include "game/board/DrawColliderLine.h"

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"

namespace {

// The primary button or the first finger.
bool PointerDown() {
    // The mouse is asked first; a touch counts only when no button went down in this frame.
    if (engine::Input::GetMouseButtonDown(0)) {
        return true;
    }
    return engine::Input::touchCount() > 0 &&
           engine::Input::GetTouch(0).phase == engine::Input::TouchPhase::Began;
}

// Writes `screen` only when it returns true.
bool PointerHeld(engine::Vector3& screen) {
    if (engine::Input::GetMouseButton(0)) {
        screen = engine::Input::mousePosition();
        return true;
    }
    if (engine::Input::touchCount() > 0) {
        const engine::Input::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase != engine::Input::TouchPhase::Ended &&
            touch.phase != engine::Input::TouchPhase::Canceled) {
            screen = engine::Vector3(touch.position);
            return true;
        }
    }
    return false;
}

}  // namespace

void DrawColliderLine::Update() {
    if (PointerDown()) {
        BeginStroke();
    }
    AddPoint();
}

void DrawColliderLine::BeginStroke() {
    colliderPos.clear();
    engine::GameObject* original = line.get();
    if (original == nullptr) {
        return;
    }
    engine::GameObject* stroke = engine::Object::Instantiate(original, transform());
    // Position and rotation are set in world space, so the clone starts where the template stands
    // and unrotated, however this object is turned.
    if (stroke == nullptr) {
        return;
    }
    stroke->transform()->SetPosition(original->transform()->position());
    stroke->transform()->SetEulerAngles({0, 0, 0});
    lr = stroke->GetComponent<engine::LineRenderer>();
    // A clone without a LineRenderer leaves `lr` empty, and AddPoint then adds nothing until a
    // later press makes a usable stroke.
    if (engine::LineRenderer* renderer = lr.get()) {
        renderer->SetStartWidth(LineWidth);
        renderer->SetEndWidth(LineWidth);
        renderer->SetStartColor({220 / 255.0f, 36 / 255.0f, 31 / 255.0f, 1.0f});
        renderer->SetEndColor({66 / 255.0f, 159 / 255.0f, 255 / 255.0f, 1.0f});
    }
    index = 0;
}

void DrawColliderLine::AddPoint() {
    engine::Vector3 screen;
    if (!PointerHeld(screen)) {
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    engine::LineRenderer* renderer = lr.get();
    if (camera == nullptr || renderer == nullptr) {
        return;
    }
    screen.z = 1.0f;
    const engine::Vector3 p = camera->ScreenToWorldPoint(screen);
    // This compares squared lengths, so the limit is a move of about 0.00001 world units.
    // `upPoint` is kept between strokes.
    if ((p - upPoint).sqrMagnitude() < 9.9999994e-11f) {
        return;  // the pointer held still
    }
    // `index` is the number of points, so the new point goes to `index - 1`: the third point sets
    // the count to 3 and fills slot 2.
    ++index;
    renderer->SetPositionCount(index);
    renderer->SetPosition(index - 1, p);
    colliderPos.push_back(p.xy());
    upPoint = p;
}

void DrawColliderLine::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.Read(fields, "line", line);
    ctx.Read(fields, "Knob", Knob);
}

void DrawColliderLine::RemapReferences(const engine::CloneMap& map) {
    map.Remap(line);
    map.Remap(Knob);
    map.Remap(lr);
}
