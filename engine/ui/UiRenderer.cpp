/*
 * Turns the collected canvas graphics into pixel-space meshes and hands them to the renderer one
 * by one. Call order is the stacking order: world renderers outside canvases, then graphics, then
 * world renderers inside canvases, then the immediate GUI. The only state kept between calls is
 * the draw count.
 */
#include "engine/ui/UiRenderer.h"

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/WorldRenderers.h"

namespace engine {

namespace {

// Counts graphics only: meshes from WorldRenderers and ImmediateGui are not included, nor are
// graphics skipped for an empty mesh or zero alpha.
int g_lastDrawCount = 0;

}  // namespace

int UiRenderer::lastDrawCount() {
    return g_lastDrawCount;
}

void UiRenderer::Draw(Renderer& renderer) {
    g_lastDrawCount = 0;
    WorldRenderers::Draw(renderer, false);

    const float targetH = static_cast<float>(renderer.height());
    std::vector<Vertex> verts;
    std::vector<int> indices;
    for (const CanvasDrawEntry& e : CanvasWalker::Collect()) {
        Graphic* g = e.graphic;
        const UIMesh& mesh = g->mesh();
        if (mesh.indices.empty()) {
            continue;
        }
        Color tint = g->crossFadeColor();
        // Alphas multiply: a cross-fade of 0.5 in a group at 0.5 leaves 0.25. Nothing is drawn at
        // zero.
        tint.a *= e.groupAlpha;
        if (tint.a <= 0.0f) {
            continue;
        }
        Canvas* canvas = e.canvas;
        // One affine map from local space to target pixels: local -> world -> screen -> pixels.
        Transform* t = g->transform();
        // Transforming the origin and two unit axes once replaces a full transform per vertex.
        // With the origin at (100, 50) and a scale of 2, local (10, 0) becomes world (120, 50).
        // Local z is not used.
        Vector3 origin = t->TransformPoint({0, 0, 0});
        Vector3 ex = t->TransformVector({1, 0, 0});
        Vector3 ey = t->TransformVector({0, 1, 0});
        auto toPixel = [&](Vector3 world) {
            Vector2 s = canvas->WorldToScreen(world);
            return Vector2{s.x, targetH - s.y};
        };
        verts.clear();
        verts.reserve(mesh.vertices.size());
        for (const UIVertex& v : mesh.vertices) {
            Vector3 world = origin + ex * v.position.x + ey * v.position.y;
            Vertex out;
            out.position = toPixel(world);
            out.color = {v.color.r / 255.0f * tint.r, v.color.g / 255.0f * tint.g,
                         v.color.b / 255.0f * tint.b, v.color.a / 255.0f * tint.a};
            out.uv = {v.uv0.x, 1.0f - v.uv0.y};
            verts.push_back(out);
        }
        indices.assign(mesh.indices.begin(), mesh.indices.end());
        if (e.clipped) {
            // The flip in toPixel makes yMax the smaller pixel y, so the clip's top-left corner is
            // (xMin, yMax) and the height b.y - a.y comes out positive.
            Vector2 a = toPixel({e.clip.xMin(), e.clip.yMax(), 0});
            Vector2 b = toPixel({e.clip.xMax(), e.clip.yMin(), 0});
            renderer.PushClip(RectF{a.x, a.y, b.x - a.x, b.y - a.y});
        }
        auto tex = g->mainTexture();
        renderer.DrawMesh(tex.get(), verts, indices);
        ++g_lastDrawCount;
        // Must mirror the PushClip condition above, or the clip would carry over to later
        // graphics.
        if (e.clipped) {
            renderer.PopClip();
        }
    }
    WorldRenderers::Draw(renderer, true);
    ImmediateGui::Draw(renderer);
}

}  // namespace engine
