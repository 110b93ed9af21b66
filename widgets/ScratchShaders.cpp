/*
 * Registers two factories that turn a material and a main texture into a program giving one colour
 * per fragment. Composite builds up the mask of rubbed places; Cover reads such a mask to take
 * alpha from the cover. Textures and the matrix are looked up once, when a program is made, so a
 * value set on the material later needs a new program.
 */
#include "widgets/ScratchShaders.h"

#include <algorithm>
#include <memory>

#include "engine/ui/Material.h"
#include "engine/ui/Shader.h"

namespace widgets {

namespace {

using engine::Color;
using engine::Fragment;
using engine::Material;
using engine::Shader;
using engine::Texture;
using engine::TextureSampler;

Color Brighter(Color a, Color b) {
    return {std::max(a.r, b.r), std::max(a.g, b.g), std::max(a.b, b.b), std::max(a.a, b.a)};
}

Shader::Program Composite(const Material& material, std::shared_ptr<const Texture> main) {
    return [current = TextureSampler(std::move(main)),
            previous = TextureSampler(material.GetTexture("_PrevirousRT"))](const Fragment& f) {
        return Brighter(f.destination, Brighter(current.Sample(f.uv), previous.Sample(f.uv)));
    };
}

Shader::Program Cover(const Material& material, std::shared_ptr<const Texture> main) {
    return [sprite = TextureSampler(std::move(main)), mask = TextureSampler(material.GetTexture("BlitTex")),
            paintCameraVP = material.GetMatrix("paintCameraVP")](const Fragment& f) {
        Color c = sprite.empty() ? Color::white() : sprite.Sample(f.uv);
        c = {c.r * f.color.r, c.g * f.color.g, c.b * f.color.b, c.a * f.color.a};
        const engine::Vector4 clip =
            paintCameraVP * engine::Vector4{f.worldPosition.x, f.worldPosition.y, f.worldPosition.z, 1.0f};
        // With w at 0 the division below is impossible, so the pixel counts as not rubbed.
        if (clip.w == 0.0f) {
            return c;
        }
        // Clip space -1..1 becomes texture space 0..1, so the centre, 0, reads the mask at 0.5.
        const float u = clip.x / clip.w * 0.5f + 0.5f;
        const float v = clip.y / clip.w * 0.5f + 0.5f;
        if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) {
            return c;
        }
        const Color m = mask.Sample({u, v});
        // The brightest channel counts: a mask of 0.75 leaves a quarter of the alpha.
        c.a *= 1.0f - std::clamp(std::max({m.r, m.g, m.b}), 0.0f, 1.0f);
        return c;
    };
}

}  // namespace

void RegisterScratchShaders() {
    Shader::Register(std::make_shared<Shader>("Scratch/Composite", Composite));
    Shader::Register(std::make_shared<Shader>("Scratch/Cover", Cover));
}

}  // namespace widgets
