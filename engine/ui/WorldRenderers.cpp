/*
 * Keeps a list of world-space renderers and draws them as textured quads in target pixels.
 * Components enter and leave through Register and Unregister; Draw then walks the list, picks a
 * view for each component with ViewFor, lets it emit quads through that view and submits them in
 * registration order. The list holds Refs, so entries can go empty and every reader tests them
 * before use.
 */
#include "engine/ui/WorldRenderers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"

namespace engine {

namespace {

// A function-local static is built on first use, so registering works however early it happens.
std::vector<Ref<Component>>& List() {
    static std::vector<Ref<Component>> list;
    return list;
}

}  // namespace

void WorldRenderers::Register(Component* c) {
    auto& l = List();
    // Drops emptied entries on the way, and the test below keeps a component registered twice from
    // being drawn twice.
    std::erase_if(l, [](const Ref<Component>& r) { return !r; });
    if (std::none_of(l.begin(), l.end(), [c](const Ref<Component>& r) { return r.get() == c; })) {
        l.push_back(Ref<Component>(c));
    }
}

void WorldRenderers::Unregister(Component* c) {
    std::erase_if(List(), [c](const Ref<Component>& r) { return !r || r.get() == c; });
}

WorldView WorldRenderers::CameraView(const Camera& camera, float w, float h) {
    WorldView v;
    const Matrix4x4 worldToCamera = camera.worldToCameraMatrix();
    if (camera.orthographic()) {
        // orthographicSize is half the visible height: with h = 960 and a size of 5, a unit covers
        // 96 pixels.
        v.pixelsPerUnit = h / (2.0f * camera.orthographicSize());
    } else {
        // The height seen at depth d is 2 d tan(fov / 2); nothing has a width at or behind the eye.
        const float halfTan = std::tan(camera.fieldOfView() * 3.14159265358979f / 360.0f);
        // With a 60 degree field of view and h = 960 this is about 831; scaleAt gives about 83 at
        // depth 10.
        v.pixelsPerUnit = h / (2.0f * halfTan);  // at depth 1
        v.scaleAt = [worldToCamera, h, halfTan](Vector3 p) {
            // Points in front of the camera have negative z in camera space, hence the minus sign.
            const float depth = -worldToCamera.MultiplyPoint(p).z;
            return depth > 0.0f ? h / (2.0f * depth * halfTan) : 0.0f;
        };
    }
    const Matrix4x4 viewProjection = camera.projectionMatrix() * worldToCamera;
    // Maps -1..1 to the target, with y flipped so that +1 is the top row. The lambdas capture by
    // value, so the view stays usable apart from the camera object.
    v.map = [viewProjection, w, h](Vector3 p) {
        const Vector3 ndc = viewProjection.MultiplyPoint(p);
        return Vector2{(ndc.x * 0.5f + 0.5f) * w, h - (ndc.y * 0.5f + 0.5f) * h};
    };
    return v;
}

WorldView WorldRenderers::ViewFor(const Component* c, float w, float h) {
    Canvas* canvas = c != nullptr ? c->GetComponentInParent<Canvas>(true) : nullptr;
    if (canvas == nullptr) {
        if (Camera* cam = Camera::main()) {
            return CameraView(*cam, w, h);
        }
        std::vector<Canvas*> canvases = CanvasWalker::DrawOrderCanvases();
        canvas = canvases.empty() ? nullptr : canvases.front();
    }
    WorldView v;
    float sf = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    v.pixelsPerUnit = sf;
    // The canvas origin sits at the target's centre. At 540 x 960 with sf = 0.5, point (100, 200)
    // lands on pixel (320, 380).
    v.map = [sf, w, h](Vector3 p) { return Vector2{p.x * sf + w * 0.5f, h * 0.5f - p.y * sf}; };
    return v;
}

// The result holds plain pointers, valid only while the components live.
std::vector<IWorldRenderer*> WorldRenderers::OutsideCanvases(int layerMask) {
    std::vector<IWorldRenderer*> out;
    for (const Ref<Component>& r : List()) {
        Component* c = r.get();
        if (c == nullptr || !c->isActiveAndEnabled() || !Layers::InMask(c->gameObject()->layer(), layerMask) ||
            c->GetComponentInParent<Canvas>(true) != nullptr) {
            continue;
        }
        // Register accepts any Component, so one that does not implement IWorldRenderer is passed
        // over here and in Draw.
        if (auto* w = dynamic_cast<IWorldRenderer*>(c)) {
            out.push_back(w);
        }
    }
    return out;
}

bool WorldRenderers::AnyEnabled() {
    // Neither layers nor the camera's mask are looked at, so a renderer the camera leaves out
    // still counts.
    return std::any_of(List().begin(), List().end(), [](const Ref<Component>& r) {
        return r.get() != nullptr && r.get()->isActiveAndEnabled();
    });
}

void WorldRenderers::Draw(Renderer& renderer, bool insideCanvas) {
    // Works on a copy, so a renderer that registers or unregisters something inside CollectQuads
    // cannot invalidate the loop.
    auto snapshot = List();
    float w = static_cast<float>(renderer.width());
    float h = static_cast<float>(renderer.height());
    std::vector<WorldQuad> quads;
    std::vector<Vertex> verts;
    const std::vector<int> indices = {0, 1, 2, 2, 3, 0};
    // Left null for the canvas pass, where the culling mask does not apply; without a main camera
    // no layer is filtered out either.
    const Camera* mainCamera = insideCanvas ? nullptr : Camera::main();
    for (const Ref<Component>& r : snapshot) {
        Component* c = r.get();
        if (c == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        bool inside = c->GetComponentInParent<Canvas>(true) != nullptr;
        auto* wr = dynamic_cast<IWorldRenderer*>(c);
        if (wr == nullptr || inside != insideCanvas) {
            continue;
        }
        if (!inside && mainCamera != nullptr && !Layers::InMask(c->gameObject()->layer(), mainCamera->cullingMask())) {
            continue;
        }
        quads.clear();
        wr->CollectQuads(ViewFor(c, w, h), quads);
        for (const WorldQuad& q : quads) {
            verts.clear();
            for (int k = 0; k < 4; ++k) {
                verts.push_back(Vertex{q.corners[k], q.colors[k], q.uv[k]});
            }
            // Each quad is its own draw call because each carries its own texture. Corners must
            // run around the quad for the shared indices to cover it.
            renderer.DrawMesh(q.texture.get(), verts, indices);
        }
    }
}

}  // namespace engine
