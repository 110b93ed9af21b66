/*
 * Exercises the event type behind widget callbacks, then scrolling, scrollbars, text entry, fades
 * and mesh building. The event tests need no runtime; the others share a fixture with a canvas on
 * a headless host. Input takes the whole route there: events are pushed to the renderer, or
 * pointer gestures made through the host, and running frames delivers them to the widgets. Results
 * are read from the widgets' state after those frames.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Tween.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/VertexHelper.h"

namespace engine::test {
namespace {

class WidgetsTest : public HeadlessUiTest {
protected:
    void SetUp() override {
        HeadlessUiTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        canvas = MakeCanvas();
    }
    void Type(const std::string& text) {
        InputEvent e;
        e.type = InputEvent::Type::TextInput;
        e.text = text;
        // The event only waits in the queue until a frame runs, so the frame must follow before a
        // test looks at the field.
        host->renderer().PushEvent(e);
        host->RunFrame();
    }
    void Key(KeyCode k) {
        InputEvent down;
        down.type = InputEvent::Type::KeyDown;
        down.key = k;
        host->renderer().PushEvent(down);
        // Press and release get a frame each, so the key is seen as held in between and does not
        // go down and up within one frame.
        host->RunFrame();
        InputEvent up = down;
        up.type = InputEvent::Type::KeyUp;
        host->renderer().PushEvent(up);
        host->RunFrame();
    }

    Canvas* canvas = nullptr;
};

// A copied widget starts without the listeners of the original; an event handed over keeps them.
TEST(UIEventTest, CopiesStartEmptyAndMovesKeepTheListeners) {
    int calls = 0;
    UIEvent<> original;
    original.AddListener([&] { ++calls; });
    UIEvent<> copy(original);
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    UIEvent<> moved(std::move(original));
    moved.Invoke();
    EXPECT_EQ(calls, 1);
    UIEvent<> assigned;
    assigned = std::move(moved);
    assigned.Invoke();
    EXPECT_EQ(calls, 2);
    // The listener that came along with the moves adds 1 and the new one adds 10, so 2 becomes 13.
    // Removing the new one by its id leaves the first in place, and the next call gives 14.
    const int id = assigned.AddListener([&] { calls += 10; });
    assigned.Invoke();
    EXPECT_EQ(calls, 13);
    assigned.RemoveListener(id);
    assigned.Invoke();
    EXPECT_EQ(calls, 14);
}

// Listeners added or removed during a call count from the next; a listener may even end the
// event's life (its widget destroyed at once) without the call touching it afterwards.
TEST(UIEventTest, ListenersChangedOrTheEventEndedDuringACall) {
    std::vector<std::string> calls;
    UIEvent<int> event;
    // Captured by reference, because the id exists only after the second listener is added, which
    // happens after the first lambda is made.
    int second = 0;
    event.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.RemoveListener(second);
        event.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = event.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Invoke(1);
    event.Invoke(2);
    // In the first call, "second" still runs although it has just been removed, and the "late"
    // listener added meanwhile waits. In the second call one "late" listener runs; the one added
    // during that call does not. Removing the same id again has no effect.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2", "late 2"}));

    auto owned = std::make_unique<UIEvent<>>();
    int after = 0;
    // Destroys the event in the middle of its own call, so the call has to work from listeners
    // that it keeps alive itself. The counter lives outside the event and remains valid for the
    // second listener.
    owned->AddListener([&] { owned.reset(); });
    owned->AddListener([&] { ++after; });
    owned->Invoke();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(after, 1);  // the listeners of the moment of the call all run
}

TEST_F(WidgetsTest, RubberBandResistanceOfAPullPastTheBound) {
    struct Case {
        float pull, view, shown;
    };
    // The expected figures fit view * (1 - 1 / (1 + 0.55 * pull / view)): a pull of 1000 gives
    // 1000 * 0.55 / 1.55 = 354.84. Resistance grows with distance, so doubling the pull from 500
    // adds only about 139, and a negative pull gives the mirrored result.
    for (const Case& c : std::vector<Case>{
             {1000, 1000, 354.84f}, {500, 1000, 215.69f}, {-500, 1000, -215.69f}, {0, 1000, 0}}) {
        EXPECT_NEAR(ScrollRect::RubberDelta(c.pull, c.view), c.shown, 0.01f) << c.pull;
    }
}

TEST_F(WidgetsTest, ClampedScrollRectFollowsTheDragWithinItsBounds) {
    // A 400-high viewport over 1000-high content anchored at its top.
    Image* view = MakeImage("View", canvas->transform(), {400, 400}, {0, 0}, Color::white());
    // Anchor and pivot are both at the top edge, so y is 0 at the start and grows as the content
    // moves up, to 1000 - 400 = 600 at the end.
    RectTransform* content =
        MakeRect("Content", view->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 1000}, {0, 0});
    // Presses on the content bubble up to the scroll rect.
    content->gameObject()->AddComponent<Image>()->SetSprite(Image::WhiteSprite());
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Without inertia the content stops where the drag leaves it, which keeps the positions below
    // exact.
    scroll->inertia = false;
    host->RunFrame();
    EXPECT_NEAR(scroll->GetNormalizedPosition(1), 1.0f, 1e-4f);  // at the top

    // A drag up by 300 in four steps: the drag begins at the first step (past the threshold),
    // so the content follows the remaining 225.
    host->DragAlong({{0, -100}, {0, 200}}, 4);
    EXPECT_NEAR(content->anchoredPosition().y, 225, 0.5f);
    // The normalized position counts from the bottom: 1 - 225 / 600 = 0.625.
    EXPECT_NEAR(scroll->GetNormalizedPosition(1), 0.625f, 1e-3f);

    // The press lies below the viewport's lower edge at -200, but the view has no mask and the
    // content now reaches down to 200 + 225 - 1000 = -575, so it still lands on the content.
    host->DragAlong({{0, -300}, {0, 300}}, 4);  // 450 more would pass the end: held at 600
    EXPECT_NEAR(content->anchoredPosition().y, 600, 0.5f);
    EXPECT_NEAR(scroll->GetNormalizedPosition(1), 0.0f, 1e-3f);
    scroll->SetNormalizedPosition(1.0f, 1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

TEST_F(WidgetsTest, ScrollbarHandleShowsTheValueAndSize) {
    RectTransform* area =
        MakeRect("Area", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 400}, {0, 0});
    RectTransform* handle = MakeRect("Handle", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* bar = area->gameObject()->AddComponent<Scrollbar>();
    bar->SetHandleRect(handle);
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    bar->SetSize(0.25f);
    // Starts outside the 0 to 1 range, so a missing report cannot pass for a real value.
    float reported = -1;
    bar->onValueChanged().AddListener([&](float v) { reported = v; });
    bar->SetValue(1.0f);
    // A handle of size 0.25 leaves 0.75 of the track to travel, so at value 1 it spans 0.75 to 1.
    EXPECT_NEAR(handle->anchorMin().y, 0.75f, 1e-5f);
    EXPECT_NEAR(handle->anchorMax().y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(reported, 1.0f);
    bar->SetNumberOfSteps(3);
    bar->SetValue(0.6f);
    // Three steps allow 0, 0.5 and 1, and 0.6 goes to the nearest of them.
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextByContentTypeAndLimit) {
    Image* box = MakeImage("Field", canvas->transform(), {400, 100}, {0, 0}, Color::white());
    RectTransform* label =
        MakeRect("Text", box->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = label->gameObject()->AddComponent<Text>();
    // The label covers the whole box, so it must let the tap through to the field's own image.
    text->SetRaycastTarget(false);
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->SetTextComponent(text);
    field->SetContentType(InputField::ContentType::IntegerNumber);
    // The minus sign counts as a character, so "-123" is already full.
    field->SetCharacterLimit(4);
    std::vector<std::string> ended;
    field->onEndEdit().AddListener([&](const std::string& s) { ended.push_back(s); });

    host->Tap({0, 0});
    ASSERT_TRUE(field->isFocused());
    Type("-12a3");  // the letter is refused
    EXPECT_EQ(field->text(), "-123");
    Type("9");  // over the limit
    EXPECT_EQ(field->text(), "-123");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "-12");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    // Return ends the edit, and the listener hears of it once, with the final text.
    EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));
    EXPECT_EQ(text->text(), "-12");  // no caret once editing ended
}

TEST_F(WidgetsTest, FadeTweensReachGraphicsAndCanvasGroups) {
    Image* img = MakeImage("Panel", canvas->transform(), {100, 100}, {0, 0}, Color::white());
    auto* group = img->gameObject()->AddComponent<CanvasGroup>();
    // Both fades run on the same object but on separate values: the image's own colour alpha and
    // the group's alpha.
    DOFade(img, 0.0f, 0.5f);
    DOFade(group, 0.25f, 0.5f);
    // The frames must add up to more than the half second of the fades, or the values would still
    // be on their way.
    for (int i = 0; i < 40; ++i) {
        host->RunFrame();
    }
    EXPECT_NEAR(img->color().a, 0.0f, 1e-4f);
    EXPECT_NEAR(group->alpha(), 0.25f, 1e-4f);
}

TEST_F(WidgetsTest, VertexHelperBuildsAndReadsBackAMesh) {
    VertexHelper vh;
    vh.AddVert({0, 0, 0}, ToColor32({1, 0.5f, 0, 2}), {0, 0});
    vh.AddVert({0, 1, 0}, ToColor32({-1, 0, 0, 1}), {0, 1});
    vh.AddVert({1, 1, 0}, Color32{1, 2, 3, 4}, {1, 1});
    vh.AddTriangle(0, 1, 2);
    // The whole triangle is dropped, not just the bad index, so the index count stays at 3.
    vh.AddTriangle(0, 1, 7);  // refers to no vertex: ignored
    EXPECT_EQ(vh.currentVertCount(), 3);
    EXPECT_EQ(vh.currentIndexCount(), 3);
    UIVertex v;
    vh.PopulateUIVertex(v, 0);
    EXPECT_EQ(v.color, (Color32{255, 128, 0, 255}));  // clamped and rounded
    vh.PopulateUIVertex(v, 1);
    EXPECT_EQ(v.color.r, 0);
    // The vertex read out is a copy, so the change reaches the mesh only when it is set back.
    v.position = {5, 5, 0};
    vh.SetUIVertex(v, 1);
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    // The stream holds one vertex per triangle index. With indexes 0, 1, 2, its second entry is
    // the vertex changed above.
    ASSERT_EQ(stream.size(), 3u);
    EXPECT_EQ(stream[1].position, (Vector3{5, 5, 0}));
}

}  // namespace
}  // namespace engine::test
