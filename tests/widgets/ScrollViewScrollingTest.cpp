// The scrolling core of ScrollView: bounds, drags, the wheel, elasticity, inertia, the
// normalized position, the value-changed event and the scroll bars.
#include <cmath>
#include <functional>
#include <limits>

#include "../shell/LogCapture.h"
#include "ScrollViewTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "widgets/WidgetComponents.h"
#include "widgets/WidgetMath.h"

namespace widgets::test {
namespace {

using Motion = ScrollView::MotionType;
using Movement = ScrollView::MovementType;

TEST(ScrollViewMathTest, RubberBandAndEasingFollowTheirFormulas) {
    // The rows fit view * (1 - 1 / (1 + 0.55 * pull / view)) with the sign of the pull: 1000 in
    // 1000 gives 1000 * (1 - 1 / 1.55) = 354.84. Doubling the pull from 500 to 1000 adds less than
    // the first 500 did, so the content resists more the further it is pulled.
    struct Rubber {
        float pull, view, shown;
    } rubbers[] = {{1000, 1000, 354.84f}, {500, 1000, 215.69f}, {-1000, 1000, -354.84f}, {0, 1000, 0}};
    for (const Rubber& r : rubbers) {
        EXPECT_NEAR(ScrollView::RubberDelta(r.pull, r.view), r.shown, 0.01f) << r.pull;
    }
    // Below one half the curve is 4t^3, so 0.25 gives 0.0625; above it is the mirror image, 1 -
    // 4(1 - t)^3, so 0.75 gives 0.9375.
    struct Ease {
        float t, value;
    } eases[] = {{0, 0}, {0.25f, 0.0625f}, {0.5f, 0.5f}, {0.75f, 0.9375f}, {1, 1}};
    for (const Ease& e : eases) {
        EXPECT_FLOAT_EQ(ScrollView::EaseInOutCubic(0, 1, e.t), e.value) << e.t;
    }
    // The first two arguments are the start and end values, not a start and a distance: halfway
    // from 10 to 20 is 15.
    EXPECT_FLOAT_EQ(ScrollView::EaseInOutCubic(10, 20, 0.5f), 15);
}

TEST(ScrollViewMathTest, NumberRulesSaturateAndRoundHalfToEven) {
    const float inf = std::numeric_limits<float>::infinity();
    // Converting NaN or an out-of-range value to an integer is undefined in C++, so these helpers
    // must settle such input before the cast: NaN becomes 0 and the infinities become the ends of
    // the int range.
    EXPECT_EQ(FloorToInt(std::nan("")), 0);
    EXPECT_EQ(FloorToInt(inf), 2147483647);
    // The lowest int is spelled as a difference because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    EXPECT_EQ(CeilToInt(-inf), -2147483647 - 1);
    EXPECT_EQ(FloorToInt(-0.5), -1);
    // Ties go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4. For -0.5 the sign of
    // the zero does not matter, since -0 and 0 compare equal.
    struct Round {
        float in, out;
    } rounds[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-0.5f, 0}};
    for (const Round& r : rounds) {
        EXPECT_EQ(RoundHalfEven(r.in), r.out) << r.in;
    }
    // The two checks bracket the tolerance: a difference of 0.000005 counts as equal, one of
    // 0.00002 does not.
    EXPECT_TRUE(Approximately(engine::Vector2{1, 1}, engine::Vector2{1.000005f, 1}));
    EXPECT_FALSE(Approximately(engine::Vector2{1, 1}, engine::Vector2{1.00002f, 1}));
}

// Every public number write: a value that is no number is refused, a ranged one is held in its
// range, each with one warning; the view then still glides, drags and snaps as before.
TEST_F(ScrollViewTest, BadNumberWritesGetOneWarningAndTheViewKeepsScrolling) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A refused write is recognised by the value the setting had before, such as 0.135 for the
    // deceleration rate or 100 by 100 for the item size. A held one shows the nearest end of its
    // range, so a rate of 3 reads 1 and an infinite duration reads kMaxDuration.
    struct Case {
        const char* what;
        std::function<void(ScrollView&)> write;
        std::function<bool(const ScrollView&)> sound;  // the setting after the write
    } cases[] = {
        {"deceleration below 0", [](ScrollView& v) { v.SetDecelerationRate(-0.5f); },
         [](const ScrollView& v) { return v.decelerationRate() == 0.0f; }},
        {"deceleration above 1", [](ScrollView& v) { v.SetDecelerationRate(3.0f); },
         [](const ScrollView& v) { return v.decelerationRate() == 1.0f; }},
        {"deceleration NaN", [nan](ScrollView& v) { v.SetDecelerationRate(nan); },
         [](const ScrollView& v) { return v.decelerationRate() == 0.135f; }},
        {"velocity NaN", [nan](ScrollView& v) { v.SetVelocity({0, nan}); },
         [](const ScrollView& v) { return v.velocity() == Vector2{}; }},
        {"velocity infinite", [inf](ScrollView& v) { v.SetVelocity({0, inf}); },
         [](const ScrollView& v) { return v.velocity() == Vector2{}; }},
        {"elasticity NaN", [nan](ScrollView& v) { v.SetElasticity(nan); },
         [](const ScrollView& v) { return v.elasticity() == 0.1f; }},
        {"sensitivity NaN", [nan](ScrollView& v) { v.SetScrollSensitivity(nan); },
         [](const ScrollView& v) { return v.scrollSensitivity() == 1.0f; }},
        {"space NaN", [nan](ScrollView& v) { v.SetSpace({nan, 0}); },
         [](const ScrollView& v) { return v.space() == Vector2{}; }},
        {"item size infinite", [inf](ScrollView& v) { v.SetItemSize({100, inf}); },
         [](const ScrollView& v) { return v.itemSize() == Vector2{100, 100}; }},
        {"bar spacing NaN", [nan](ScrollView& v) { v.SetVerticalScrollbarSpacing(nan); },
         [](const ScrollView& v) { return v.verticalScrollbarSpacing() == 0.0f; }},
        {"normalized position NaN", [nan](ScrollView& v) { v.SetVerticalNormalizedPosition(nan); },
         [](const ScrollView& v) { return std::isfinite(v.content()->anchoredPosition().y); }},
        {"snap duration infinite", [inf](ScrollView& v) { v.SetAttachSnap({0.5f, inf}); },
         [](const ScrollView& v) { return v.attachSnap().Duration == ScrollView::kMaxDuration; }},
        {"snap duration below 0", [](ScrollView& v) { v.SetAttachSnap({0.5f, -1}); },
         [](const ScrollView& v) { return v.attachSnap().Duration == 0.0f; }},
        {"scroll-to duration NaN", [nan](ScrollView& v) { v.ScrollTo(10, nan); },
         [](const ScrollView& v) { return !v.autoScroll().Enable; }},
        {"scroll-to duration infinite", [inf](ScrollView& v) { v.ScrollTo(10, inf); },
         [](const ScrollView& v) { return v.autoScroll().Duration == ScrollView::kMaxDuration; }},
    };
    for (const Case& c : cases) {
        // Each case builds its own list, so a setting changed by one write cannot carry over into
        // the next row. Fifty lines of 100 in a 400 view leave 4600 of travel, room for the
        // targets below.
        ListShape shape;
        shape.count = 50;
        Make(shape);
        LogCapture log;
        c.write(*view);
        // Pending log messages are delivered before the count. The count is exact, so a setter
        // that warned twice for one bad write would fail as surely as a silent one.
        engine::Log::DeliverPending();
        EXPECT_EQ(log.Count(engine::LogType::Warning), 1) << c.what;
        EXPECT_TRUE(c.sound(*view)) << c.what;
        // A glide, then an eased scroll, then a drag: each ends where it should.
        view->SetVelocity({0, 2000});
        // At 1/64 s a frame this is 3.75 s. A deceleration rate of 1 keeps the full speed, which
        // drives the content into the end of its travel, so the checks ask for finite numbers
        // rather than a certain position.
        Frames(240);
        EXPECT_TRUE(std::isfinite(Position().y)) << c.what;
        EXPECT_TRUE(std::isfinite(view->velocity().y)) << c.what;
        view->ScrollTo(10, 0.25f);
        // The scroll takes 0.25 s, which is 16 frames; the other four are slack. Entry 10 starts
        // at 10 * 100 = 1000.
        Frames(20);
        EXPECT_FALSE(view->autoScroll().Enable) << c.what;
        EXPECT_FLOAT_EQ(Position().y, 1000) << c.what;
        // Without inertia the release adds no glide, so the drag ends exactly 100 beyond the 1000
        // just reached.
        view->SetInertia(false);
        Drag({0, 0}, {{0, 100}});
        EXPECT_NEAR(Position().y, 1100, 1e-3f) << c.what;
        EXPECT_FALSE(Shown().empty()) << c.what;
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

// Templates go through the same setters: each bad number one warning and a sound setting.
TEST_F(ScrollViewTest, TemplateNumbersAreHeldOrRefusedWithOneWarningEach) {
    // The template names its component types by string, so they are registered before the text is
    // parsed and instantiated.
    RegisterWidgetComponents();
    // JSON has no spelling for infinity or NaN, so 1e39 stands in: it is a valid number there but
    // lies above the largest float, about 3.4e38. The duration is then held at its maximum, while
    // the elasticity is refused and stays 0.1.
    struct Case {
        const char* fields;
        std::function<bool(const ScrollView&)> sound;
    } cases[] = {
        {R"("m_DecelerationRate": -1)", [](const ScrollView& v) { return v.decelerationRate() == 0.0f; }},
        {R"("m_AttachSnap": {"VelocityThreshold": 0.5, "Duration": 1e39})",
         [](const ScrollView& v) { return v.attachSnap().Duration == ScrollView::kMaxDuration; }},
        {R"("m_ScaleAnimation": [])", [](const ScrollView& v) { return v.scaleAnimation().length() == 0; }},
        {R"("m_Elasticity": 1e39)", [](const ScrollView& v) { return v.elasticity() == 0.1f; }},
    };
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"name": "List", "components": [{"type": "RectTransform"},
            {"type": "ScrollView", "fields": {)") + c.fields + "}}]}";
        engine::LoadResult<engine::Template> tpl = engine::Template::Parse(json, "test");
        // Parsing has to succeed even with the bad number in the text; the number is dealt with
        // when the component is created.
        ASSERT_TRUE(tpl) << tpl.error();
        // The capture starts after parsing, so the one warning expected below has to come from
        // instantiating the template.
        LogCapture log;
        engine::GameObject* root = engine::Object::Instantiate(*tpl, canvas->transform());
        ASSERT_NE(root, nullptr) << c.fields;
        engine::Log::DeliverPending();
        EXPECT_EQ(log.Count(engine::LogType::Warning), 1) << c.fields;
        EXPECT_EQ(log.Count(engine::LogType::Error), 0) << c.fields;
        const auto* list = root->GetComponent<ScrollView>();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(c.sound(*list)) << c.fields;
        engine::Object::DestroyImmediate(root);
    }
}

