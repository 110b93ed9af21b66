/*
 * Paints pointer strokes into a mask texture by means of a paint camera, a line brush and two
 * stroke textures. Start takes the camera's own target as the mask before anything redirects the
 * camera; a press then clears the stroke textures and leaves the camera aimed at currentRT. Each
 * drag step lays the brush between the last hit and the new one, renders it and composites the
 * result, and a release closes the stroke. The camera's target and clear flags carry over between
 * calls, so a press has to come before the drag steps.
 */
#include "widgets/GuaCaiPiao.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Input.h"
#include "engine/ui/Physics.h"
#include "widgets/WidgetMath.h"

namespace widgets {

namespace {

constexpr engine::Color kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The cases are the bits of the enum Need, written as numbers because that enum is private to the
// class. Both lists must change together; kMainCamera falls to the default.
const char* NeedName(std::uint32_t need) {
    switch (need) {
        case 1u << 0: return "rtCamera";
        case 1u << 1: return "the paint camera's target texture";
        case 1u << 2: return "currentRT";
        case 1u << 3: return "previrousRT";
        case 1u << 4: return "blitMaterial";
        case 1u << 5: return "renderMaterial";
        case 1u << 6: return "lineBrush";
        default: return "a main camera";
    }
}

}  // namespace

// A copy shares the textures and materials, so both objects draw into the same ones. The mask, the
// open stroke and the record of logged needs start afresh.
GuaCaiPiao::GuaCaiPiao(const GuaCaiPiao& other)
    : Component(other),
      rtCamera(other.rtCamera),
      currentRT(other.currentRT),
      previrousRT(other.previrousRT),
      blitMaterial(other.blitMaterial),
      renderMaterial(other.renderMaterial),
      lineBrush(other.lineBrush),
      brushWidth(other.brushWidth) {}

// Each need owns one bit in logged_, so the message names only the step that first missed it. The
// result is false on every later call too.
bool GuaCaiPiao::Has(bool present, Need need, const char* step) {
    if (!present && (logged_ & need) == 0) {
        logged_ |= need;
        engine::Log::Error("GuaCaiPiao on " + gameObject()->name() + ": " + NeedName(need) + " is not set, so " +
                           step + " does nothing");
    }
    return present;
}

void GuaCaiPiao::SetBrush(engine::Vector3 a, engine::Vector3 b, bool setWidth) {
    engine::LineRenderer* brush = lineBrush.get();
    if (!Has(brush != nullptr, kLineBrush, "placing the brush")) {
        return;
    }
    linePosArr_[0] = a;
    linePosArr_[1] = b;
    brush->SetPositions(linePosArr_.data(), static_cast<int>(linePosArr_.size()));
    if (setWidth) {
        brush->SetStartWidth(brushWidth);
        brush->SetEndWidth(brushWidth);
    }
}

void GuaCaiPiao::Render(const char* step) {
    if (engine::Camera* camera = rtCamera.get(); Has(camera != nullptr, kRtCamera, step)) {
        camera->Render();
    }
}

// The camera stays aimed at `target` afterwards, so the last of several calls decides where later
// renders go. The caller sets the clear flags and colour beforehand.
void GuaCaiPiao::ClearInto(const std::shared_ptr<engine::RenderTexture>& target) {
    engine::Camera* camera = rtCamera.get();
    if (camera == nullptr || target == nullptr) {
        return;
    }
    camera->SetTargetTexture(target);
    camera->Render();
}

void GuaCaiPiao::Composite() {
    if (!Has(renderTexture_ != nullptr, kRenderTexture, "the composite step") ||
        !Has(currentRT != nullptr, kCurrentRT, "the composite step") ||
        !Has(previrousRT != nullptr, kPrevirousRT, "the composite step") ||
        !Has(blitMaterial != nullptr, kBlitMaterial, "the composite step")) {
        return;
    }
    // The mask pass comes first: blitMaterial has previrousRT bound, which the copy below
    // overwrites with the current stroke.
    engine::Graphics::Blit(*currentRT, *renderTexture_, *blitMaterial);
    engine::Graphics::Blit(*currentRT, *previrousRT);
}

void GuaCaiPiao::Start() {
    engine::Camera* camera = rtCamera.get();
    if (Has(camera != nullptr, kRtCamera, "the set-up")) {
        renderTexture_ = camera->targetTexture();
    }
    if (Has(renderMaterial != nullptr, kRenderMaterial, "binding the cover's properties") && camera != nullptr &&
        Has(renderTexture_ != nullptr, kRenderTexture, "binding the cover's properties")) {
        renderMaterial->SetTexture("BlitTex", renderTexture_->texture());
        // The matrix is taken once, at Start; later movement of the paint camera is not passed on
        // to the material.
        renderMaterial->SetMatrix("paintCameraVP", camera->nonJitteredProjectionMatrix() * camera->worldToCameraMatrix());
    }
    if (Has(blitMaterial != nullptr, kBlitMaterial, "binding the composite's properties")) {
        blitMaterial->SetTexture("_CurrentRT", currentRT ? currentRT->texture() : nullptr);
        blitMaterial->SetTexture("_PrevirousRT", previrousRT ? previrousRT->texture() : nullptr);
    }
    SetBrush({0, 0, 0}, {0, 4, 0}, true);
    Render("the set-up render");
    Composite();
}

void GuaCaiPiao::MouseDown() {
    engine::Camera* camera = rtCamera.get();
    if (!Has(camera != nullptr, kRtCamera, "a press") || !Has(previrousRT != nullptr, kPrevirousRT, "a press") ||
        !Has(currentRT != nullptr, kCurrentRT, "a press")) {
        return;
    }
    camera->SetClearFlags(engine::Camera::ClearFlags::SolidColor);
    camera->SetBackgroundColor(kOpaqueBlack);
    ClearInto(previrousRT);
    // Cleared last, which leaves the camera painting into currentRT for the drag steps.
    ClearInto(currentRT);
    // With clearing off, the segments of a stroke add up in currentRT instead of replacing one
    // another.
    camera->SetClearFlags(engine::Camera::ClearFlags::Nothing);
}

void GuaCaiPiao::MouseDrag(engine::Vector3 pos) {
    const engine::Camera* main = engine::Camera::main();
    if (!Has(main != nullptr, kMainCamera, "a paint step")) {
        return;
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(main->ScreenPointToRay(pos), hit, std::numeric_limits<float>::infinity(),
                                  engine::Layers::kDefaultRaycastLayers)) {
        // A miss leaves prePos_ alone, so the next hit is joined to the last one: hits at x 1 and
        // 3 with a miss between them give one segment from 1 to 3.
        return;
    }
    // The first step of a stroke has no earlier point, so both brush ends fall on the hit.
    if (Approximately(prePos_, kNoPoint)) {
        prePos_ = hit.point;
    }
    SetBrush(prePos_, hit.point, true);
    Render("a paint step");
    Composite();
    prePos_ = hit.point;
}

void GuaCaiPiao::MouseUp() {
    prePos_ = kNoPoint;
}

void GuaCaiPiao::ResetTextures() {
    engine::Camera* camera = rtCamera.get();
    // The brush is moved out to kNoPoint first, because every clear below also renders what the
    // camera sees.
    SetBrush(kNoPoint, kNoPoint, false);
    if (!Has(camera != nullptr, kRtCamera, "the reset")) {
        return;
    }
    camera->SetClearFlags(engine::Camera::ClearFlags::SolidColor);
    camera->SetBackgroundColor(kOpaqueBlack);
    ClearInto(renderTexture_);
    ClearInto(previrousRT);
    ClearInto(currentRT);
    camera->SetClearFlags(engine::Camera::ClearFlags::Nothing);
}

void GuaCaiPiao::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) {
        ResetTextures();
    }
}

