#pragma once

namespace engine {

class Material;
class RenderTexture;

// Full-target passes on render targets.
class Graphics {
public:
    // Copies `source` over the whole of `dest` (scaled, nearest pixel).
    static void Blit(const RenderTexture& source, RenderTexture& dest);
    // Draws a pass over the whole of `dest` through the material's shader, which gets `source`
    // as its main texture and, for each pixel, what `dest` holds there; its result replaces the
    // pixel. A material without shader leaves `dest` as it is.
    static void Blit(const RenderTexture& source, RenderTexture& dest, const Material& material);
};

}  // namespace engine