// Content whose position was written without a number elsewhere goes back to the start.
TEST_F(ScrollViewTest, ContentThatLostItsPositionComesBack) {
    ListShape shape;
    shape.count = 50;
    Make(shape);
    LogCapture log;
    // This writes the content's own position and passes none of the view's setters, so the view
    // can notice it no earlier than its next update.
    SetPosition({0, std::numeric_limits<float>::quiet_NaN()});
    // Two frames with one warning show that the position is repaired when it is found; if it
    // stayed NaN, the second frame would meet it again.
    Frames(2);
    engine::Log::DeliverPending();
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_FLOAT_EQ(Position().y, 0);
    // Four lines of 100 fill the 400 view and one more covers a partly scrolled line, so five
    // items are back on display.
    EXPECT_EQ(Shown().size(), 5u);
    Drag({0, 0}, {{0, 100}});
    // Inertia is still on, so the release may carry the content past the dragged distance; just
    // the direction is checked.
    EXPECT_GT(Position().y, 0);
}

// Drags on both axes with each movement type: only the scroll axis moves, Clamped stops at the
// bound, Elastic shows the rubber band, Unrestricted follows.
TEST_F(ScrollViewTest, DragsMoveTheScrollAxisPerMovementType) {
    struct Case {
        Motion motion;
        Movement movement;
        // Dragging up raises y and moves a vertical list forward; dragging left lowers x and moves
        // a horizontal one forward. That is why the forward pulls are positive in one group and
        // negative in the other.
        Vector2 pull;      // pointer movement
        // The elastic rows apply the rubber band to the overshoot alone. A pull of 1000 passes the
        // bound at 600 by 400, and 400 in a 400 view shows as about 141.9, so the content stands
        // near 741.9.
        Vector2 expected;  // content position after it
    } cases[] = {
        // 1000-long content in a 400 view: 600 of travel.
        {Motion::Vertical, Movement::Clamped, {30, 200}, {0, 200}},
        {Motion::Vertical, Movement::Clamped, {0, 900}, {0, 600}},
        {Motion::Vertical, Movement::Clamped, {0, -300}, {0, 0}},
        {Motion::Vertical, Movement::Elastic, {0, -400}, {0, -ScrollView::RubberDelta(400, 400)}},
        {Motion::Vertical, Movement::Elastic, {0, 1000}, {0, 600 + ScrollView::RubberDelta(400, 400)}},
        {Motion::Vertical, Movement::Unrestricted, {0, -250}, {0, -250}},
        {Motion::Horizontal, Movement::Clamped, {-300, 40}, {-300, 0}},
        {Motion::Horizontal, Movement::Clamped, {100, 0}, {0, 0}},
        {Motion::Horizontal, Movement::Elastic, {200, 0}, {ScrollView::RubberDelta(200, 400), 0}},
        {Motion::Horizontal, Movement::Unrestricted, {-900, 0}, {-900, 0}},
    };
    for (const Case& c : cases) {
        ListShape shape;
        shape.motion = c.motion;
        Make(shape);
        view->SetMovementType(c.movement);
        view->SetInertia(false);
        // The position is read while the pull still shows; spring-back frames before the checks
        // would spoil the rubber-band rows.
        Drag({0, 0}, {c.pull}, false);
        EXPECT_NEAR(Position().x, c.expected.x, 0.01f) << int(c.motion) << int(c.movement) << c.pull.x;
        EXPECT_NEAR(Position().y, c.expected.y, 0.01f) << int(c.motion) << int(c.movement) << c.pull.y;
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

TEST_F(ScrollViewTest, ElasticReturnSettlesOnTheBoundWithoutPassingIt) {
    Make({});
    // The return to the bound does not depend on inertia, so it is switched off to keep a release
    // glide out of the measured path.
    view->SetInertia(false);
    Drag({0, 0}, {{0, -300}});
    // A pull of 300 in a 400 view shows as about 116.8. The check makes sure there is a real
    // overshoot for the following frames to undo.
    ASSERT_LT(Position().y, -100);
    float previous = Position().y;
    // One second of frames. Each must move towards 0 or stand still, and none may cross it, so a
    // spring that bounces fails here.
    for (int i = 0; i < 64; ++i) {
        Frames(1);
        EXPECT_LE(Position().y, 0.0f) << "frame " << i;
        EXPECT_GE(Position().y, previous) << "frame " << i;
        previous = Position().y;
    }
    EXPECT_NEAR(Position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(view->velocity().y, 0.0f, 0.1f);
}

TEST_F(ScrollViewTest, ShortContentGrowsToTheViewAndSpringsBack) {
    ListShape shape;
    shape.count = 2;  // 200 of content in a 400 view
    Make(shape);
    EXPECT_NEAR(view->contentBounds().size().y, 400, 1e-3f);
    EXPECT_NEAR(view->contentBounds().max().y, view->viewBounds().max().y, 1e-3f);  // grown downwards
    // With nothing to scroll the position reads 0, unlike a longer list at its start, which reads
    // 1.
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.0f);
    Drag({0, 0}, {{0, 150}});
    Frames(64);
    EXPECT_NEAR(Position().y, 0, 1e-3f);
}

TEST_F(ScrollViewTest, AReleaseAtAThousandGlidesAbout287SecondsThenSnaps) {
    ListShape shape;
    shape.count = 100;
    Make(shape);
    view->SetAutoAttach(true);
    SetPosition({0, 1000});
    Frames(1);
    view->SetVelocity({0, 1000});
    // The default rate 0.135 is the share of speed left after a second, so after 2.87 s a speed of
    // 1000 is down to about 3.2, where it is cut to 0. The glide covers roughly 500 units and
    // stays far from the end of the 9600 of travel.
    int frames = 0;
    // The frame limit, 6.25 s, ends the loop if the speed does not reach 0; the duration check
    // then fails instead of the test hanging.
    while (view->velocity().y != 0.0f && frames < 400) {
        EXPECT_FALSE(view->autoScroll().Enable) << "frame " << frames;
        Frames(1);
        ++frames;
    }
    // The tolerance of 0.03 s is about two frames, since the stop can be seen only at a frame's
    // end.
    EXPECT_NEAR(frames * kFrame, 2.87, 0.03);
    // The snap starts in the frame the glide stopped, toward the nearest line.
    ASSERT_TRUE(view->autoScroll().Enable);
    const float end = view->autoScroll().EndScrollPosition.y;
    EXPECT_NEAR(std::fmod(end, 100.0f), 0.0f, 1e-3f);  // a line start, less the missing space
    // Lines are 100 apart, so the nearest one is at most 50 away; a larger distance would mean the
    // snap chose the wrong neighbour.
    EXPECT_LE(std::fabs(end - Position().y), 50.0f);
    Frames(40);
    EXPECT_FALSE(view->autoScroll().Enable);
    EXPECT_FLOAT_EQ(Position().y, end);
}

TEST_F(ScrollViewTest, PressStopsAGlideAndVelocityWritesGlideOnlyWithInertia) {
    Make({});
    SetPosition({0, 100});
    view->SetVelocity({0, 500});
    Frames(2);
    EXPECT_GT(view->velocity().y, 0);
    engine::PointerEventData press = Pointer({0, 0});
    // The press alone must stop the glide. No drag begins here, so the stop cannot wait for the
    // pointer to move.
    view->OnInitializePotentialDrag(press);
    EXPECT_FLOAT_EQ(view->velocity().y, 0);

    view->SetInertia(false);
    const float at = Position().y;
    view->SetVelocity({0, 500});
    // With inertia off a written speed is dropped by the next frame before it can move the
    // content, so the position must equal the one saved above.
    Frames(1);
    EXPECT_FLOAT_EQ(view->velocity().y, 0);
    EXPECT_FLOAT_EQ(Position().y, at);
}

TEST_F(ScrollViewTest, ClampedContentNeverPassesItsBounds) {
    Make({});
    view->SetMovementType(Movement::Clamped);
    SetPosition({0, 500});
    Frames(1);
    // This is about 45 units a frame with 100 left to go, so the third frame would pass 600 if the
    // step were not cut at the bound.
    view->SetVelocity({0, 3000});
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        EXPECT_LE(Position().y, 600.0f + 1e-3f);
    }
    EXPECT_NEAR(Position().y, 600, 1e-3f);
    engine::PointerEventData wheel = Pointer({0, 0});
    wheel.scrollDelta = {0, -500};  // towards the user: content up
    // The wheel goes by its own path, so it needs its own check: from 600 it asks for 500 more and
    // has to be held at the same bound.
    view->OnScroll(wheel);
    EXPECT_NEAR(Position().y, 600, 1e-3f);
}

TEST_F(ScrollViewTest, TheWheelFoldsOntoTheScrollAxis) {
    struct Case {
        // A vertical delta changes its sign and a horizontal one keeps it, whichever axis the list
        // scrolls along: {0, -50} moves the content by 50, {-80, 10} by -80 and {5, 60} by -60.
        // The larger delta wins and the smaller one is dropped, not added.
        Motion motion;
        Vector2 wheel;
        Vector2 moved;
    } cases[] = {
        {Motion::Vertical, {0, -50}, {0, 50}},
        {Motion::Vertical, {-80, 10}, {0, -80}},  // the larger horizontal delta scrolls vertically
        {Motion::Horizontal, {30, 0}, {30, 0}},
        {Motion::Horizontal, {5, 60}, {-60, 0}},  // the larger vertical delta, negated
    };
    for (const Case& c : cases) {
        ListShape shape;
        shape.motion = c.motion;
        Make(shape);
        // Some rows move backwards from the start, for example by -160, which a bounded list would
        // hold or damp.
        view->SetMovementType(Movement::Unrestricted);
        view->SetScrollSensitivity(2);
        engine::PointerEventData wheel = Pointer({0, 0});
        wheel.scrollDelta = c.wheel;
        view->OnScroll(wheel);
        // The table holds the movement at sensitivity 1, hence the factor of 2.
        EXPECT_NEAR(Position().x, c.moved.x * 2, 1e-3f) << c.wheel.x << "," << c.wheel.y;
        EXPECT_NEAR(Position().y, c.moved.y * 2, 1e-3f) << c.wheel.x << "," << c.wheel.y;
        // A wheel step moves the content at once and must not leave a speed behind that would
        // glide on.
        EXPECT_EQ(view->velocity().sqrMagnitude(), 0.0f);
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

TEST_F(ScrollViewTest, NormalizedPositionReadsAndWritesWithADeadBand) {
    Make({});  // 600 of travel
    // Vertical positions count from the bottom, so the start reads 1 and the value is 1 - y / 600:
    // 150 gives 0.75, and 700, past the end, gives -1/6 because reads are not held to 0 to 1.
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);
    SetPosition({0, 150});
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.75f);
    SetPosition({0, 700});
    EXPECT_NEAR(view->verticalNormalizedPosition(), -1.0f / 6.0f, 1e-5f);

    SetPosition({0, 300});
    // No frame runs after this write, so any change in the speed below comes from the position
    // setter and not from a decaying glide.
    view->SetVelocity({40, 500});
    view->SetVerticalNormalizedPosition(0.5f + 0.005f / 600.0f);  // 0.005 units: no move
    EXPECT_FLOAT_EQ(Position().y, 300);
    // A write inside the dead band leaves the speed alone too; otherwise writing back a position
    // just read would stop a glide.
    EXPECT_FLOAT_EQ(view->velocity().y, 500);
    view->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Position().y, 450, 1e-3f);
    EXPECT_FLOAT_EQ(view->velocity().y, 0);
    EXPECT_FLOAT_EQ(view->velocity().x, 40);  // the other axis keeps its speed
}

