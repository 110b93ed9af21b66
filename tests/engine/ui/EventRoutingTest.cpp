/*
 * Drives injected pointer and key input through a headless host and checks which objects receive
 * which events. Recorders on three cells write into one shared log, which the tests filter by cell
 * name to compare order and routing. Other tests add buttons, toggles and clones to the same
 * canvas, above or below the cells, and watch their listeners, tints and states. Injected input
 * takes effect when the host runs a frame, so a test must run one before it looks at the result.
 * Positions are in canvas units from the centre.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiHost.h"

namespace engine::test {
namespace {

// Writes every event it gets into a shared log as "object:event[@object under the pointer]".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    // Enter and exit leave out the object under the pointer, so the log entries stay the same
    // whichever cell the pointer came from or goes to.
    void OnPointerEnter(PointerEventData&) override { log->push_back(name() + ":enter"); }
    void OnPointerExit(PointerEventData&) override { log->push_back(name() + ":exit"); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }

    // Must be set before the first event arrives, since the handlers use it without a check. The
    // fixture does so right after adding the component.
    std::shared_ptr<std::vector<std::string>> log;

private:
    // The suffix tells the receiver from the object under the pointer: "cell0:drag@cell2" went to
    // cell0 while the pointer was over cell2. With nothing under the pointer it reads "none".
    void Add(const char* what, PointerEventData& e) {
        GameObject* over = e.pointerCurrentRaycast.gameObject.get();
        log->push_back(name() + ":" + what + "@" + (over != nullptr ? over->name() : "none"));
    }
};

// Three cells in a row, 200 units wide, at x = -200, 0, 200 (like a board row), on a headless
// host at half the reference size, so injected pointers take the real path.
class EventRoutingTest : public HeadlessUiTest {
protected:
    void SetUp() override {
        HeadlessUiTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would go on with a fixture that is not ready.
        if (HasFatalFailure()) {
            return;
        }
        canvas = MakeCanvas();
        for (int i = 0; i < 3; ++i) {
            Image* cell = MakeImage("cell" + std::to_string(i), canvas->transform(), {200, 200},
                                    {-200.0f + 200.0f * i, 0}, Color::white());
            auto* r = cell->gameObject()->AddComponent<Recorder>();
            r->log = log;
        }
        // One frame lets the new objects settle, and clearing the log afterwards means each test
        // sees just the events it causes itself.
        host->RunFrame();
        log->clear();
    }

    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& s : *log) {
            // rfind with start position 0 can match only at the beginning, so this is a
            // starts-with test. Entries keep their order, which the exact list comparisons need.
            if (s.rfind(prefix, 0) == 0) {
                out.push_back(s);
            }
        }
        return out;
    }

    Canvas* canvas = nullptr;
    // Held jointly with the recorders, so the log lives as long as the last of them.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

TEST_F(EventRoutingTest, DragAndReleaseGoToTheObjectThatTookThePress) {
    host->DragAlong({{-200, 0}, {0, 0}, {200, 0}}, 3);

    std::vector<std::string> cell0 = Only("cell0:");
    ASSERT_FALSE(cell0.empty());
    // The pointer has to enter a cell before it can press it, so these two entries come first and
    // in this order.
    EXPECT_EQ(cell0.front(), "cell0:enter");
    EXPECT_EQ(cell0[1], "cell0:down@cell0");
    // Every drag step is reported to the pressed cell, with the cell under the pointer.
    EXPECT_NE(std::find(cell0.begin(), cell0.end(), "cell0:begin@cell0"), cell0.end());
    // cell0 keeps getting the drag after the pointer has left it; only the part after the @ moves
    // on to cell1 and cell2.
    EXPECT_NE(std::find(cell0.begin(), cell0.end(), "cell0:drag@cell1"), cell0.end());
    EXPECT_NE(std::find(cell0.begin(), cell0.end(), "cell0:drag@cell2"), cell0.end());
    EXPECT_NE(std::find(cell0.begin(), cell0.end(), "cell0:up@cell2"), cell0.end());
    EXPECT_NE(std::find(cell0.begin(), cell0.end(), "cell0:end@cell2"), cell0.end());
    // Released elsewhere: no click; the other cells only see the pointer pass.
    EXPECT_EQ(std::find(cell0.begin(), cell0.end(), "cell0:click@cell2"), cell0.end());
    for (const std::string& s : Only("cell2:")) {
        EXPECT_TRUE(s == "cell2:enter" || s == "cell2:exit") << s;
    }
}

TEST_F(EventRoutingTest, TapClicksAndSmallMovesStayBelowTheDragThreshold) {
    host->InjectPointerMove({0, 0});
    host->InjectPointerDown({0, 0});
    host->RunFrame();
    // 4 canvas units are 2 target pixels at this size: below the 10-pixel threshold.
    host->InjectPointerMove({4, 0});
    host->RunFrame();
    host->InjectPointerUp({4, 0});
    host->RunFrame();
    // The full list is compared, so a stray begin, drag or end would fail. There is no exit,
    // because the pointer still rests on the cell after the release.
    EXPECT_EQ(Only("cell1:"), (std::vector<std::string>{"cell1:enter", "cell1:down@cell1", "cell1:up@cell1",
                                                        "cell1:click@cell1"}));
}

TEST_F(EventRoutingTest, TouchesTakeTheSamePathAndEndWithAnExit) {
    host->InjectPointerDown({200, 0}, 0);
    host->RunFrame();
    host->InjectPointerUp({200, 0}, 0);
    host->RunFrame();
    // No move comes first, so the touch itself brings the enter. Once lifted, a touch is no longer
    // over anything, hence the exit that the tap above does not have.
    EXPECT_EQ(Only("cell2:"), (std::vector<std::string>{"cell2:enter", "cell2:down@cell2", "cell2:up@cell2",
                                                        "cell2:click@cell2", "cell2:exit"}));
}

TEST_F(EventRoutingTest, ButtonClicksOnlyWhenInteractable) {
    // At y = 400 the button is clear of the cells, which reach only from -100 to 100, so taps
    // there hit nothing else.
    Image* img = MakeImage("Button", canvas->transform(), {100, 100}, {0, 400}, Color::white());
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    host->Tap({0, 400});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    host->Tap({0, 400});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    // The button itself is interactable again, so only the group on its object can hold back this
    // click.
    img->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    host->Tap({0, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, SelectableTintsItsGraphicByStateOverTheFadeTime) {
    Image* img = MakeImage("Tinted", canvas->transform(), {100, 100}, {0, 400}, Color::white());
    auto* button = img->gameObject()->AddComponent<Button>();
    ColorBlock colors;
    colors.highlightedColor = {1, 0, 0, 1};
    colors.pressedColor = {0, 1, 0, 1};
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    host->InjectPointerMove({0, 400});
    host->RunFrame();  // enter: the fade towards the highlight starts
    // The highlight has no green, so some green left after one frame shows a fade under way and
    // not a jump.
    EXPECT_GT(img->crossFadeColor().g, 0.0f);
    for (int i = 0; i < 10; ++i) {
        host->RunFrame();
    }
    // Exact equality: a finished fade must land on the target colour itself, not just near it.
    EXPECT_EQ(img->crossFadeColor(), (Color{1, 0, 0, 1}));
    host->InjectPointerDown({0, 400});
    for (int i = 0; i < 10; ++i) {
        host->RunFrame();
    }
    // The pointer is both over the button and pressing it, and pressed wins over highlighted.
    EXPECT_EQ(img->crossFadeColor(), (Color{0, 1, 0, 1}));
    // The press is never released, so this also checks that disabled wins over pressed.
    button->SetInteractable(false);
    for (int i = 0; i < 10; ++i) {
        host->RunFrame();
    }
    EXPECT_EQ(img->crossFadeColor(), colors.disabledColor);
}

TEST_F(EventRoutingTest, ClonedCellsKeepTheirOwnReferencesAndListeners) {
    // A cell template like the board's: a button whose target graphic is a child image.
    RectTransform* cell =
        MakeRect("Cell", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 400});
    Image* face = MakeImage("Face", cell, {100, 100}, {0, 0}, Color::white());
    auto* button = cell->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(face);
    int originalClicks = 0;
    button->onClick().AddListener([&] { ++originalClicks; });

    GameObject* copy = Object::Instantiate(cell->gameObject(), canvas->transform());
    ASSERT_NE(copy, nullptr);
    auto* copyRect = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(copyRect, nullptr);
    // The copy starts where the original is. Moving it 300 to the right parts the two 100 wide
    // buttons, so the tap can reach only the copy.
    copyRect->SetAnchoredPosition({300, 400});
    auto* copyButton = copy->GetComponent<Button>();
    // The reference must point at the copy's own Face child. Had it kept the original's, the copy
    // would tint the wrong image.
    EXPECT_EQ(copyButton->targetGraphic(),
              copy->transform()->Find("Face")->gameObject()->GetComponent<Image>());
    EXPECT_EQ(copyButton->onClick().listenerCount(), 0);  // listeners belong to the original
    int copyClicks = 0;
    copyButton->onClick().AddListener([&] { ++copyClicks; });
    host->Tap({300, 400});
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0);
}

TEST_F(EventRoutingTest, ButtonSubmitsOnReturnWhileSelected) {
    Image* img = MakeImage("Button", canvas->transform(), {100, 100}, {0, 400}, Color::white());
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    // The key event carries no position, so the selection is what decides which button gets it.
    button->Select();
    InputEvent key;
    key.type = InputEvent::Type::KeyDown;
    key.key = KeyCode::Return;
    // Pushed into the renderer's queue and picked up by the next frame, like the injected
    // pointers.
    host->renderer().PushEvent(key);
    host->RunFrame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, ToggleGroupKeepsOneOn) {
    auto* groupGo =
        MakeRect("Group", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    auto* group = groupGo->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        Image* img = MakeImage("T" + std::to_string(i), canvas->transform(), {100, 100},
                               {-300.0f + 150 * i, -400}, Color::white());
        auto* t = img->gameObject()->AddComponent<Toggle>();
        // All toggles are off before they join, so the group finds none on and has to choose one
        // itself.
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(group);
        toggles.push_back(t);
    }
    host->RunFrame();  // the group turns its first toggle on before its first frame
    EXPECT_TRUE(toggles[0]->isOn());
    // The toggles sit at x = -300, -150 and 0, so this taps the third one. Turning it on must turn
    // the first one off.
    host->Tap({0, -400});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    host->Tap({0, -400});  // the last one on cannot be switched off
    EXPECT_TRUE(toggles[2]->isOn());
    group->SetAllowSwitchOff(true);
    // The same tap as before now switches the toggle off, since the group may be left with none
    // on.
    host->Tap({0, -400});
    EXPECT_FALSE(toggles[2]->isOn());
}

}  // namespace
}  // namespace engine::test
