/*
 * Flattens the canvases of the scene into one cached list of graphics in drawing order, each with
 * its group alpha and clip. Current() compares two version counters: a new hierarchy version
 * repeats the walk, which records graphics and a chain of scopes, while a new picture version only
 * runs Settle, which computes alphas and clips from those scopes. Both public methods go through
 * Current(), so either one may trigger the work and renumber the graphics' depths. The cache holds
 * raw pointers that are replaced only by the next walk.
 */
#include "engine/ui/CanvasWalker.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/SceneChanges.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

// What the walk makes of a component, found once per component type.
enum class Kind { Other, Graphic, Group, Mask, Canvas };

// The dynamic casts run only for the first component of each concrete type; later ones cost a map
// lookup. `c` must not be null, as typeid looks at the object itself. A type gets one kind, the
// first that matches, so the order of the tests decides for a class that fits several.
Kind KindOf(const Component* c) {
    static std::unordered_map<std::type_index, Kind> kinds;
    const std::type_index type(typeid(*c));
    auto it = kinds.find(type);
    if (it != kinds.end()) {
        return it->second;
    }
    Kind k = Kind::Other;
    if (dynamic_cast<const Graphic*>(c) != nullptr) {
        k = Kind::Graphic;
    } else if (dynamic_cast<const CanvasGroup*>(c) != nullptr) {
        k = Kind::Group;
    } else if (dynamic_cast<const RectMask2D*>(c) != nullptr) {
        k = Kind::Mask;
    } else if (dynamic_cast<const Canvas*>(c) != nullptr) {
        k = Kind::Canvas;
    }
    kinds.emplace(type, k);
    return k;
}

// A disabled canvas, or one that doesn't override sorting, does not count: its graphics stay in
// the list of the canvas above.
bool StartsOwnCanvas(const GameObject* go) {
    for (size_t i = 1; i < go->componentCount(); ++i) {
        const Component* c = go->componentAt(i);
        if (KindOf(c) == Kind::Canvas && c->enabled() && static_cast<const Canvas*>(c)->overrideSorting()) {
            return true;
        }
    }
    return false;
}

// A link in the chain of canvas groups and rect masks above a graphic. The walk's structure
// lasts until the hierarchy changes; the alpha and clip of every scope are worked out again
// whenever anything drawn changed, so fades and moving masks need no new walk.
struct Scope {
    // Index into Cache::scopes, -1 for none. An index stays valid when the vector grows, which a
    // pointer would not.
    int parent = -1;
    const CanvasGroup* group = nullptr;
    const RectMask2D* mask = nullptr;
    const GameObject* outside = nullptr;  // a canvas's parent: groups above the canvas apply
    float alpha = 1.0f;
    bool clipped = false;
    Rect clip;
};

struct Cache {
    std::uint64_t hierarchy = 0;
    std::uint64_t picture = 0;
    std::vector<Canvas*> canvases;
    std::vector<Scope> scopes;
    std::vector<int> entryScopes;  // per entry
    std::vector<CanvasDrawEntry> entries;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Adds the graphics of `t` and its descendants depth first. `scope` is passed by value, so a group
// or mask found here reaches this object and its children but not its siblings. `isRoot` lets the
// canvas being walked pass the check that stops at nested sorting canvases.
void Walk(Transform* t, Canvas* canvas, int scope, bool isRoot, Cache& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) {
        return;
    }
    if (!isRoot && StartsOwnCanvas(go)) {
        return;  // drawn with its own sorting order
    }
    // One pass over the components: groups and masks apply to the object's own graphics too.
    const size_t firstGraphic = out.entries.size();
    // Component 0 is always the transform.
    for (size_t i = 1; i < go->componentCount(); ++i) {
        Component* c = go->componentAt(i);
        if (!c->enabled()) {
            continue;
        }
        switch (KindOf(c)) {
            case Kind::Graphic:
                out.entries.push_back(
                    CanvasDrawEntry{static_cast<Graphic*>(c), canvas, 1.0f, false, Rect{}, canvas->sortingOrder()});
                break;
            case Kind::Group:
                out.scopes.push_back(Scope{});
                out.scopes.back().parent = scope;
                out.scopes.back().group = static_cast<CanvasGroup*>(c);
                // The next group or mask on the same object chains onto this one, so both take
                // effect.
                scope = static_cast<int>(out.scopes.size()) - 1;
                break;
            case Kind::Mask:
                out.scopes.push_back(Scope{});
                out.scopes.back().parent = scope;
                out.scopes.back().mask = static_cast<RectMask2D*>(c);
                scope = static_cast<int>(out.scopes.size()) - 1;
                break;
            default:
                break;
        }
    }
    // Done after the loop, so a group or mask listed after a graphic on the same object still
    // applies to it.
    out.entryScopes.resize(out.entries.size(), scope);
    std::fill(out.entryScopes.begin() + static_cast<std::ptrdiff_t>(firstGraphic), out.entryScopes.end(), scope);
    for (Transform* child : t->children()) {
        Walk(child, canvas, scope, false, out);
    }
}