TEST_F(ScrollViewTest, ValueChangedAtMostOncePerFrameAndOnlyOnChange) {
    Make({});
    int calls = 0;
    Vector2 last{-1, -1};
    view->onValueChanged().AddListener([&](Vector2 v) {
        ++calls;
        last = v;
    });
    Frames(3);
    EXPECT_EQ(calls, 0);
    // Ten frames from this speed cover under 300 of the 600 units of travel, so the content moves
    // in each frame and each must report exactly once.
    view->SetVelocity({0, 2000});
    for (int i = 0; i < 10; ++i) {
        const int before = calls;
        Frames(1);
        EXPECT_EQ(calls, before + 1);
    }
    EXPECT_NEAR(last.y, view->verticalNormalizedPosition(), 1e-5f);
    // A drag of several moves within one frame reports once.
    const int before = calls;
    engine::PointerEventData e = Pointer({0, 0});
    // The drag events arrive between frames. They move the content right away, but the change is
    // reported by the frame that follows.
    view->OnBeginDrag(e);
    for (float y : {10.0f, 20.0f, 30.0f}) {
        engine::PointerEventData move = Pointer({0, y});
        view->OnDrag(move);
    }
    Frames(1);
    EXPECT_EQ(calls, before + 1);
}

TEST_F(ScrollViewTest, AFrameOfNoDurationMeasuresNoDragSpeed) {
    Make({});
    view->SetVelocity({});
    engine::PointerEventData e = Pointer({0, 0});
    view->OnBeginDrag(e);
    engine::PointerEventData move = Pointer({0, 100});
    view->OnDrag(move);
    // Speed is distance over time, so 100 units in no time would give infinity. The frame must
    // leave the speed alone yet still take in the new position, or the next frame would count
    // these 100 units.
    host->RunFrame(0.0);
    EXPECT_TRUE(std::isfinite(view->velocity().y));
    EXPECT_FLOAT_EQ(view->velocity().y, 0.0f);
    Frames(1);  // 0 units in 1/64 s: the speed stays 0
    EXPECT_FLOAT_EQ(view->velocity().y, 0.0f);
}

