#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldMetadata.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Camera.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Material.h"
#include "engine/ui/RenderTexture.h"

namespace widgets {

// A scratch card. While the pointer is held and moved over a cover, the path under it is painted
// into a mask that the cover's material reads: a two-point line brush lies in the world where
// the pointer's ray meets the cover, the paint camera (which sees the brush) renders it into
// the current stroke texture without clearing, and a compositing pass of blitMaterial draws the
// stroke into the mask. R clears the mask and both stroke textures.
class GuaCaiPiao : public engine::Component {
public:
    // Editor range of brushWidth.
    static constexpr float kMinBrushWidth = 0.1f;
    static constexpr float kMaxBrushWidth = 5.0f;
    // prePos when no stroke is open.
    static constexpr engine::Vector3 kNoPoint{10000.0f, 10000.0f, 10000.0f};

    GuaCaiPiao() = default;
    GuaCaiPiao(const GuaCaiPiao& other);

    engine::Ref<engine::Camera> rtCamera;
    std::shared_ptr<engine::RenderTexture> currentRT;
    std::shared_ptr<engine::RenderTexture> previrousRT;
    std::shared_ptr<engine::Material> blitMaterial;
    std::shared_ptr<engine::Material> renderMaterial;
    engine::Ref<engine::LineRenderer> lineBrush;
    float brushWidth = 1.0f;

    // A press: both stroke textures are cleared to opaque black (the brush drawn where it lies).
    void MouseDown();
    // One paint step at a screen position in pixels (z unused).
    void MouseDrag(engine::Vector3 pos);
    // The stroke ends; the next step starts a new one.
    void MouseUp();

    // The mask: the paint camera's own target, taken before the first frame.
    const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return renderTexture_; }
    engine::Vector3 prePos() const { return prePos_; }

    // Fields: rtCamera, lineBrush (references to objects with a Camera / LineRenderer), currentRT,
    // previrousRT (render target asset paths), blitMaterial, renderMaterial (material asset
    // paths), brushWidth (the template loader holds it within 0.1..5, with a warning).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;
    // The editor's field table (brushWidth's range; the private fields hidden).
    static std::vector<engine::FieldInfo> EditorFields();

protected:
    void Start() override;
    void Update() override;

private:
    // The references a step may need; a missing one is logged once and its step skipped.
    enum Need : std::uint32_t {
        kRtCamera = 1u << 0,
        kRenderTexture = 1u << 1,
        kCurrentRT = 1u << 2,
        kPrevirousRT = 1u << 3,
        kBlitMaterial = 1u << 4,
        kRenderMaterial = 1u << 5,
        kLineBrush = 1u << 6,
        kMainCamera = 1u << 7,
    };
    bool Has(bool present, Need need, const char* step);

    void SetBrush(engine::Vector3 a, engine::Vector3 b, bool setWidth);
    // Clears `target` to opaque black and draws what the paint camera sees into it.
    void ClearInto(const std::shared_ptr<engine::RenderTexture>& target);
    void Render(const char* step);
    // The stroke into the mask, then the stroke kept as the previous one.
    void Composite();
    void ResetTextures();

    std::shared_ptr<engine::RenderTexture> renderTexture_;
    engine::Vector3 prePos_ = kNoPoint;
    std::array<engine::Vector3, 2> linePosArr_{};
    std::uint32_t logged_ = 0;
};

}  // namespace widgets
