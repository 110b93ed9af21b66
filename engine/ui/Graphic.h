#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fadable.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Camera;
class Canvas;

// Base of everything drawn on a canvas: a colour, a mesh in the object's local space (rebuilt
// through a VertexHelper when marked dirty) and a texture. Graphics are drawn in hierarchy order
// (parents before children, siblings in order), so later ones cover earlier ones; pointer rays
// test them the other way round.
class Graphic : public Component, public Fadable, public IRectSizeListener {
public:
    Graphic() = default;
    Graphic(const Graphic& other);

    Color color() const { return color_; }
    void SetColor(Color value);
    // Fadable: the colour's alpha (tweens fade it).
    float GetAlpha() const override { return color_.a; }
    void SetAlpha(float alpha) override;

    // Whether pointer rays can hit this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object; null outside any canvas.
    Canvas* canvas() const;

    // The texture the mesh samples; null draws with plain white.
    virtual std::shared_ptr<const Texture> mainTexture() const { return nullptr; }

    void SetVerticesDirty();
    void SetLayoutDirty();
    void SetAllDirty();
    bool verticesDirty() const { return verticesDirty_; }

    // The current mesh, rebuilt first when dirty.
    const UIMesh& mesh();
    // Rebuilds the mesh now: OnPopulateMesh, then every mesh modifier on the object.
    void Rebuild();
    // Fills the mesh of the graphic. The base draws its rectangle in its colour.
    virtual void OnPopulateMesh(VertexHelper& vh);

    // Whether a ray through this screen point would hit the graphic, as far as filters on the
    // object and its parents (canvas groups, masks) decide. The rectangle test is separate.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;
    Rect GetPixelAdjustedRect() const;

    // Transitions of selectables: tint / alpha multiplied onto the colour at drawing time,
    // reached over `duration` seconds.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color crossFadeColor() const { return crossFade_; }

    // Sizes the rect transform to the graphic's natural size (images: the sprite's).
    virtual void SetNativeSize() {}

    // Place in the drawing order of the last frame drawn (-1 when it was not drawn).
    int depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    void OnRectTransformDimensionsChange() override;

    // Fields: color ([r, g, b, a] or "#RRGGBB(AA)"), raycastTarget.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

    // Reads a colour field: [r, g, b(, a)] in 0..1, {"r": ...}, or a hex text "#RRGGBB(AA)".
    static bool ReadColor(const nlohmann::json& fields, const char* key, Color& out, TemplateContext& ctx);

protected:
    // Runs before the mesh is handed out; a graphic whose resources changed marks itself dirty.
    virtual void BeforeMesh() {}
    void OnEnable() override { SetAllDirty(); }
    void OnDisable() override { SetLayoutDirty(); }
    void OnDestroy() override;

    Color color_ = Color::white();

private:
    void SetCrossFade(Color value);

    bool raycastTarget_ = true;
    bool verticesDirty_ = true;
    int depth_ = -1;
    Color crossFade_ = Color::white();
    Tween crossFadeTween_;
    UIMesh mesh_;
};

}  // namespace engine
