/*
 * Turns a sprite that has a texture into one quad in target pixels. Without a material that has a
 * shader, the quad shows the sprite's own texture, tinted through its vertex colours. Otherwise
 * Shaded runs the material's program for each pixel of the quad's footprint and keeps the picture,
 * with the key it was made from, for later calls.
 */
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

namespace {

// Largest side of a shaded picture, in pixels.
constexpr int kMaxShadedSide = 1024;

}  // namespace

// The shaded picture is not copied: Shaded overwrites its picture in place, so two renderers
// sharing one would paint over each other.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Component(other), sprite_(other.sprite_), color_(other.color_), material_(other.material_) {}

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    if (!sprite_) {
        return {};
    }
    // The lower limit prevents a division by zero. A 64 x 32 sprite at 100 pixels per unit with
    // pivot (0.5, 0.5) runs from (-0.32, -0.16) to (0.32, 0.16).
    const Vector2 size = sprite_->size() / std::max(sprite_->pixelsPerUnit(), 1e-6f);
    const Vector2 lo{-sprite_->pivot().x * size.x, -sprite_->pivot().y * size.y};
    const Vector2 hi = lo + size;
    const Transform* t = transform();
    return {t->TransformPoint({lo.x, lo.y, 0}), t->TransformPoint({lo.x, hi.y, 0}),
            t->TransformPoint({hi.x, hi.y, 0}), t->TransformPoint({hi.x, lo.y, 0})};
}

void SpriteRenderer::CollectQuads(const WorldView& view, std::vector<WorldQuad>& out) {
    if (!sprite_ || !sprite_->texture()) {
        return;
    }
    const std::array<Vector3, 4> world = WorldCorners();
    WorldQuad q;
    // Top-left, top-right, bottom-right, bottom-left: round the quad, uv v from the top.
    q.corners = {view.ToPixel(world[1]), view.ToPixel(world[2]), view.ToPixel(world[3]), view.ToPixel(world[0])};
    if (material_ && material_->shader()) {
        // The top edge gives the width and the left edge the height. A quad thinner than half a
        // pixel still gets 1, so the picture is never empty.
        const int w = std::clamp(static_cast<int>(std::lround(Vector2::Distance(q.corners[0], q.corners[1]))), 1,
                                 kMaxShadedSide);
        const int h = std::clamp(static_cast<int>(std::lround(Vector2::Distance(q.corners[0], q.corners[3]))), 1,
                                 kMaxShadedSide);
        q.texture = Shaded(world, w, h);
        q.uv = {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
        // color_ already goes to the program as the vertex colour; using it here too could tint
        // the sprite twice.
        q.colors.fill(Color::white());
    } else {
        const UVRect r = sprite_->OuterUV();
        q.texture = sprite_->texture();
        // Sprite v grows upwards and quad v downwards: yMin 0.5 and yMax 0.75 become 0.5 at the
        // bottom and 0.25 at the top.
        q.uv = {Vector2{r.xMin, 1 - r.yMax}, Vector2{r.xMax, 1 - r.yMax}, Vector2{r.xMax, 1 - r.yMin},
                Vector2{r.xMin, 1 - r.yMin}};
        q.colors.fill(color_);
    }
    out.push_back(q);
}

std::shared_ptr<const Texture> SpriteRenderer::Shaded(const std::array<Vector3, 4>& world, int w, int h) {
    // The world corners are part of the key because the program is given worldPosition, so moving
    // the object shades again even at the same size.
    const ShadedKey key{material_->stamp(), sprite_.get(), color_, world, w, h};
    if (shaded_ && key == shadedKey_) {
        return shaded_;
    }
    const Shader::Program program = material_->Bind(sprite_->texture());
    const UVRect r = sprite_->OuterUV();
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    Fragment f;
    f.color = color_;
    for (int y = 0; y < h; ++y) {
        // Rows from the top: b runs from the top edge (world[1]) to the bottom edge (world[0]).
        const float b = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        const Vector3 left = Vector3::LerpUnclamped(world[1], world[0], b);
        const Vector3 right = Vector3::LerpUnclamped(world[2], world[3], b);
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres: w = 4 gives 0.125, 0.375, 0.625 and 0.875.
            const float a = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            f.worldPosition = Vector3::LerpUnclamped(left, right, a);
            f.uv = {r.xMin + (r.xMax - r.xMin) * a, r.yMax + (r.yMin - r.yMax) * b};
            const Color32 c = ToColor32(program(f));
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    // A picture of the same size is refilled in place; a new texture is made only for the first
    // picture or a changed footprint.
    if (shaded_ && shaded_->width() == w && shaded_->height() == h) {
        shaded_->SetPixels(rgba);
    } else {
        shaded_ = Texture::Create(w, h, std::move(rgba), "shaded-sprite").value();
    }
    shadedKey_ = key;
    return shaded_;
}

void SpriteRenderer::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    std::string sprite;
    if (ctx.Read(fields, "sprite", sprite)) {
        sprite_ = Image::LoadSpriteRef(sprite, ctx.sourceName());
    }
    Graphic::ReadColor(fields, "color", color_, ctx);
    std::string material;
    if (ctx.Read(fields, "material", material)) {
        material_ = Material::Load(material);
    }
}

}  // namespace engine
