/*
 * Fills a whole render target from another, by plain copy or by running a material's program for
 * each pixel.
 */
#include "engine/ui/Graphics.h"

#include "engine/ui/Material.h"
#include "engine/ui/RenderTexture.h"

namespace engine {

void Graphics::Blit(const RenderTexture& source, RenderTexture& dest) {
    dest.CopyFrom(source);
}

void Graphics::Blit(const RenderTexture& source, RenderTexture& dest, const Material& material) {
    const Shader::Program program = material.Bind(source.texture());
    if (!program) {
        return;
    }
    const float w = static_cast<float>(dest.width());
    const float h = static_cast<float>(dest.height());
    Fragment f;
    dest.Shade([&](int x, int y, Color present) {
        // Takes pixel centres, with v running against y: in a 4 by 4 target, pixel (0, 0) gets uv
        // (0.125, 0.875).
        f.uv = {(static_cast<float>(x) + 0.5f) / w, 1.0f - (static_cast<float>(y) + 0.5f) / h};
        f.destination = present;
        return program(f);
    });
}

}  // namespace engine
