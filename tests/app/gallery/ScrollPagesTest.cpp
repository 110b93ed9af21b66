// The scroll list's gallery pages, driven by injected pointers.
#include <cmath>

#include "GalleryTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Input.h"
#include "engine/render/Renderer.h"
#include "widgets/ScrollView.h"

namespace gallerytest {
namespace {

constexpr engine::Color32 kEven{56, 107, 179, 255};
constexpr engine::Color32 kOdd{41, 77, 128, 255};
constexpr engine::Color32 kListBackground{16, 19, 24, 255};
constexpr engine::Color32 kBarTrack{42, 46, 56, 255};

class ScrollPagesTest : public GalleryPageTest {
protected:
    widgets::ScrollView* List() {
        auto* view = Find<widgets::ScrollView>();
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Runs frames until the list rests (no glide, no eased scroll), at most `limit`.
    void Settle(int limit = 400) {
        widgets::ScrollView* view = List();
        for (int i = 0; i < limit && view != nullptr; ++i) {
            if (view->velocity().sqrMagnitude() == 0.0f && !view->autoScroll().Enable) {
                return;
            }
            Frames(1);
        }
    }
    // The colour the page gives the item under a canvas point (by its entry's parity).
    engine::Color32 ExpectedAt(engine::Vector2 canvasPoint) {
        for (const widgets::ScrollView::ItemInfo& item : List()->virtualItems()) {
            if (!item.transform || !item.transform->gameObject()->activeSelf()) {
                continue;
            }
            auto corners = item.transform->GetWorldCorners();
            if (canvasPoint.x > corners[0].x && canvasPoint.x < corners[2].x && canvasPoint.y > corners[0].y &&
                canvasPoint.y < corners[2].y) {
                return item.actualIndex % 2 == 0 ? kEven : kOdd;
            }
        }
        return kListBackground;
    }
    void Press(const std::string& button) {
        engine::GameObject* object = engine::Scene::Find("Canvas/" + page() + "/" + button);
        ASSERT_NE(object, nullptr) << button;
        host->Tap(Centre(object));
    }
    // One wheel event of `notches` (SDL's 1 a notch; negative toward the user) over a canvas point.
    void Wheel(engine::Vector2 at, float notches) {
        engine::InputEvent move;
        move.type = engine::InputEvent::Type::MouseMove;
        move.position = host->CanvasToPixel(at);
        host->renderer().PushEvent(move);
        engine::InputEvent wheel = move;
        wheel.type = engine::InputEvent::Type::Wheel;
        wheel.wheel = {0, notches};
        host->renderer().PushEvent(wheel);
        Frames(1);
    }
    std::string page() const { return engine::Scene::name().substr(std::string(Gallery::kIndexScene).size() + 1); }
};

TEST_F(ScrollPagesTest, ScrollListJumpsToEntry5000AndBackWithBothBarsShown) {
    Open("ScrollList");
    Frames(2);
    Shot("0-start");
    widgets::ScrollView* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numItems(), 10000u);
    // Both bars take their room: wide entries scroll sideways too.
    EXPECT_TRUE(list->verticalScrollbar()->gameObject()->activeSelf());
    EXPECT_TRUE(list->horizontalScrollbar()->gameObject()->activeSelf());
    EXPECT_NEAR(list->viewport()->rect().width, 900 - 24 - 4, 1e-3f);
    EXPECT_NEAR(list->viewport()->rect().height, 1300 - 24 - 4, 1e-3f);
    EXPECT_TRUE(Near(Pixel({200, 600}), kEven));  // entry 0
    EXPECT_TRUE(Near(Pixel({200, 470}), kOdd));   // entry 1
    EXPECT_TRUE(Near(Pixel({440, 0}), kBarTrack));

    Press("ScrollTo");
    Settle();
    Shot("1-entry-5000");
    // The view's top edge rests one space above entry 5000, in the gap after entry 4999.
    EXPECT_EQ(list->curLine(), 4999);
    EXPECT_NEAR(list->verticalScrollbar()->value(), 0.5f, 0.01f);
    EXPECT_TRUE(Near(Pixel({200, 600}), kEven));  // entry 5000 heads the view again
    EXPECT_TRUE(Near(Pixel({200, 470}), kOdd));

    // A slow drag upwards, held still before the release: the list follows and rests.
    host->DragAlong({{0, -200}, {0, 100}, {0, 100}}, 6);
    Settle();
    EXPECT_GT(list->curLine(), 4999);
    Shot("2-dragged");
    for (engine::Vector2 probe : {engine::Vector2{200, 600}, engine::Vector2{200, 300}, engine::Vector2{200, -300}}) {
        EXPECT_TRUE(Near(Pixel(probe), ExpectedAt(probe))) << probe.y;
    }

