/*
 * Groundwork for layout groups: gathers the children to arrange, turns alignment and padding into
 * offsets, and sets a child's place and size one axis at a time. Changes only mark the group
 * through SetDirty. A later rebuild runs the horizontal input pass, which refreshes rectChildren_,
 * then the horizontal layout, then the same pair for the vertical axis. Axis 0 is horizontal, 1
 * vertical.
 */
#include "engine/ui/LayoutGroup.h"

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {

// A disabled ignorer does not count, so its object is laid out again.
bool IgnoresLayout(const GameObject* go) {
    for (size_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->componentAt(i);
        if (auto* ig = dynamic_cast<ILayoutIgnorer*>(c);
            ig != nullptr && c->isActiveAndEnabled() && ig->ignoreLayout()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void LayoutGroup::SetPadding(const RectOffset& p) {
    padding_ = p;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    childAlignment_ = a;
    SetDirty();
}

void LayoutGroup::SetDirty() {
    if (RectTransform* rt = rectTransform()) {
        LayoutRebuilder::MarkLayoutForRebuild(rt);
    }
}

Rect LayoutGroup::ownRect() const {
    RectTransform* rt = rectTransform();
    return rt != nullptr ? rt->rect() : Rect{};
}

void LayoutGroup::CollectChildren() {
    rectChildren_.clear();
    for (Transform* t : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (rt == nullptr || !rt->gameObject()->activeInHierarchy() || IgnoresLayout(rt->gameObject())) {
            continue;
        }
        rectChildren_.push_back(rt);
    }
}

void LayoutGroup::LateUpdate() {
    // Children come and go without telling their parent; compare with the last layout.
    std::vector<const void*> now;
    for (Transform* t : transform()->children()) {
        if (t->gameObject()->activeInHierarchy()) {
            now.push_back(t);
        }
    }
    // Addresses are only compared, never followed, so signature_ may hold children that are gone.
    // Their order is kept, which makes a reorder show up too.
    if (now != signature_) {
        signature_ = std::move(now);
        SetDirty();
    }
}

// The rebuild runs this pass first, and the later passes work from the list made here. An override
// that skips it would arrange the children of an earlier pass.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// Anchors run row by row, three to a row, so the remainder is the column and the quotient the row.
// MiddleRight is 5: 5 % 3 = 2 gives 1.0 across, 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    Rect r = ownRect();
    float size = axis == 0 ? r.width : r.height;
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    // Width 200, padding 10 left and 20 right, content 100: the surplus is 70, and centred content
    // starts at 10 + 35 = 45. Content too big for the group makes it negative, so centred content
    // sticks out on both sides.
    float surplus = size - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (child == nullptr) {
        return;
    }
    Vector2 min = child->anchorMin();
    Vector2 max = child->anchorMax();
    if (axis == 0) {
        min.x = max.x = 0.0f;
    } else {
        min.y = max.y = 1.0f;
    }
    if (!(min == child->anchorMin()) || !(max == child->anchorMax())) {
        child->SetAnchors(min, max);
    }
    Vector2 delta = child->sizeDelta();
    if (size >= 0.0f) {
        if (axis == 0) {
            delta.x = size;
        } else {
            delta.y = size;
        }
        if (!(delta == child->sizeDelta())) {
            child->SetSizeDelta(delta);
        }
    }
    float s = axis == 0 ? delta.x : delta.y;
    Vector2 anchored = child->anchoredPosition();
    if (axis == 0) {
        anchored.x = pos + s * child->pivot().x;
    } else {
        // `pos` counts down from the top while y goes up, hence the minus signs; the pivot lies (1
        // - pivot.y) of the size below the child's top edge. With pos 10, size 40 and pivot 0.5, y
        // is -10 - 20 = -30.
        anchored.y = -pos - s * (1.0f - child->pivot().y);
    }
    child->SetAnchoredPosition(anchored);
}

void LayoutGroup::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    if (auto it = fields.find("padding"); it != fields.end() && it->is_object()) {
        ctx.Read(*it, "left", padding_.left);
        ctx.Read(*it, "right", padding_.right);
        ctx.Read(*it, "top", padding_.top);
        ctx.Read(*it, "bottom", padding_.bottom);
    }
    if (auto it = fields.find("childAlignment"); it != fields.end()) {
        // The index is cast straight to the enum, so the names must stay in its order. An unknown
        // name or a number outside 0 to 8 leaves the alignment as it was.
        static const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
        if (it->is_string()) {
            for (int i = 0; i < 9; ++i) {
                if (it->get<std::string>() == names[i]) {
                    childAlignment_ = static_cast<TextAnchor>(i);
                }
            }
        } else {
            int v = 0;
            if (ctx.Read(fields, "childAlignment", v) && v >= 0 && v <= 8) {
                childAlignment_ = static_cast<TextAnchor>(v);
            }
        }
    }
}

}  // namespace engine