TEST_F(ScrollViewTest, DeactivationZeroesTheSpeedAndLeavesAnEasedScroll) {
    ListShape shape;
    shape.count = 50;
    Make(shape);
    view->ScrollTo(20, 1.0f);
    view->SetVelocity({0, 100});
    view->StopMovement();
    EXPECT_TRUE(view->autoScroll().Enable);
    // StopMovement has just cleared the speed, so it is set again; otherwise the check after
    // deactivation would pass without deactivation doing anything.
    view->SetVelocity({0, 100});
    view->gameObject()->SetActive(false);
    EXPECT_EQ(view->velocity().sqrMagnitude(), 0.0f);
    EXPECT_TRUE(view->autoScroll().Enable);
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

class ScrollBarsTest : public ScrollViewTest {
protected:
    // A bar as a direct child of the scroll view's object, with a handle in a sliding area.
    engine::Scrollbar* MakeBar(const std::string& name, bool vertical) {
        // Transform is the alias declared at the end of the class; member function bodies see the
        // complete class, so the later declaration is fine here.
        Transform* root = view->transform();
        // Each bar is 20 thick and stretches along its edge, the vertical one on the right and the
        // horizontal one at the bottom. The viewport width expected in the expanding test rests on
        // this 20.
        RectTransform* rect = vertical ? MakeRect(name, root, {1, 0}, {1, 1}, {1, 1}, {20, 0}, {0, 0})
                                       : MakeRect(name, root, {0, 0}, {1, 0}, {0, 0}, {0, 20}, {0, 0});
        RectTransform* handle = MakeRect("Handle", rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* bar = rect->gameObject()->AddComponent<engine::Scrollbar>();
        bar->SetHandleRect(handle);
        // BottomToTop puts value 1 at the top, matching the normalized position, which is 1 at the
        // start of a vertical list.
        bar->SetDirection(vertical ? engine::Scrollbar::Direction::BottomToTop
                                   : engine::Scrollbar::Direction::LeftToRight);
        return bar;
    }
    using Transform = engine::Transform;
};

TEST_F(ScrollBarsTest, HandleSizeShowsTheViewShareAndShrinksWithAnOvershoot) {
    Make({});  // 1000 of content in a 400 view
    engine::Scrollbar* bar = MakeBar("Vertical", true);
    view->SetVerticalScrollbar(bar);
    Frames(2);
    EXPECT_NEAR(bar->size(), 0.4f, 1e-4f);
    EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);
    view->SetInertia(false);
    view->SetMovementType(Movement::Unrestricted);
    SetPosition({0, 700});  // 100 past the end
    view->SetMovementType(Movement::Elastic);
    Frames(1);
    // The overshoot comes off the visible part: (400 - 100) / 1000 = 0.3. The frame already starts
    // the way back, so the tolerance allows 10 units of it.
    EXPECT_NEAR(bar->size(), 0.3f, 0.01f);
}

TEST_F(ScrollBarsTest, MovingTheBarMovesTheContentAndItsOwnWritesDoNot) {
    Make({});
    engine::Scrollbar* bar = MakeBar("Vertical", true);
    view->SetVerticalScrollbar(bar);
    Frames(2);
    bar->SetValue(0.5f);
    // No frame runs in between, so the bar's change reaches the content at once: half of 600 is
    // 300.
    EXPECT_NEAR(Position().y, 300, 1e-3f);
    // Pulled past the end and springing back: the bar's writes never push the content.
    view->SetInertia(false);
    // From 300 this pulls 200 past the end at 600, which the rubber band shows as about 86.
    Drag({0, 0}, {{0, 500}});
    float previous = Position().y;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_LE(Position().y, previous + 1e-3f) << "frame " << i;
        previous = Position().y;
    }
    // After 30 frames, under half a second, the spring may be a fraction of a unit short. Half a
    // unit of 600 is less than 0.001 on the bar, which fits the next tolerance.
    EXPECT_NEAR(Position().y, 600, 0.5f);
    EXPECT_NEAR(bar->value(), 0.0f, 1e-3f);
}

