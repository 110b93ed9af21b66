#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiInterfaces.h"

namespace engine {

class SpriteAtlas;

// A graphic showing a sprite, tinted by its colour. Simple draws the sprite over the whole
// rectangle (or its largest centred part of the sprite's aspect with preserveAspect); Sliced
// keeps the sprite's nine-slice borders at their size and stretches the edges and the centre.
// An image without a sprite draws nothing (it still takes pointer rays when raycastTarget).
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1 };

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    // Shown instead of sprite while set.
    const std::shared_ptr<const Sprite>& overrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(std::shared_ptr<const Sprite> sprite);
    // The sprite drawn: the override when set, else the sprite.
    const std::shared_ptr<const Sprite>& activeSprite() const;

    Type type() const { return type_; }
    void SetType(Type type);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool value);
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float value);

    // Sprite pixels per canvas unit: the sprite's pixels per unit (100 without a sprite) over
    // the canvas's reference pixels per unit.
    float pixelsPerUnit() const;

    std::shared_ptr<const Texture> mainTexture() const override;
    void OnPopulateMesh(VertexHelper& vh) override;
    // Sizes the rectangle to the sprite's size in canvas units.
    void SetNativeSize() override;

    float preferredWidth() const override;
    float preferredHeight() const override;

    // Fields (besides the graphic's): sprite ("Atlas/Pipe:red_bg" for a sprite of an atlas,
    // "Sprites/X" for a single sprite, "#white" for a plain white one), type (0 simple,
    // 1 sliced, or "Simple"/"Sliced"), preserveAspect, fillCenter, pixelsPerUnitMultiplier.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

    // Resolves a sprite reference in the template form above; null (and a logged error naming
    // `where`) when it cannot be found.
    static std::shared_ptr<const Sprite> LoadSpriteRef(const std::string& ref, const std::string& where);
    // A plain white sprite (4 x 4 pixels) for solid panels.
    static std::shared_ptr<const Sprite> WhiteSprite();

private:
    void PopulateSimple(VertexHelper& vh, const Sprite& sprite);
    void PopulateSliced(VertexHelper& vh, const Sprite& sprite);

    std::shared_ptr<const Sprite> sprite_;
    std::shared_ptr<const Sprite> overrideSprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    float ppuMultiplier_ = 1.0f;
};

}  // namespace engine
