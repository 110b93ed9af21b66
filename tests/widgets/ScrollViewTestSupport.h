#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/ui/UiTestUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Scrollbar.h"
#include "widgets/ScrollView.h"

namespace widgets::test {

using engine::RectTransform;
using engine::Vector2;

// What a list under test looks like; the defaults make a vertical list of 100 x 100 items in
// a 400 x 400 view.
struct ListShape {
    ScrollView::MotionType motion = ScrollView::MotionType::Vertical;
    Vector2 view{400, 400};
    Vector2 item{100, 100};
    Vector2 space{0, 0};
    ScrollView::Margin margin;
    std::uint32_t fixedCount = 1;
    std::uint32_t count = 10;
    bool loop = false;
};

// A scroll view on a headless host with 1/64 s frames: the scroll view's object is the view
// (its child "Viewport" fills it), the content sits at the viewport's top-left corner and the
// item template is a hidden child of the content. Each render event is recorded.
class ScrollViewTest : public engine::test::HeadlessUiTest {
protected:
    static constexpr double kFrame = 1.0 / 64.0;

    void SetUp() override {
        HeadlessUiTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        canvas = MakeCanvas();
    }

    // Makes the list and runs the frames of its build.
    ScrollView* Make(const ListShape& shape, bool build = true) {
        RectTransform* root =
            MakeRect("Scroll", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, shape.view, {0, 0});
        viewport = MakeRect("Viewport", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* hit = viewport->gameObject()->AddComponent<engine::Image>();
        hit->SetSprite(engine::Image::WhiteSprite());
        content = MakeRect("Content", viewport, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0});
        prefab = MakeRect("Item", content, {0, 1}, {0, 1}, {0.5f, 0.5f}, shape.item, {0, 0});
        // Adding the component activates it: every setting goes in while the object is inactive.
        root->gameObject()->SetActive(false);
        view = root->gameObject()->AddComponent<ScrollView>();
        view->SetContent(content);
        view->SetPrefab(prefab);
        view->SetMotionType(shape.motion);
        view->SetSpace(shape.space);
        view->SetMargin(shape.margin);
        view->SetFixedCount(shape.fixedCount);
        view->SetNumItems(shape.count);
        view->SetLoop(shape.loop);
        view->onItemRender().AddListener([this](std::int32_t index, RectTransform* item) {
            renders.push_back(index);
            renderedItems.push_back(item);
        });
        root->gameObject()->SetActive(true);
        if (build) {
            Frames(4);
        }
        return view;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host->RunFrame(kFrame);
        }
    }

    Vector2 Position() const { return content->anchoredPosition(); }
    void SetPosition(Vector2 p) { content->SetAnchoredPosition(p); }

    // A left-button pointer event at a point of the canvas (world units from its centre).
    engine::PointerEventData Pointer(Vector2 canvasPoint) const {
        engine::PointerEventData e;
        e.button = engine::PointerEventData::InputButton::Left;
        e.position = canvas->WorldToScreen(engine::Vector3(canvasPoint));
        return e;
    }
    // Press at `from`, begin the drag there, move to each point (a frame after each), release.
    void Drag(Vector2 from, const std::vector<Vector2>& through, bool release = true) {
        engine::PointerEventData e = Pointer(from);
        view->OnInitializePotentialDrag(e);
        view->OnBeginDrag(e);
        for (Vector2 p : through) {
            engine::PointerEventData move = Pointer(p);
            view->OnDrag(move);
            Frames(1);
        }
        if (release) {
            engine::PointerEventData up = Pointer(through.empty() ? from : through.back());
            view->OnEndDrag(up);
        }
    }

    // The shown items' names (their entries), in pool order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const ScrollView::ItemInfo& item : view->virtualItems()) {
            if (item.transform && item.transform->gameObject()->activeSelf()) {
                names.push_back(item.transform->gameObject()->name());
            }
        }
        return names;
    }
    // The item showing an entry, or null.
    const ScrollView::ItemInfo* ItemOf(std::int32_t entry) const {
        for (const ScrollView::ItemInfo& item : view->virtualItems()) {
            if (item.actualIndex == entry && item.transform && item.transform->gameObject()->activeSelf()) {
                return &item;
            }
        }
        return nullptr;
    }

    engine::Canvas* canvas = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    RectTransform* prefab = nullptr;
    ScrollView* view = nullptr;
    std::vector<std::int32_t> renders;
    std::vector<RectTransform*> renderedItems;
};

}  // namespace widgets::test