    Press("BackTop");
    Settle();
    Shot("3-back-top");
    EXPECT_EQ(list->curLine(), 0);
    EXPECT_NEAR(list->content()->anchoredPosition().y, 0, 1e-3f);
    EXPECT_NEAR(list->verticalScrollbar()->value(), 1.0f, 1e-3f);
}

// Every list page scrolls about three lines a wheel notch, and back.
TEST_F(ScrollPagesTest, AWheelNotchMovesAListThreeLines) {
    for (const char* name : {"ScrollList", "GridList", "LoopList", "Texts", "Levels"}) {
        Open(name);
        Frames(2);
        widgets::ScrollView* list = List();
        ASSERT_NE(list, nullptr) << name;
        const int axis = list->motionType() == widgets::ScrollView::MotionType::Horizontal ? 0 : 1;
        const float line = axis == 0 ? list->itemSize().x + list->space().x : list->itemSize().y + list->space().y;
        auto at = [&] {
            const engine::Vector2 p = list->content()->anchoredPosition();
            return axis == 0 ? p.x : p.y;
        };
        const float start = at();
        Wheel(Centre(list->gameObject()), -1);
        EXPECT_NEAR(std::fabs(at() - start), 3 * line, 0.5f) << name;
        Wheel(Centre(list->gameObject()), 1);
        EXPECT_NEAR(at(), start, 0.5f) << name;
    }
}

TEST_F(ScrollPagesTest, LoopListSnapsACardOntoTheMarkerBothWays) {
    Open("LoopList");
    Shot("0-start");
    const engine::Vector2 marker{-360, -90};  // on the card under the marker, below its number
    EXPECT_TRUE(Near(Pixel(marker), kEven));  // card 0
    widgets::ScrollView* list = List();
    ASSERT_NE(list, nullptr);

    // A card and a half to the left, then let go: the list glides, snaps and shows one card
    // at full size on the marker, its smaller neighbours a gap away.
    host->DragAlong({{200, 0}, {-190, 0}}, 8);
    Settle();
    Shot("1-left");
    const float x = list->content()->anchoredPosition().x;
    EXPECT_NEAR(std::fmod(20.0f - x, 260.0f), 0.0f, 0.01f) << x;
    EXPECT_TRUE(Near(Pixel(marker), ExpectedAt(marker)));
    EXPECT_FALSE(Near(Pixel(marker), kListBackground));
    EXPECT_TRUE(Near(Pixel({marker.x + 135, marker.y}), kListBackground));
    EXPECT_TRUE(Near(Pixel({marker.x - 135, marker.y}), kListBackground));

    // Past the start: entries from the list's end come in from the left.
    for (int i = 0; i < 2; ++i) {
        host->DragAlong({{-450, 0}, {450, 0}, {450, 0}}, 8);
        Settle();
    }
    Shot("2-wrapped");
    EXPECT_LT(list->curLine(), 0);
    bool lateEntryShown = false;
    for (const widgets::ScrollView::ItemInfo& item : list->virtualItems()) {
        lateEntryShown = lateEntryShown || (item.transform->gameObject()->activeSelf() && item.actualIndex >= 15);
    }
    EXPECT_TRUE(lateEntryShown);
    EXPECT_TRUE(Near(Pixel(marker), ExpectedAt(marker)));
}

TEST_F(ScrollPagesTest, GridListShowsThreeColumnsAndScrollsByRows) {
    Open("GridList");
    Shot("0-start");
    // Row 0: entries 0, 1, 2; row 1: 3, 4, 5.
    // Probes a third of a cell off the centres, away from the numbers.
    EXPECT_TRUE(Near(Pixel({-385, 425}), kEven));
    EXPECT_TRUE(Near(Pixel({-95, 425}), kOdd));
    EXPECT_TRUE(Near(Pixel({195, 425}), kEven));
    EXPECT_TRUE(Near(Pixel({-385, 135}), kOdd));
    EXPECT_TRUE(Near(Pixel({-95, 135}), kEven));

    host->DragAlong({{0, -300}, {0, 300}, {0, 300}}, 8);
    Settle();
    Shot("1-dragged");
    widgets::ScrollView* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->curLine(), 1);
    EXPECT_EQ(list->startIndex(), 3 * list->curLine());
    for (engine::Vector2 probe : {engine::Vector2{-385, 425}, engine::Vector2{-95, 135}, engine::Vector2{195, -190}}) {
        EXPECT_TRUE(Near(Pixel(probe), ExpectedAt(probe))) << probe.x << "," << probe.y;
    }
}

}  // namespace
}  // namespace gallerytest
