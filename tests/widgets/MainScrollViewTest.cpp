/*
 * Drives a MainScrollView carousel frame by frame through drags, clicks, direct content moves and
 * player-data changes, then checks which card stands in the middle. Make builds the scene and
 * wires the component, the helpers feed input and run frames, and X, Order and ExpectStyled read
 * the result back from the content. A turn takes a card from one end of the content's children to
 * the other and puts x back to rest, so tests expect a new order at the same x. Make itself causes
 * one announcement, so tests that count turns clear modeChanges after it or count on from it.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/ui/UiTestUtil.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "shell/DataManager.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"
#include "widgets/MainScrollView.h"

namespace widgets {
namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// A carousel of cards "Card0".."CardN" (each with a "Shade" image as its first child) on a
// headless host; `hidden` cards start inactive. Counts "OnModeChange".
class MainScrollViewTest : public engine::test::HeadlessUiTest {
protected:
    // A power of two, so frame times add up without rounding: 10 frames are 0.156 s, still inside
    // the 0.2 s move, 15 are 0.234 s, just past it, and 40 are 0.625 s.
    static constexpr double kFrame = 1.0 / 64.0;

    void SetUp() override {
        HeadlessUiTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before the canvas is made.
        if (HasFatalFailure()) {
            return;
        }
        canvas = MakeCanvas();
        // The event table and DataManager outlive a single test. Clearing first keeps another
        // listener out of the count, and TearDown clears again because the lambda holds this
        // fixture's address.
        EventManager::RemoveAllEvents();
        EventManager::AddEvent(EventName::OnModeChange, [this] { ++modeChanges; });
        DataManager::Instance().isOrganic = true;
    }
    void TearDown() override {
        EventManager::RemoveAllEvents();
        DataManager::Instance().isOrganic = true;
        HeadlessUiTest::TearDown();
    }

    // `hidden` holds child indices of the content as built, before the carousel takes any card
    // out. The hiding happens ahead of activation, so the carousel meets these cards already
    // inactive when it starts.
    void Make(int cards, std::vector<int> hidden = {}, bool withShades = true) {
        RectTransform* root =
            MakeRect("Carousel", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 800}, {0, 0});
        RectTransform* viewport = MakeRect("Viewport", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        for (const char* name : {"btnLeft", "btnRight"}) {
            Vector2 at = std::string(name) == "btnLeft" ? Vector2{-440, 0} : Vector2{440, 0};
            engine::Image* arrow = MakeImage(name, viewport, {100, 100}, at, engine::Color::white());
            arrow->gameObject()->AddComponent<engine::Button>();
        }
        // Five cards need 5 * 560 + 4 * 54 = 3016 units, so the row fits in 3100 with 84 to spare.
        content = MakeRect("Content", viewport, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {3100, 700}, {0, 0});
        auto* row = content->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        // Card width plus spacing makes one cell of 614. The row is centred, so losing one card
        // shifts the others by half a cell, the 307 seen in the expected rest positions.
        row->SetSpacing(54);
        row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
        // Without forced expansion the spare width stays outside the row, and the cell keeps its
        // exact 614 units.
        row->SetChildForceExpandWidth(false);
        row->SetChildForceExpandHeight(false);
        for (int i = 0; i < cards; ++i) {
            engine::Image* card = MakeImage("Card" + std::to_string(i), content, {560, 700}, {0, 0}, engine::Color::white());
            if (withShades) {
                MakeImage("Shade", card->rectTransform(), {560, 700}, {0, 0}, engine::Color::black());
            }
        }
        for (int i : hidden) {
            content->GetChild(i)->gameObject()->SetActive(false);
        }
        // The root is inactive while the component is added and set up, so that on activation it
        // finds its content, viewport and scroll settings in place.
        root->gameObject()->SetActive(false);
        carousel = root->gameObject()->AddComponent<MainScrollView>();
        carousel->SetContent(content);
        carousel->SetViewport(viewport);
        carousel->vertical = false;
        carousel->movementType = engine::ScrollRect::MovementType::Unrestricted;
        carousel->inertia = false;
        root->gameObject()->SetActive(true);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host->RunFrame(kFrame);
        }
    }
    float X() const { return content->localPosition().x; }
    // Names in child order, which is also the left-to-right order of the row. Cards taken out hang
    // under the carousel's own transform and so do not appear.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (engine::Transform* child : content->children()) {
            names.push_back(child->gameObject()->name());
        }
        return names;
    }
    RectTransform* Child(int i) const { return dynamic_cast<RectTransform*>(content->GetChild(i)); }
    // Relies on the shade being the card's first child, so it fits scenes built with shades.
    float ShadeAlpha(int i) const { return Child(i)->GetChild(0)->GetComponent<engine::Image>()->color().a; }
    // A drag event whose ray hit lies at world x.
    static engine::PointerEventData At(float x) {
        engine::PointerEventData e;
        e.pointerCurrentRaycast.gameObject = engine::Ref<engine::GameObject>(nullptr);
        e.pointerCurrentRaycast.worldPosition = {x, 0, 0};
        return e;
    }
    // Each step is relative, while the events carry the running sum: {-300, -400, 200} puts the
    // pointer at -300, -700 and -500. A frame runs after each move, so the carousel updates in
    // between, but none after the release, which lets a test look at the state right at that
    // moment.
    void DragBy(std::vector<float> steps) {
        float x = 0;
        engine::PointerEventData begin = At(x);
        begin.pointerCurrentRaycast.gameObject = engine::Ref<engine::GameObject>(content->gameObject());
        carousel->OnBeginDrag(begin);
        for (float step : steps) {
            x += step;
            engine::PointerEventData move = At(x);
            move.pointerCurrentRaycast.gameObject = engine::Ref<engine::GameObject>(content->gameObject());
            carousel->OnDrag(move);
            Frames(1);
        }
        engine::PointerEventData end = At(x);
        // Unlike the begin and move events, the release carries no hit object, so ending a drag is
        // tested with the pointer over nothing.
        carousel->OnEndDrag(end);
    }
    void Click(const char* button) {
        carousel->transform()->Find(std::string("Viewport/") + button)->GetComponent<engine::Button>()->onClick().Invoke();
    }
    // Holds for a full row at rest, where the middle card is child 2. Scale and shade change over
    // time, so callers run enough frames for them to settle first.
    void ExpectStyled() {
        for (int i = 0; i < content->childCount(); ++i) {
            const bool middle = i == 2;
            const Vector3 s = Child(i)->localScale();
            EXPECT_EQ(s, middle ? Vector3(1, 1, 1) : Vector3(0.8f, 0.8f, 0)) << "card " << i;
            EXPECT_FLOAT_EQ(ShadeAlpha(i), middle ? 0.0f : 1.0f) << "card " << i;
        }
    }

    engine::Canvas* canvas = nullptr;
    // content and carousel point into the scene of the latest Make call. When a test destroys that
    // scene they are stale until Make sets them again.
    RectTransform* content = nullptr;
    MainScrollView* carousel = nullptr;
    int modeChanges = 0;
};

TEST_F(MainScrollViewTest, HiddenCardsLeaveAndTheRestCentresTheThirdCard) {
    struct Case {
        int cards;
        std::vector<int> hidden;
        float restX;
        std::size_t inCarousel;
        bool centred;  // a hidden first card still counts but takes no place in the row
    } cases[] = {{5, {}, 0, 5, true}, {5, {3}, -307, 4, true}, {5, {1, 4}, -614, 3, true}, {5, {0}, 0, 5, false}};
    for (const Case& c : cases) {
        Make(c.cards, c.hidden);
        EXPECT_FLOAT_EQ(X(), c.restX) << c.hidden.size();
        EXPECT_EQ(carousel->cards().size(), c.inCarousel);
        for (const engine::Ref<RectTransform>& out : carousel->takenOut()) {
            EXPECT_EQ(out->parent(), carousel->transform());
            EXPECT_FALSE(out->gameObject()->activeSelf());
        }
        // The third card of the carousel stands in the middle of the view, full size and clear.
        RectTransform* third = carousel->cards()[2].get();
        if (c.centred) {
            EXPECT_NEAR(third->position().x, 0, 0.5f);
        }
        EXPECT_EQ(third->localScale(), Vector3(1, 1, 1));
        EXPECT_EQ(carousel->cards()[0]->localScale(), Vector3(0.8f, 0.8f, 0));
        EXPECT_EQ(modeChanges, 1);
        // The cases share one canvas and one event counter, so each carousel goes before the next
        // is built and the count restarts at 0.
        engine::Object::DestroyImmediate(carousel->gameObject());
        modeChanges = 0;
    }
}

TEST_F(MainScrollViewTest, AOneUnitDragCompletesTheMoveAndTurnsTheOrderOnce) {
    Make(5);
    modeChanges = 0;
    DragBy({1});
    EXPECT_FLOAT_EQ(X(), 1);
    EXPECT_TRUE(carousel->busy());
    Frames(15);  // 0.2 s
    EXPECT_FALSE(carousel->busy());
    EXPECT_FLOAT_EQ(X(), 0);
    // Card1 stood one cell left of the middle. With Card4 moved to the front it becomes child 2,
    // so at x 0 the view looks as it did at the end of the move.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Card4", "Card0", "Card1", "Card2", "Card3"}));
    EXPECT_EQ(modeChanges, 1);
    Frames(40);
    ExpectStyled();
}

TEST_F(MainScrollViewTest, ACellFromRestTheDragFreezesAndTheReleaseTurnsAtOnce) {
    Make(5);
    // A cell is 614, so -700 lies past it while the third pointer position, -500, would lie inside
    // it again.
    DragBy({-300, -400, 200});  // the third step would bring it back: frozen at -700
    EXPECT_FLOAT_EQ(X(), 0);    // turned at once, no tween
    EXPECT_FALSE(carousel->busy());
    EXPECT_EQ(Order(), (std::vector<std::string>{"Card1", "Card2", "Card3", "Card4", "Card0"}));
}

TEST_F(MainScrollViewTest, ASecondClickDuringTheMoveIsIgnored) {
    Make(5);
    modeChanges = 0;
    Click("btnLeft");
    Frames(10);
    // Only 0.156 s have passed, so the first move is still running, and clicks on either button
    // must be dropped rather than queued.
    Click("btnLeft");
    Click("btnRight");
    Frames(40);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Card4", "Card0", "Card1", "Card2", "Card3"}));
    EXPECT_EQ(modeChanges, 1);
    Click("btnRight");
    Frames(40);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Card0", "Card1", "Card2", "Card3", "Card4"}));
    ExpectStyled();
}

TEST_F(MainScrollViewTest, ATurnStopsTheFeedbackOfBothNeighbours) {
    Make(5);
    modeChanges = 0;
    // Right of rest, then left of it: both neighbours start to grow and clear.
    DragBy({60, -120});
    // The drag ends at -60, so the row turns left and Card3 takes the middle. Card1, which had
    // begun to grow at +60, is now child 0 and must end small and shaded; feedback left running
    // would spoil that.
    Frames(60);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Card1", "Card2", "Card3", "Card4", "Card0"}));
    ExpectStyled();
    EXPECT_EQ(modeChanges, 1);
}

TEST_F(MainScrollViewTest, TheScrollRectsOwnMovementTurnsTheOrder) {
    Make(5);
    // No drag or click is involved: the carousel has to notice in its frame update that the
    // content is more than a cell from rest. The 86 units beyond the cell are dropped, as x ends
    // at 0.
    content->SetLocalPosition({-700, 0, 0});
    Frames(1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Card1", "Card2", "Card3", "Card4", "Card0"}));
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(MainScrollViewTest, InstallKindTakesHiddenCardsOutOrPutsThemBack) {
    Make(5, {0});  // a hidden first card stays in
    EXPECT_EQ(carousel->cards().size(), 5u);
    modeChanges = 0;
    // Card3 is hidden after the start, so two hidden cards are now in the row and two calls are
    // needed.
    content->GetChild(3)->gameObject()->SetActive(false);
    DataManager::Instance().isOrganic = true;
    carousel->OnPlayerDataChange();  // at most one card a call: Card0
    EXPECT_EQ(carousel->cards().size(), 4u);
    EXPECT_FLOAT_EQ(X(), -307);
    carousel->OnPlayerDataChange();  // then Card3
    EXPECT_EQ(carousel->cards().size(), 3u);
    EXPECT_EQ(carousel->takenOut().size(), 2u);
    EXPECT_EQ(modeChanges, 2);

    // The way back is not limited to one card: a single call returns both, activates them and
    // announces once.
    DataManager::Instance().isOrganic = false;
    carousel->OnPlayerDataChange();
    EXPECT_EQ(carousel->cards().size(), 5u);
    EXPECT_EQ(content->childCount(), 5);
    for (engine::Transform* child : content->children()) {
        EXPECT_TRUE(child->gameObject()->activeSelf());
    }
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_EQ(modeChanges, 3);
    ExpectStyled();

    // On an inactive carousel the call must leave the announcement count alone.
    carousel->gameObject()->SetActive(false);
    carousel->OnPlayerDataChange();
    EXPECT_EQ(modeChanges, 3);
}

TEST_F(MainScrollViewTest, MissingCardsAndShadesAreSkipped) {
    Make(3, {2}, false);  // two cards, no shades
    EXPECT_EQ(carousel->cards().size(), 2u);
    EXPECT_EQ(modeChanges, 1);
    // Too few cards for the middle slot: each move still turns the order by one and announces
    // it, and the content comes back to the rest x of two cards; every card stays at the side.
    const struct {
        const char* what;
        std::function<void()> move;
        std::vector<std::string> order;
    } steps[] = {
        {"right button", [this] { Click("btnRight"); Frames(40); }, {"Card1", "Card0"}},
        {"left button", [this] { Click("btnLeft"); Frames(40); }, {"Card0", "Card1"}},
        {"released drag", [this] { DragBy({30}); Frames(20); }, {"Card1", "Card0"}},
    };
    int announced = modeChanges;
    // The steps run in sequence on one carousel, each expected order starting from the one before.
    // With two cards a turn either way gives the same swap, so the order shows that a turn took
    // place but not its direction.
    for (const auto& step : steps) {
        step.move();
        EXPECT_FALSE(carousel->busy()) << step.what;
        EXPECT_EQ(Order(), step.order) << step.what;
        EXPECT_EQ(modeChanges, ++announced) << step.what;
        EXPECT_FLOAT_EQ(X(), MainScrollView::RestX(2)) << step.what;
        for (int i = 0; i < content->childCount(); ++i) {
            EXPECT_EQ(Child(i)->localScale(), Vector3(0.8f, 0.8f, 0)) << step.what << ", card " << i;
        }
    }
    EXPECT_EQ(carousel->takenOut().size(), 1u);
    EXPECT_EQ(carousel->takenOut()[0]->parent(), carousel->transform());
}

}  // namespace
}  // namespace widgets
