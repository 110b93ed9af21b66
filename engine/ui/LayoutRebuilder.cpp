#include "engine/ui/LayoutRebuilder.h"

#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiInterfaces.h"

namespace engine {

namespace {

std::vector<Ref<RectTransform>>& Marked() {
    static std::vector<Ref<RectTransform>> marked;
    return marked;
}

// Where each marked root stands in Marked(), so that marking thousands of objects (a big pool
// made at once) stays linear. An entry whose slot holds another object is stale: its object
// died and the address came back.
std::unordered_map<const RectTransform*, std::size_t>& MarkedSlots() {
    static std::unordered_map<const RectTransform*, std::size_t> slots;
    return slots;
}

bool IsUsable(Component* c) {
    return c != nullptr && c->isActiveAndEnabled();
}

// A group (controller that is not only sizing its own object) on this object.
bool HasGroupController(const GameObject* go) {
    for (size_t i = 1; i < go->componentCount(); ++i) {  // 0 is the transform
        Component* c = go->componentAt(i);
        if (dynamic_cast<ILayoutController*>(c) != nullptr && dynamic_cast<ILayoutElement*>(c) != nullptr &&
            IsUsable(c)) {
            return true;
        }
    }
    return false;
}

bool HasAnyController(const GameObject* go) {
    for (size_t i = 1; i < go->componentCount(); ++i) {  // 0 is the transform
        Component* c = go->componentAt(i);
        if (dynamic_cast<ILayoutController*>(c) != nullptr && IsUsable(c)) {
            return true;
        }
    }
    return false;
}

void CalculateInputs(Transform* t, bool horizontal) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) {
        return;
    }
    for (Transform* child : t->children()) {
        CalculateInputs(child, horizontal);
    }
    for (size_t i = 1; i < go->componentCount(); ++i) {  // 0 is the transform
        Component* c = go->componentAt(i);
        if (auto* e = dynamic_cast<ILayoutElement*>(c); e != nullptr && IsUsable(c)) {
            if (horizontal) {
                e->CalculateLayoutInputHorizontal();
            } else {
                e->CalculateLayoutInputVertical();
            }
        }
    }
}

void SetLayouts(Transform* t, bool horizontal) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) {
        return;
    }
    // Controllers of the object's own size first (fitters), then those of its children (groups).
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 1; i < go->componentCount(); ++i) {  // 0 is the transform
            Component* c = go->componentAt(i);
            auto* ctrl = dynamic_cast<ILayoutController*>(c);
            if (ctrl == nullptr || !IsUsable(c)) {
                continue;
            }
            bool isGroup = dynamic_cast<ILayoutElement*>(c) != nullptr;
            if (isGroup != (pass == 1)) {
                continue;
            }
            if (horizontal) {
                ctrl->SetLayoutHorizontal();
            } else {
                ctrl->SetLayoutVertical();
            }
        }
    }
    for (Transform* child : t->children()) {
        SetLayouts(child, horizontal);
    }
}

bool subtreeHasController(Transform* t) {
    if (HasAnyController(t->gameObject())) {
        return true;
    }
    for (Transform* child : t->children()) {
        if (subtreeHasController(child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rect == nullptr) {
        return;
    }
    // Climb while the parent is laid out by a group: its size may depend on this one.
    RectTransform* root = rect;
    for (RectTransform* p = rect->parentRect(); p != nullptr && HasGroupController(p->gameObject());
         p = p->parentRect()) {
        root = p;
    }
    std::vector<Ref<RectTransform>>& marked = Marked();
    auto [slot, added] = MarkedSlots().try_emplace(root, marked.size());
    if (!added && slot->second < marked.size() && marked[slot->second].get() == root) {
        return;
    }
    slot->second = marked.size();
    marked.push_back(Ref<RectTransform>(root));
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect == nullptr || !subtreeHasController(rect)) {
        return;
    }
    CalculateInputs(rect, true);
    SetLayouts(rect, true);
    CalculateInputs(rect, false);
    SetLayouts(rect, false);
}

void LayoutRebuilder::RebuildMarked() {
    // Rebuilding may mark again (a fitter changing a size); those wait for the next pass.
    std::vector<Ref<RectTransform>> marked;
    marked.swap(Marked());
    MarkedSlots().clear();
    for (const Ref<RectTransform>& m : marked) {
        if (RectTransform* rt = m.get()) {
            ForceRebuildLayoutImmediate(rt);
        }
    }
}

bool LayoutRebuilder::HasMarked() {
    return !Marked().empty();
}

void LayoutRebuilder::Clear() {
    Marked().clear();
    MarkedSlots().clear();
}

}  // namespace engine
