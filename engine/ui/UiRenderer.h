#pragma once

namespace engine {

class Renderer;

// Draws every canvas into a renderer's target: the graphics in drawing order (CanvasWalker),
// each mesh moved from its object's local space through the canvas's world space into target
// pixels (y down) in one place, tinted by its cross-fade colour and canvas-group alpha and
// clipped by its rect masks. World-space renderers (lines, particles) are drawn first, under
// the canvases; the immediate GUI pass (ImmediateGui) last, over everything.
class UiRenderer {
public:
    static void Draw(Renderer& renderer);
    // Number of meshes drawn by the last Draw (for benchmarks and tests).
    static int lastDrawCount();
};

}  // namespace engine