std::vector<Canvas*> FindDrawOrderCanvases() {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::allCanvases()) {
        if (c->isActiveAndEnabled() && (c->overrideSorting() || c->isRootCanvas())) {
            canvases.push_back(c);
        }
    }
    // Stable, so canvases of equal sorting order keep their order from allCanvases().
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return canvases;
}

// Scopes come before their children, so one pass in order settles every alpha and clip.
void Settle(Cache& cache) {
    for (Scope& s : cache.scopes) {
        const Scope* up = s.parent >= 0 ? &cache.scopes[static_cast<size_t>(s.parent)] : nullptr;
        s.alpha = up != nullptr ? up->alpha : 1.0f;
        s.clipped = up != nullptr && up->clipped;
        s.clip = up != nullptr ? up->clip : Rect{};
        if (s.outside != nullptr) {
            // A canvas's own chain starts here with parent -1, so only alpha comes in from above
            // the canvas, no clip.
            s.alpha = CanvasGroup::EffectOn(s.outside).alpha;
        } else if (s.group != nullptr) {
            // A group of 0.5 inside another of 0.5 gives 0.25, or 0.5 if the inner one ignores its
            // parents.
            s.alpha = s.group->ignoreParentGroups() ? s.group->alpha() : s.alpha * s.group->alpha();
        } else if (s.mask != nullptr) {
            const Rect r = s.mask->worldRect();
            // Nested masks narrow the clip to their overlap; the first mask in the chain sets it.
            s.clip = s.clipped ? Rect::Intersect(s.clip, r) : r;
            s.clipped = true;
        }
    }
    for (size_t i = 0; i < cache.entries.size(); ++i) {
        const int scope = cache.entryScopes[i];
        CanvasDrawEntry& e = cache.entries[i];
        if (scope < 0) {
            e.groupAlpha = 1.0f;
            e.clipped = false;
            e.clip = Rect{};
            continue;
        }
        const Scope& s = cache.scopes[static_cast<size_t>(scope)];
        e.groupAlpha = s.alpha;
        e.clipped = s.clipped;
        e.clip = s.clip;
    }
}

Cache& Current() {
    Cache& cache = TheCache();
    const std::uint64_t hierarchy = SceneChanges::hierarchyVersion();
    const std::uint64_t picture = SceneChanges::pictureVersion();
    if (cache.hierarchy != hierarchy) {
        cache.canvases = FindDrawOrderCanvases();
        cache.scopes.clear();
        cache.entryScopes.clear();
        cache.entries.clear();
        for (Canvas* c : cache.canvases) {
            int scope = -1;
            // The walk starts at the canvas and never meets the groups above it, so an extra scope
            // asks for their effect from the parent.
            if (Transform* parent = c->transform()->parent()) {
                cache.scopes.push_back(Scope{});
                cache.scopes.back().outside = parent->gameObject();
                scope = static_cast<int>(cache.scopes.size()) - 1;
            }
            Walk(c->transform(), c, scope, true, cache);
        }
        // Numbered across all canvases, so a higher depth means drawn later anywhere on the
        // screen.
        for (size_t i = 0; i < cache.entries.size(); ++i) {
            cache.entries[i].graphic->SetDepth(static_cast<int>(i));
        }
        cache.hierarchy = hierarchy;
        // Forgets the settled picture, so the fresh entries, still at alpha 1 and unclipped, go
        // through Settle below.
        cache.picture = 0;
    }
    if (cache.picture != picture) {
        Settle(cache);
        cache.picture = picture;
    }
    return cache;
}

}  // namespace

std::vector<Canvas*> CanvasWalker::DrawOrderCanvases() {
    return Current().canvases;
}

const std::vector<CanvasDrawEntry>& CanvasWalker::Collect() {
    return Current().entries;
}

}  // namespace engine
