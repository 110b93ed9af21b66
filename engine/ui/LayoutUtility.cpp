/*
 * Answers each size question with a fresh scan of the components on the rect's object and caches
 * nothing between calls; the public queries differ mainly in the getter they hand to the shared
 * scan.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/UiInterfaces.h"

namespace engine {

namespace {

// Elements of equal priority are merged by taking the larger value. With 40 and 60 at priority 0
// and -1 at priority 5 the result is 60: a negative value is dropped before its priority is looked
// at, so it cannot block lower ones. The fallback is returned for a null rect or when no enabled
// element has an opinion.
template <class F>
float Query(const RectTransform* rect, F&& get, float fallback) {
    if (rect == nullptr) {
        return fallback;
    }
    GameObject* go = rect->gameObject();
    float value = fallback;
    int best = INT_MIN;
    for (size_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->componentAt(i);
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (e == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        float v = get(*e);
        if (v < 0.0f) {
            continue;  // no opinion
        }
        int p = e->layoutPriority();
        if (p > best) {
            best = p;
            value = v;
        } else if (p == best) {
            value = std::max(value, v);
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return Query(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.minWidth() : e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float pref = Query(
        rect,
        [axis](const ILayoutElement& e) { return axis == 0 ? e.preferredWidth() : e.preferredHeight(); },
        0.0f);
    // The two sizes may come from different elements, so they are queried apart; min 50 with
    // preferred 30 gives 50.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return Query(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.flexibleWidth() : e.flexibleHeight(); },
        0.0f);
}

}  // namespace engine
