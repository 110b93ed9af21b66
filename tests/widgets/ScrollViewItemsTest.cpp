// The item side of ScrollView: pool, placement, looping, content size, and the scroll-to,
// snap and scale steps that work on its lines.
#include <cmath>
#include <set>
#include <string>

#include "../shell/LogCapture.h"
#include "ScrollViewTestSupport.h"
#include "engine/core/GameObject.h"

namespace widgets::test {
namespace {

using Motion = ScrollView::MotionType;
using Movement = ScrollView::MovementType;

ListShape WorkedLayout() {
    ListShape shape;
    shape.view = {200, 300};
    shape.item = {100, 50};
    shape.space = {10, 20};
    shape.margin = {5, 5, 8, 8};
    shape.fixedCount = 2;
    shape.count = 20;
    return shape;
}

TEST_F(ScrollViewTest, WorkedLayoutSizesThePoolAndPlacesTheEntries) {
    Make(WorkedLayout());
    ASSERT_TRUE(view->hasInit());
    EXPECT_EQ(view->totalLine(), 10);
    EXPECT_NEAR(content->rect().width, 220, 1e-3f);
    EXPECT_NEAR(content->rect().height, 696, 1e-3f);
    EXPECT_EQ(view->maxInit(), 12);
    EXPECT_EQ(view->virtualItems().size(), 12u);
    const ScrollView::ItemInfo* third = ItemOf(3);
    ASSERT_NE(third, nullptr);
    EXPECT_NEAR(third->transform->anchoredPosition().x, 165, 1e-3f);
    EXPECT_NEAR(third->transform->anchoredPosition().y, -103, 1e-3f);
    EXPECT_EQ(third->transform->gameObject()->name(), "3");

    SetPosition({0, 150});
    Frames(1);
    EXPECT_EQ(view->curLine(), 2);
    EXPECT_EQ(view->startIndex(), 4);
    EXPECT_EQ(view->endIndex(), 16);
    std::set<std::string> shown;
    for (const std::string& name : Shown()) {
        shown.insert(name);
    }
    std::set<std::string> expected;
    for (int i = 4; i <= 15; ++i) {
        expected.insert(std::to_string(i));
    }
    EXPECT_EQ(shown, expected);
}

TEST(ScrollViewLoopTest, LoopPositionWrapsIntoTheList) {
    struct Case {
        std::int64_t index, length;
        std::int32_t position;
    } cases[] = {{7, 5, 2}, {-1, 5, 4}, {-5, 5, 0}, {-6, 5, 4}, {3, 5, 3}, {4, 0, 4}, {-3, 0, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollView::GetLoopPosition(c.index, c.length), c.position) << c.index << " in " << c.length;
    }
}

TEST_F(ScrollViewTest, HalfwayPositionsRoundToTheEvenLine) {
    ListShape shape;
    shape.view = {100, 4};
    shape.item = {100, 1};
    shape.count = 100;
    shape.loop = true;
    Make(shape);
    view->SetMovementType(Movement::Unrestricted);
    struct Case {
        float y;
        std::int32_t line;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}};
    for (const Case& c : cases) {
        SetPosition({0, c.y});
        Frames(1);
        EXPECT_EQ(view->curLine(), c.line) << c.y;
    }
}

TEST_F(ScrollViewTest, EmptyListsShowNothingOrOnlyEntryZero) {
    struct Case {
        ScrollView::Margin margin;
        float height;
    } cases[] = {{{0, 0, 30, 30}, 40}, {{0, 0, 8, 8}, 0}};  // two margins less one space, at least 0
    for (const Case& c : cases) {
        ListShape shape;
        shape.space = {0, 20};
        shape.margin = c.margin;
        shape.count = 0;
        Make(shape);
        EXPECT_TRUE(Shown().empty());
        EXPECT_TRUE(renders.empty());
        EXPECT_NEAR(content->rect().height, c.height, 1e-3f);
        engine::Object::DestroyImmediate(view->gameObject());
        renders.clear();
    }
    // Looping: the pool still fills the view, every item shows entry 0 under its old name.
    ListShape shape;
    shape.count = 0;
    shape.loop = true;
    Make(shape);
    EXPECT_EQ(Shown().size(), 5u);
    EXPECT_EQ(renders, std::vector<std::int32_t>(5, 0));
    for (const std::string& name : Shown()) {
        EXPECT_EQ(name, "Item") << "renamed";
    }
}

TEST_F(ScrollViewTest, CountChangesKeepThePoolAndHideTheSurplus) {
    ListShape shape;
    shape.count = 3;
    Make(shape);
    EXPECT_EQ(view->virtualItems().size(), 3u);
    view->SetNumItems(2);
    EXPECT_EQ(view->virtualItems().size(), 3u);
    EXPECT_EQ(Shown().size(), 2u);
    view->SetNumItems(50);
    EXPECT_EQ(view->virtualItems().size(), 5u);  // four lines fit, plus one
    EXPECT_EQ(Shown().size(), 5u);
    // Held at the most entries whose content floats hold to the unit: 2^24 / 100 lines.
    LogCapture log;
    view->SetNumItems(4294967295u);
    EXPECT_EQ(view->numItems(), 167772u);
    EXPECT_EQ(view->totalLine(), 167772);
    engine::Log::DeliverPending();
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

// At the most entries a list holds, it opens at rest on entry 0 and reaches an entry in the
// middle and the last one exactly (whole-unit cells: a float holds each of their positions).
TEST_F(ScrollViewTest, TheLongestListsPlaceAndReachEveryEntryExactly) {
    struct Case {
        const char* what;
        ListShape shape;
        std::uint32_t most;  // the entries it holds
    } cases[] = {
        {"gallery rows", {.item = {100, 120}, .space = {0, 10}, .margin = {10, 10, 10, 10}}, 129055},
        {"columns of three", {.motion = Motion::Horizontal, .item = {90, 100}, .space = {10, 0}, .margin = {}, .fixedCount = 3},
         503316},
    };
    for (Case& c : cases) {
        c.shape.count = 2147483647;
        Make(c.shape);
        const int axis = c.shape.motion == Motion::Horizontal ? 0 : 1;
        const float sign = axis == 0 ? -1.0f : 1.0f;  // horizontal content moves left
        auto at = [&] { return axis == 0 ? Position().x : Position().y; };
        Frames(30);
        EXPECT_EQ(view->numItems(), c.most) << c.what;
        EXPECT_EQ(at(), 0.0f) << c.what;
        EXPECT_EQ(view->velocity(), Vector2{}) << c.what;
        EXPECT_NE(ItemOf(0), nullptr) << c.what;

        const float cell = axis == 0 ? c.shape.item.x + c.shape.space.x : c.shape.item.y + c.shape.space.y;
        const float lead = static_cast<float>(axis == 0 ? c.shape.margin.left : c.shape.margin.top);
        const std::int32_t line = 5000 / static_cast<std::int32_t>(c.shape.fixedCount);
        view->ScrollTo(5000, 0.3f);
        Frames(60);
        EXPECT_FALSE(view->autoScroll().Enable) << c.what;
        EXPECT_NEAR(at(), sign * (static_cast<float>(line) * cell - (axis == 0 ? c.shape.space.x : c.shape.space.y) + lead), 0.01f)
            << c.what;
        EXPECT_NE(ItemOf(5000), nullptr) << c.what;
        EXPECT_EQ(view->velocity(), Vector2{}) << c.what;

        // The end: the content's far edge on the view's.
        const float viewSize = axis == 0 ? c.shape.view.x : c.shape.view.y;
        const float length = axis == 0 ? content->rect().width : content->rect().height;
        EXPECT_LE(length, ScrollView::kMaxContentLength) << c.what;
        view->ScrollTo(static_cast<std::int32_t>(c.most) - 1, 0.3f);
        Frames(60);
        EXPECT_FALSE(view->autoScroll().Enable) << c.what;
        EXPECT_EQ(at(), sign * (length - viewSize)) << c.what;
        EXPECT_EQ(view->velocity(), Vector2{}) << c.what;
        EXPECT_NE(ItemOf(static_cast<std::int32_t>(c.most) - 1), nullptr) << c.what;
        view->BackTop();
        Frames(60);
        EXPECT_EQ(at(), 0.0f) << c.what;
        EXPECT_EQ(view->velocity(), Vector2{}) << c.what;
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

TEST_F(ScrollViewTest, ScrollingReusesItemsAndReportsThemInPoolOrder) {
    ListShape shape;
    shape.count = 50;
    Make(shape);
    std::vector<RectTransform*> pool;
    for (const ScrollView::ItemInfo& item : view->virtualItems()) {
        pool.push_back(item.transform.get());
    }
    EXPECT_EQ(renders, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    renders.clear();
    renderedItems.clear();
    SetPosition({0, 250});  // two and a half lines down: entries 2 to 6
    Frames(1);
    // Entries 0 and 1 left; their items, first in pool order, take 5 and 6.
    EXPECT_EQ(renders, (std::vector<std::int32_t>{5, 6}));
    EXPECT_EQ(renderedItems, (std::vector<RectTransform*>{pool[0], pool[1]}));
    EXPECT_NEAR(pool[0]->anchoredPosition().y, -550, 1e-3f);
    // A frame in the same line places nothing.
    renders.clear();
    SetPosition({0, 260});
    Frames(1);
    EXPECT_TRUE(renders.empty());
    view->RefreshList();
    EXPECT_EQ(renders.size(), 5u);
}

TEST_F(ScrollViewTest, RefreshMovesOnlyNewEntriesAndResetLaysOutAnew) {
    ListShape shape;
    shape.count = 50;
    Make(shape);
    view->SetSpace({0, 10});
    view->RefreshList();
    EXPECT_NEAR(ItemOf(1)->transform->anchoredPosition().y, -150, 1e-3f);  // kept where it stood
    prefab->SetSizeDelta({100, 80});
    view->ResetList();
    Frames(3);
    EXPECT_EQ(view->itemSize().y, 80);
    EXPECT_NEAR(ItemOf(1)->transform->anchoredPosition().y, -(1.5f * 80 + 10), 1e-3f);
    EXPECT_EQ(view->maxInit(), 6);  // ceil(400 / 90) + 1
}

TEST_F(ScrollViewTest, AResetDropsABuildStillWaiting) {
    ListShape shape;
    shape.count = 3;
    Make(shape, false);
    Frames(1);  // the first build waits
    view->ResetList();
    view->ResetList();
    Frames(4);
    EXPECT_EQ(renders, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(ScrollViewTest, ABuildWithoutContentEndsUnbuilt) {
    ListShape shape;
    Make(shape, false);
    Frames(1);
    engine::Object::DestroyImmediate(content->gameObject());
    Frames(4);
    EXPECT_FALSE(view->hasInit());
    EXPECT_TRUE(view->virtualItems().empty());
}

TEST_F(ScrollViewTest, UnusableItemSettingsAreLoggedAndNothingIsBuilt) {
    struct Case {
        const char* what;
        std::uint32_t fixedCount;
        Vector2 item;
        Vector2 space;
    } cases[] = {
        {"no items per line", 0, {100, 100}, {0, 0}},
        {"a cell of no height", 1, {100, 0}, {0, 0}},
        {"a cell of negative height", 1, {100, 10}, {0, -20}},
        {"a pool of 40001", 1, {100, 0.01f}, {0, 0}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ListShape shape;
        shape.fixedCount = c.fixedCount;
        shape.item = c.item;
        shape.space = c.space;
        Make(shape);
        EXPECT_FALSE(view->hasInit()) << c.what;
        EXPECT_TRUE(view->virtualItems().empty()) << c.what;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << c.what;
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

TEST_F(ScrollViewTest, APoolShortOfTheRangeShowsWhatItHas) {
    ListShape shape;
    shape.count = 3;
    Make(shape);
    ASSERT_EQ(view->virtualItems().size(), 3u);
    // The template is gone, so looping cannot grow the pool to the five the view needs.
    engine::Object::DestroyImmediate(prefab->gameObject());
    view->SetLoop(true);
    EXPECT_EQ(view->virtualItems().size(), 3u);
    EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(ScrollViewTest, AWideTopMarginStillShowsTheFirstLines) {
    ListShape shape;
    shape.margin = {0, 0, 250, 0};
    shape.count = 20;
    Make(shape);
    EXPECT_EQ(view->curLine(), 0);
    ASSERT_NE(ItemOf(0), nullptr);
    EXPECT_NEAR(ItemOf(0)->transform->anchoredPosition().y, -300, 1e-3f);
    SetPosition({0, 300});  // 50 into line 0
    Frames(1);
    EXPECT_EQ(view->curLine(), 0);
}

TEST_F(ScrollViewTest, LoopingListsWrapBothWays) {
    ListShape shape;
    shape.count = 7;
    shape.loop = true;
    Make(shape);
    view->SetMovementType(Movement::Unrestricted);
    SetPosition({0, -150});  // a line and a half before the start
    Frames(1);
    EXPECT_EQ(view->curLine(), -2);
    ASSERT_NE(ItemOf(5), nullptr);
    EXPECT_NEAR(ItemOf(5)->transform->anchoredPosition().y, 150, 1e-3f);  // line -2, no top margin
    SetPosition({0, 1000});
    Frames(1);
    ASSERT_NE(ItemOf(3), nullptr);  // line 10 shows entry 3
    EXPECT_NEAR(ItemOf(3)->transform->anchoredPosition().y, -1050, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Scroll-to and snap

TEST_F(ScrollViewTest, ScrollToTakesTheShorterWayAroundALoop) {
    ListShape shape;
    shape.count = 10;
    shape.loop = true;
    Make(shape);
    view->SetMovementType(Movement::Unrestricted);
    struct Case {
        float from;  // content y: the first visible line times 100
        std::int32_t index;
        float target;
    } cases[] = {{1200, 9, 900}, {0, 5, 500}, {0, 6, -400}, {0, 2147483647, 0}};
    for (const Case& c : cases) {
        SetPosition({0, c.from});
        Frames(1);
        view->ScrollTo(c.index, 0.5f);
        EXPECT_FLOAT_EQ(view->autoScroll().EndScrollPosition.y, c.target) << c.from << " to " << c.index;
        EXPECT_FLOAT_EQ(view->autoScroll().EndScrollPosition.x, 0) << c.index;
    }
}

TEST_F(ScrollViewTest, ScrollTargetsCountLinesOfEntries) {
    ListShape shape;
    shape.motion = Motion::Horizontal;
    shape.view = {400, 200};
    shape.item = {100, 50};
    shape.space = {10, 0};
    shape.margin = {20, 0, 0, 0};
    shape.count = 40;
    Make(shape);
    view->ScrollTo(3, 0.2f);
    EXPECT_FLOAT_EQ(view->autoScroll().EndScrollPosition.x, -340);
    // Three entries a line: entry 7 stands in line 2.
    view->SetFixedCount(3);
    view->ScrollTo(7, 0.2f);
    EXPECT_FLOAT_EQ(view->autoScroll().EndScrollPosition.x, -(200 + 10 + 20));
}

TEST_F(ScrollViewTest, NonLoopingTargetsStayInTheScrollRange) {
    ListShape shape;
    shape.space = {0, 20};
    shape.margin = {0, 0, 8, 8};
    shape.count = 20;  // 20 * 100 + 16 + 19 * 20 = 2396 high: 1996 of travel
    Make(shape);
    SetPosition({0, 500});
    Frames(1);
    view->BackTop();  // top - space lies before the start
    Frames(2);
    EXPECT_FALSE(view->autoScroll().Enable);
    EXPECT_FLOAT_EQ(Position().y, 0);
    // The last line's target lies past the end; a snapping elastic list rests at the end.
    view->SetAutoAttach(true);
    view->ScrollTo(19, 0.3f);
    Frames(30);
    EXPECT_FALSE(view->autoScroll().Enable);
    EXPECT_NEAR(Position().y, 1996, 1e-3f);
    Frames(10);
    EXPECT_FALSE(view->autoScroll().Enable);
    EXPECT_NEAR(Position().y, 1996, 1e-3f);
}

TEST_F(ScrollViewTest, EasedScrollArrivesOnTheScrollAxisAlone) {
    ListShape shape;
    shape.count = 50;
    Make(shape);
    content->SetAnchoredPosition({30, 0});  // off 0 across the scroll axis
    view->ScrollTo(10, 0.25f);
    for (int i = 0; i < 17; ++i) {
        Frames(1);
    }
    EXPECT_FALSE(view->autoScroll().Enable);
    EXPECT_FLOAT_EQ(Position().y, 1000);
    EXPECT_FLOAT_EQ(Position().x, 30);
}

TEST_F(ScrollViewTest, EasedScrollTimingAndDrags) {
    ListShape shape;
    shape.count = 50;
    Make(shape);
    view->ScrollTo(10, 0.0f);  // duration 0: on the target one frame later
    Frames(1);
    EXPECT_FALSE(view->autoScroll().Enable);
    EXPECT_FLOAT_EQ(Position().y, 1000);
    view->ScrollTo(10, 5.0f);  // within 1.0 of the target: ends in the first step
    Frames(1);
    EXPECT_FALSE(view->autoScroll().Enable);
    // A drag does not stop an eased scroll.
    view->ScrollTo(0, 0.5f);
    Drag({0, 0}, {{0, 50}, {0, 100}, {0, 150}});
    EXPECT_TRUE(view->autoScroll().Enable);
    for (int i = 0; i < 40 && view->autoScroll().Enable; ++i) {
        Frames(1);
    }
    EXPECT_FALSE(view->autoScroll().Enable);
    EXPECT_FLOAT_EQ(Position().y, 0);
}

TEST_F(ScrollViewTest, ScaleCurveShrinksItemsAwayFromTheViewportsOrigin) {
    ListShape shape;
    shape.count = 50;
    Make(shape);
    view->SetScaleCurve(true);
    view->SetMovementType(Movement::Unrestricted);
    // Entry 2's centre (content y -250) at the viewport's centre (200 below its top).
    SetPosition({0, 50});
    Frames(1);
    ASSERT_NE(ItemOf(2), nullptr);
    EXPECT_NEAR(ItemOf(2)->transform->localScale().x, 1.0f, 1e-4f);
    // Half a view up and down: the default curve gives 0.75 there (1 to 0.5 over one view).
    SetPosition({0, 250});
    Frames(1);
    for (std::int32_t entry : {2, 6}) {
        ASSERT_NE(ItemOf(entry), nullptr);
        EXPECT_NEAR(ItemOf(entry)->transform->localScale().x, 0.75f, 1e-4f) << entry;
    }
    EXPECT_NEAR(ItemOf(4)->transform->localScale().x, 1.0f, 1e-4f);
    // A view of no size measures nothing: scales stay as they are.
    viewport->SetSizeDelta({0, -400});
    SetPosition({0, 260});
    Frames(1);
    EXPECT_NEAR(ItemOf(6)->transform->localScale().x, 0.75f, 1e-4f);
}

TEST_F(ScrollViewTest, AScaleCurveWithoutKeysScalesNothing) {
    ListShape shape;
    shape.count = 50;
    Make(shape);
    LogCapture log;
    view->SetScaleAnimation({});
    engine::Log::DeliverPending();
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    view->SetScaleCurve(true);
    view->SetMovementType(Movement::Unrestricted);
    SetPosition({0, 250});
    Frames(1);
    ASSERT_EQ(Shown().size(), 5u);
    for (std::int32_t entry : {2, 4, 6}) {
        ASSERT_NE(ItemOf(entry), nullptr);
        EXPECT_FLOAT_EQ(ItemOf(entry)->transform->localScale().x, 1.0f) << entry;
    }
}

}  // namespace
}  // namespace widgets::test