void GuaCaiPiao::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "rtCamera", rtCamera);
    ctx.ReadRef(fields, "lineBrush", lineBrush);
    // One string serves all four assets; each is loaded only when its own field was read.
    std::string path;
    if (ctx.Read(fields, "currentRT", path)) {
        currentRT = engine::RenderTexture::Load(path);
    }
    if (ctx.Read(fields, "previrousRT", path)) {
        previrousRT = engine::RenderTexture::Load(path);
    }
    if (ctx.Read(fields, "blitMaterial", path)) {
        blitMaterial = engine::Material::Load(path);
    }
    if (ctx.Read(fields, "renderMaterial", path)) {
        renderMaterial = engine::Material::Load(path);
    }
    // The template loader has held it within its editor range.
    ctx.Read(fields, "brushWidth", brushWidth);
}

std::vector<engine::FieldInfo> GuaCaiPiao::EditorFields() {
    return {
        {.name = "rtCamera"},
        {.name = "renderTexture", .hidden = true},
        {.name = "currentRT"},
        {.name = "previrousRT"},
        {.name = "blitMaterial"},
        {.name = "renderMaterial"},
        {.name = "lineBrush"},
        {.name = "brushWidth", .range = engine::FieldRange{kMinBrushWidth, kMaxBrushWidth}},
        {.name = "prePos", .hidden = true},
        {.name = "linePosArr", .hidden = true},
    };
}

void GuaCaiPiao::RemapReferences(const engine::CloneMap& map) {
    map.Remap(rtCamera);
    map.Remap(lineBrush);
}

}  // namespace widgets
