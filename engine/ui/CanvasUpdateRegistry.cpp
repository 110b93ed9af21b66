/*
 * Keeps two shared lists of elements waiting for a layout or a graphic rebuild and works them off
 * in PerformUpdate. Registering only queues an entry; PerformUpdate takes each list over, drops
 * the dead entries and calls the rest stage by stage, layout before graphics. Two flags tell which
 * half is running: they turn away a nested update and make unregistering blank an entry instead of
 * erasing it.
 */
#include "engine/ui/CanvasUpdateRegistry.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {

struct Entry {
    ICanvasElement* element = nullptr;
    Ref<Component> owner;  // set when the element is a component: skipped once it is gone
    bool isComponent = false;
    // A destroyed component leaves `element` non-null but dangling, so the owner is asked too.
    // Check this before calling through `element`.
    bool Alive() const { return element != nullptr && (!isComponent || owner.get() != nullptr); }
};

struct RegistryState {
    std::vector<Entry> layout;
    std::vector<Entry> graphic;
    bool rebuildingLayout = false;
    bool rebuildingGraphics = false;
};

RegistryState& State() {
    static RegistryState s;
    return s;
}

// Keeps one entry per element; returns false for null and for an element already queued.
bool AddTo(std::vector<Entry>& list, ICanvasElement* element) {
    if (element == nullptr) {
        return false;
    }
    for (const Entry& e : list) {
        if (e.element == element) {
            return false;
        }
    }
    Entry e;
    e.element = element;
    if (auto* c = dynamic_cast<Component*>(element)) {
        e.owner = Ref<Component>(c);
        e.isComponent = true;
    }
    list.push_back(std::move(e));
    return true;
}

// Counts the transforms from the element up to the root: 0 without a transform, 1 for a root, 2
// for its child. It calls through the element, so dead entries must be removed before sorting.
int Depth(const Entry& e) {
    int d = 0;
    for (Transform* t = e.element->elementTransform(); t != nullptr; t = t->parent()) {
        ++d;
    }
    return d;
}

}  // namespace

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
    return AddTo(State().layout, element);
}

bool CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
    return AddTo(State().graphic, element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element) {
    for (auto* list : {&State().layout, &State().graphic}) {
        for (Entry& e : *list) {
            if (e.element == element) {
                e.element = nullptr;  // removed lazily: the list may be walked right now
            }
        }
        // Entries blanked during an update are not Alive(), so the PerformUpdate that next takes
        // the list drops them.
        if (!State().rebuildingLayout && !State().rebuildingGraphics) {
            std::erase_if(*list, [](const Entry& e) { return e.element == nullptr; });
        }
    }
}

bool CanvasUpdateRegistry::IsRebuildingLayout() {
    return State().rebuildingLayout;
}
bool CanvasUpdateRegistry::IsRebuildingGraphics() {
    return State().rebuildingGraphics;
}

void CanvasUpdateRegistry::PerformUpdate() {
    RegistryState& s = State();
    if (s.rebuildingLayout || s.rebuildingGraphics) {
        return;  // a forced update from inside the update itself
    }
    std::vector<Entry> layout;
    // The swap leaves the shared list empty, so registrations made by a Rebuild collect there and
    // cannot invalidate the loops below.
    layout.swap(s.layout);
    std::erase_if(layout, [](const Entry& e) { return !e.Alive(); });
    // Parents before children, as a layout depends on the parent's size.
    std::stable_sort(layout.begin(), layout.end(),
                     [](const Entry& a, const Entry& b) { return Depth(a) < Depth(b); });

    s.rebuildingLayout = true;
    for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout}) {
        if (stage == CanvasUpdate::Layout) {
            LayoutRebuilder::RebuildMarked();
        }
        for (const Entry& e : layout) {
            // Asked again before each call, as an earlier Rebuild may have destroyed this
            // component.
            if (e.Alive()) {
                e.element->Rebuild(stage);
            }
        }
    }
    for (const Entry& e : layout) {
        if (e.Alive()) {
            e.element->LayoutComplete();
        }
    }
    s.rebuildingLayout = false;

    std::vector<Entry> graphic;
    // Taken only now, so an element that a layout step registered for graphics is still rebuilt in
    // this update.
    graphic.swap(s.graphic);
    std::erase_if(graphic, [](const Entry& e) { return !e.Alive(); });
    s.rebuildingGraphics = true;
    for (CanvasUpdate stage : {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender}) {
        for (const Entry& e : graphic) {
            if (e.Alive()) {
                e.element->Rebuild(stage);
            }
        }
    }
    for (const Entry& e : graphic) {
        if (e.Alive()) {
            e.element->GraphicUpdateComplete();
        }
    }
    s.rebuildingGraphics = false;
}

// Drops what is waiting; an update under way keeps walking its own lists.
void CanvasUpdateRegistry::Clear() {
    State().layout.clear();
    State().graphic.clear();
}

}  // namespace engine
