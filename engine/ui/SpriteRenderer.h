#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/WorldRenderers.h"

namespace engine {

class Material;

// A sprite in the world: the sprite's rectangle, sprite pixels / pixels per unit in size, placed
// at its pivot on the object's transform, tinted by `color`. With a material, every pixel of
// it is coloured by the material's shader (main texture: the sprite's texture), at the
// resolution it covers on the target, and shaded again only when the inputs change.
class SpriteRenderer : public Component, public IWorldRenderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other);

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // The sprite's corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;

    void CollectQuads(const WorldView& view, std::vector<WorldQuad>& out) override;

    // Fields: sprite (a sprite reference as Image's), color, material (a material asset path,
    // Material::Load).
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

protected:
    void OnEnable() override { WorldRenderers::Register(this); }
    void OnDisable() override { WorldRenderers::Unregister(this); }

private:
    // The shaded picture for a footprint of w x h target pixels.
    std::shared_ptr<const Texture> Shaded(const std::array<Vector3, 4>& world, int w, int h);

    std::shared_ptr<const Sprite> sprite_;
    Color color_ = Color::white();
    std::shared_ptr<Material> material_;

    // What the shaded picture was made from.
    struct ShadedKey {
        std::uint64_t materialStamp = 0;
        const Sprite* sprite = nullptr;
        Color color;
        std::array<Vector3, 4> world{};
        int w = 0;
        int h = 0;
        bool operator==(const ShadedKey&) const = default;
    };
    std::shared_ptr<Texture> shaded_;
    ShadedKey shadedKey_;
};

}  // namespace engine
