#include "engine/ui/CanvasWalker.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

bool StartsOwnCanvas(const GameObject* go) {
    for (Canvas* c : go->GetComponents<Canvas>()) {
        if (c->enabled() && c->overrideSorting()) {
            return true;
        }
    }
    return false;
}

struct WalkState {
    float alpha = 1.0f;
    bool clipped = false;
    Rect clip;
};

void Walk(Transform* t, Canvas* canvas, WalkState state, bool isRoot, std::vector<CanvasDrawEntry>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) {
        return;
    }
    if (!isRoot && StartsOwnCanvas(go)) {
        return;  // drawn with its own sorting order
    }
    // One pass over the components: groups and masks apply to the object's own graphics too.
    size_t firstGraphic = out.size();
    // Component 0 is always the transform.
    for (size_t i = 1; i < go->componentCount(); ++i) {
        Component* c = go->componentAt(i);
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (g->enabled()) {
                out.push_back(CanvasDrawEntry{g, canvas, 1.0f, false, Rect{}, canvas->sortingOrder()});
            }
        } else if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
            if (g->enabled()) {
                state.alpha = g->ignoreParentGroups() ? g->alpha() : state.alpha * g->alpha();
            }
        } else if (auto* m = dynamic_cast<RectMask2D*>(c)) {
            if (m->enabled()) {
                Rect r = m->worldRect();
                state.clip = state.clipped ? Rect::Intersect(state.clip, r) : r;
                state.clipped = true;
            }
        }
    }
    for (size_t i = firstGraphic; i < out.size(); ++i) {
        out[i].groupAlpha = state.alpha;
        out[i].clipped = state.clipped;
        out[i].clip = state.clip;
    }
    for (Transform* child : t->children()) {
        Walk(child, canvas, state, false, out);
    }
}

}  // namespace

std::vector<Canvas*> CanvasWalker::DrawOrderCanvases() {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::allCanvases()) {
        if (c->isActiveAndEnabled() && (c->overrideSorting() || c->isRootCanvas())) {
            canvases.push_back(c);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return canvases;
}

std::vector<CanvasDrawEntry> CanvasWalker::Collect() {
    std::vector<CanvasDrawEntry> out;
    for (Canvas* c : DrawOrderCanvases()) {
        WalkState state;
        Transform* parent = c->transform()->parent();
        if (parent != nullptr) {
            state.alpha = CanvasGroup::EffectOn(parent->gameObject()).alpha;
        }
        Walk(c->transform(), c, state, true, out);
    }
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].graphic->SetDepth(static_cast<int>(i));
    }
    return out;
}

}  // namespace engine
