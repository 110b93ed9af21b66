/*
 * Keeps the mesh lazy: colour and size changes only raise verticesDirty_ and report a picture
 * change, and mesh() rebuilds when it is next asked for. A rebuild lets OnPopulateMesh fill a
 * VertexHelper, runs the object's mesh modifiers over it and stores the result. The cross-fade
 * tint is kept apart from the mesh, so fading reports a picture change without a rebuild. Raycast
 * answers from the filters found on the way up the hierarchy.
 */
#include "engine/ui/Graphic.h"

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/UiInterfaces.h"

namespace engine {

// The tween is left out because its callbacks hold the source's `this`; a copy made in mid-fade
// stays at the tint reached. The mesh starts empty and dirty, the depth at -1.
Graphic::Graphic(const Graphic& other)
    : Component(other),
      color_(other.color_),
      raycastTarget_(other.raycastTarget_),
      crossFade_(other.crossFade_) {}

void Graphic::SetColor(Color value) {
    if (value == color_) {
        return;
    }
    color_ = value;
    SetVerticesDirty();
}

void Graphic::SetAlpha(float alpha) {
    Color c = color_;
    c.a = alpha;
    SetColor(c);
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
    SceneChanges::PictureChanged();
}

void Graphic::SetLayoutDirty() {
    SceneChanges::PictureChanged();
    if (RectTransform* rt = rectTransform()) {
        LayoutRebuilder::MarkLayoutForRebuild(rt);
    }
}

void Graphic::SetAllDirty() {
    SetVerticesDirty();
    SetLayoutDirty();
}

// The tween's callbacks capture `this`, so it must not outlive the graphic.
void Graphic::OnDestroy() {
    crossFadeTween_.Kill();
}

const UIMesh& Graphic::mesh() {
    // Comes before the flag test, so a graphic that marks itself dirty here is rebuilt within the
    // same call.
    BeforeMesh();
    if (verticesDirty_) {
        Rebuild();
    }
    return mesh_;
}

void Graphic::Rebuild() {
    VertexHelper vh;
    OnPopulateMesh(vh);
    GameObject* go = gameObject();
    // Modifiers run in component order, each on the result of the one before, so reordering
    // components can change the mesh.
    for (size_t i = 0; go != nullptr && i < go->componentCount(); ++i) {
        Component* c = go->componentAt(i);
        if (auto* modifier = dynamic_cast<IMeshModifier*>(c); modifier != nullptr && c->enabled()) {
            modifier->ModifyMesh(vh);
        }
    }
    vh.FillMesh(mesh_);
    verticesDirty_ = false;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Rect r = GetPixelAdjustedRect();
    Color32 c = ToColor32(color_);
    // Top-left first (y is up here), the order the renderer draws fastest.
    vh.AddVert({r.xMin(), r.yMax(), 0.0f}, c, {0.0f, 1.0f});
    vh.AddVert({r.xMax(), r.yMax(), 0.0f}, c, {1.0f, 1.0f});
    vh.AddVert({r.xMax(), r.yMin(), 0.0f}, c, {1.0f, 0.0f});
    vh.AddVert({r.xMin(), r.yMin(), 0.0f}, c, {0.0f, 0.0f});
    // Corners 0 to 3 run clockwise from the top left; the two triangles share the diagonal from 0
    // to 2.
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

Rect Graphic::GetPixelAdjustedRect() const {
    RectTransform* rt = rectTransform();
    return rt != nullptr ? rt->rect() : Rect{};
}

// One invalid filter on the object or a parent is enough to refuse the hit. raycastTarget_ is not
// looked at here, so callers test it themselves.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    bool ignoreParentGroups = false;
    for (Transform* t = transform(); t != nullptr; t = t->parent()) {
        GameObject* go = t->gameObject();
        bool continueUp = true;
        for (size_t i = 1; i < go->componentCount(); ++i) {  // 0 is the transform
            Component* c = go->componentAt(i);
            // A canvas with its own sorting ends the walk, but only after the other components on
            // its object have been asked.
            if (auto* cv = dynamic_cast<Canvas*>(c); cv != nullptr && cv->overrideSorting()) {
                continueUp = false;
            }
            if (!c->enabled()) {
                continue;
            }
            bool valid = true;
            if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                // Groups above one that ignores its parents have no say.
                if (ignoreParentGroups) {
                    continue;
                }
                // Set before the group's own blocksRaycasts() is read, so this group still counts.
                // Example: it blocks rays and ignores parents, so a parent group that does not
                // block them cannot refuse the hit; other filters above still can.
                if (group->ignoreParentGroups()) {
                    ignoreParentGroups = true;
                }
                valid = group->blocksRaycasts();
            } else if (auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c)) {
                valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
            }
            if (!valid) {
                return false;
            }
        }
        if (!continueUp) {
            break;
        }
    }
    return true;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) {
        return;
    }
    // Starting from the present tint keeps the channels not asked for: from (1, 1, 1, 0.5), an
    // RGB-only fade to (1, 0, 0, 1) ends at (1, 0, 0, 0.5).
    Color end = crossFade_;
    if (useRGB) {
        end.r = target.r;
        end.g = target.g;
        end.b = target.b;
    }
    if (useAlpha) {
        end.a = target.a;
    }
    // Without this an earlier fade would go on writing crossFade_ against the new one.
    crossFadeTween_.Kill();
    if (duration <= 0.0f || !gameObject()->activeInHierarchy()) {
        SetCrossFade(end);
        return;
    }
    crossFadeTween_ =
        Tween::To(
            this, [this] { return crossFade_; }, [this](Color c) { SetCrossFade(c); }, end, duration)
            .SetEase(Ease::Linear)
            .SetUpdate(ignoreTimeScale);
}

void Graphic::SetCrossFade(Color value) {
    if (!(value == crossFade_)) {
        crossFade_ = value;
        SceneChanges::PictureChanged();
    }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color{1, 1, 1, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::OnRectTransformDimensionsChange() {
    SetVerticesDirty();
}

// `out` is written here only when a hex text parses; a missing key returns false without an error,
// a malformed text logs one.
bool Graphic::ReadColor(const nlohmann::json& fields, const char* key, Color& out, TemplateContext& ctx) {
    auto it = fields.find(key);
    if (it == fields.end()) {
        return false;
    }
    if (it->is_string()) {
        Color c;
        if (RichTextMarkup::ParseHexColor(it->get<std::string>(), c)) {
            out = c;
            return true;
        }
        Log::Error(ctx.sourceName() + ": field \"" + key + "\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return false;
    }
    return ctx.Read(fields, key, out);
}

void Graphic::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    Color c = color_;
    if (ReadColor(fields, "color", c, ctx)) {
        SetColor(c);
    }
    ctx.Read(fields, "raycastTarget", raycastTarget_);
}

}  // namespace engine
