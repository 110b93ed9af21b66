#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;
class Component;
class Camera;

// How world points of a renderer reach target pixels (top-left origin, y down).
struct WorldView {
    std::function<Vector2(Vector3)> map;
    float pixelsPerUnit = 1.0f;  // target pixels per world unit, where the scale is the same everywhere
    // A perspective view's scale, which shrinks with a point's depth; empty: pixelsPerUnit.
    std::function<float(Vector3)> scaleAt;
    Vector2 ToPixel(Vector3 world) const { return map(world); }
    // Target pixels per world unit at a world point, for widths of lines and particles there.
    float PixelsPerUnitAt(Vector3 world) const { return scaleAt ? scaleAt(world) : pixelsPerUnit; }
};

// One quad of a world renderer in target pixels; with a texture, uv per corner (v from the top).
struct WorldQuad {
    std::array<Vector2, 4> corners{};
    std::array<Color, 4> colors{};
    std::shared_ptr<const Texture> texture;
    std::array<Vector2, 4> uv{};
};

// Something drawn in world space: line renderers and particle systems.
class IWorldRenderer {
public:
    virtual ~IWorldRenderer() = default;
    virtual void CollectQuads(const WorldView& view, std::vector<WorldQuad>& out) = 0;
};

// The world renderers that are enabled. Those below a canvas live in its space (world units =
// canvas units) and are drawn over the canvases; the others are seen through the main camera
// (through the first canvas's space when there is no camera), on the layers of its culling
// mask, and drawn under them.
class WorldRenderers {
public:
    static void Register(Component* component);
    static void Unregister(Component* component);
    // Whether any renderer is enabled: they move on their own (particles), so every frame with
    // one is drawn.
    static bool AnyEnabled();
    // Draws the renderers of one kind: below a canvas or not.
    static void Draw(Renderer& renderer, bool insideCanvas);
    // The view for a component in a target of the given size.
    static WorldView ViewFor(const Component* component, float targetWidth, float targetHeight);
    // The view of a camera onto a target of the given size.
    static WorldView CameraView(const Camera& camera, float targetWidth, float targetHeight);
    // Every enabled renderer outside canvases on a layer of `layerMask`.
    static std::vector<IWorldRenderer*> OutsideCanvases(int layerMask = -1);
};

}  // namespace engine