TEST_F(ScrollBarsTest, ScrollingIsNeededBeyondAHundredthOfAUnit) {
    struct Case {
        float extra;
        bool needed;
    } cases[] = {{0.01f, false}, {0.011f, true}, {0, false}};
    for (const Case& c : cases) {
        ListShape shape;
        // Four lines share the excess, so the content is 400 plus extra in a 400 view. The first
        // two rows stand just on either side of the threshold.
        shape.item = {100, 100 + c.extra / 4};
        shape.count = 4;
        Make(shape);
        EXPECT_EQ(view->vScrollingNeeded(), c.needed) << c.extra;
        EXPECT_FALSE(view->hScrollingNeeded());
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

TEST_F(ScrollBarsTest, AutoHideAndExpandGivesTheViewportOnlyTheShownBarsRoom) {
    Make({});  // overflows only vertically
    engine::Scrollbar* vbar = MakeBar("Vertical", true);
    engine::Scrollbar* hbar = MakeBar("Horizontal", false);
    view->SetVerticalScrollbarSpacing(4);
    view->SetHorizontalScrollbar(hbar);
    view->SetVerticalScrollbar(vbar);
    view->SetHorizontalScrollbarVisibility(ScrollView::ScrollbarVisibility::AutoHideAndExpandViewport);
    view->SetVerticalScrollbarVisibility(ScrollView::ScrollbarVisibility::AutoHideAndExpandViewport);
    Frames(3);
    // The build lays the bars out by itself; the content, sized again for the narrower viewport,
    // no longer overflows horizontally.
    view->SetNumItems(10);
    Frames(3);
    // The vertical bar takes its width of 20 plus the spacing of 4. The height stays 400 because
    // the hidden horizontal bar takes no room.
    EXPECT_NEAR(viewport->rect().width, 400 - 24, 1e-3f);
    EXPECT_NEAR(viewport->rect().height, 400, 1e-3f);
    EXPECT_FALSE(hbar->gameObject()->activeSelf());
    EXPECT_TRUE(vbar->gameObject()->activeSelf());
    auto* vrect = dynamic_cast<RectTransform*>(vbar->transform());
    EXPECT_NEAR(vrect->rect().height, 400, 1e-3f);
    // While the view lays out the viewport and bars it records the rects it drives; the record has
    // to be given up again on deactivation, as checked at the end.
    EXPECT_FALSE(view->tracker().entries().empty());

    // A list that fits: both bars hide and the viewport takes everything.
    view->SetNumItems(3);
    Frames(3);
    EXPECT_FALSE(vbar->gameObject()->activeSelf());
    EXPECT_NEAR(viewport->rect().width, 400, 1e-3f);
    // Three lines are 300 long in a 400 view, so the handle fills the whole bar, even though the
    // bar is hidden.
    EXPECT_NEAR(vbar->size(), 1.0f, 1e-4f);

    view->gameObject()->SetActive(false);
    EXPECT_TRUE(view->tracker().entries().empty());
}

}  // namespace
}  // namespace widgets::test
