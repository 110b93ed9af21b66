/*
 * Asks the event system what lies under a point and compares the name of the first hit with the
 * expected object. The fixture stacks three centred images of shrinking size, so the distance from
 * the centre tells which of them can answer. A table then varies groups, masks and enabled states,
 * each on a newly built scene. Separate tests cover the order of canvases and rotated or scaled
 * images.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine::test {
namespace {

// Back: a large panel; Front: a smaller image drawn over it (a later sibling); Overlay: a child
// of a group object drawn over both.
class RaycastTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Creation order matters here: later siblings are drawn in front, so Group with its
        // Overlay has to come last.
        canvas = MakeCanvas();
        back = MakeImage("Back", canvas->transform(), {600, 600}, {0, 0}, Color::white());
        front = MakeImage("Front", canvas->transform(), {200, 200}, {0, 0}, Color::white());
        groupRect = MakeRect("Group", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                             {100, 100}, {0, 0});
        overlay = MakeImage("Overlay", groupRect, {100, 100}, {0, 0}, Color::white());
    }

    std::string HitAt(Vector2 world) {
        // Test points are given in world units, while the event system takes screen positions.
        Vector2 screen = canvas->WorldToScreen({world.x, world.y, 0});
        auto hits = EventSystem::current().RaycastAll(screen);
        // Hits are ordered front to back, so the first is the object that takes the ray.
        return hits.empty() ? "none" : hits.front().gameObject->name();
    }

public:
    // Public because the case functions reach these through a RaycastTest reference, which the
    // class generated by TEST_F may not do with protected members.
    Canvas* canvas = nullptr;
    Image* back = nullptr;
    Image* front = nullptr;
    RectTransform* groupRect = nullptr;
    Image* overlay = nullptr;
};

// One row of the table: setup changes the fresh scene, then the ray is cast at point.
struct RayCase {
    const char* name;
    std::function<void(RaycastTest&)> setup;
    Vector2 point;
    const char* expected;
};

TEST_F(RaycastTest, FrontmostReceivingGraphicTakesTheRay) {
    // From the centre, Overlay reaches 50 units, Front 100 and Back 300. So x = 80 passes Overlay
    // and meets Front, (250, 250) meets only Back, and x = 400 misses all three.
    const std::vector<RayCase> cases = {
        {"topmost at the centre", [](RaycastTest&) {}, {0, 0}, "Overlay"},
        {"outside the overlay", [](RaycastTest&) {}, {80, 0}, "Front"},
        {"outside everything but the back", [](RaycastTest&) {}, {250, 250}, "Back"},
        {"outside all", [](RaycastTest&) {}, {400, 0}, "none"},
        {"overlay not receiving",
         [](RaycastTest& t) { t.overlay->SetRaycastTarget(false); },
         {0, 0},
         "Front"},
        {"group lets rays through",
         [](RaycastTest& t) {
             t.groupRect->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         },
         {0, 0},
         "Front"},
        {"group at alpha 0 still blocks",
         [](RaycastTest& t) { t.groupRect->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0); },
         {0, 0},
         "Overlay"},
        {"disabled group has no effect",
         [](RaycastTest& t) {
             // Blocking is switched off first, so the Overlay hit shows that a disabled group's
             // setting is ignored.
             auto* g = t.groupRect->gameObject()->AddComponent<CanvasGroup>();
             g->SetBlocksRaycasts(false);
             g->SetEnabled(false);
         },
         {0, 0},
         "Overlay"},
        {"inner group ignoring parents blocks again",
         [](RaycastTest& t) {
             // The outer group would let the ray through, but the inner one cuts itself off from
             // its parents and keeps its own blocking.
             t.groupRect->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             t.overlay->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         {0, 0},
         "Overlay"},
        {"inactive overlay",
         [](RaycastTest& t) { t.groupRect->gameObject()->SetActive(false); },
         {0, 0},
         "Front"},
        {"disabled image", [](RaycastTest& t) { t.front->SetEnabled(false); }, {80, 0}, "Back"},
        {"rect mask clips its children",
         [](RaycastTest& t) {
             // The mask now reaches 10 units from the centre: the ray at x = 30 passes it and
             // meets Front, while x = 5 in the next case stays inside.
             t.groupRect->SetSizeDelta({20, 20});
             t.groupRect->gameObject()->AddComponent<RectMask2D>();
         },
         {30, 0},
         "Front"},
        {"inside the rect mask",
         [](RaycastTest& t) {
             t.groupRect->SetSizeDelta({20, 20});
             t.groupRect->gameObject()->AddComponent<RectMask2D>();
         },
         {5, 0},
         "Overlay"},
        {"alpha 0 colour still receives", [](RaycastTest& t) { t.overlay->SetAlpha(0); }, {0, 0}, "Overlay"},
    };
    for (const RayCase& c : cases) {
        // Setups change the scene for good, so each case rebuilds it. The first TearDown drops the
        // scene the framework made, and the framework's own TearDown clears the last one.
        TearDown();
        SetUp();
        c.setup(*this);
        EXPECT_EQ(HitAt(c.point), c.expected) << c.name;
    }
}

TEST_F(RaycastTest, LaterCanvasSortingOrderIsInFront) {
    Canvas* popup = MakeCanvas("Popup");
    popup->SetSortingOrder(5);
    // The panel shares the centre with Overlay, so only the sorting order decides which is hit.
    MakeImage("PopupPanel", popup->transform(), {50, 50}, {0, 0}, Color::white());
    EXPECT_EQ(HitAt({0, 0}), "PopupPanel");
    popup->SetSortingOrder(-5);
    EXPECT_EQ(HitAt({0, 0}), "Overlay");
}

TEST_F(RaycastTest, RotatedAndScaledGraphicsAreHitInTheirOwnRectangle) {
    overlay->SetRaycastTarget(false);
    // Turned by 45 degrees, the square reaches 141 units along the axes, so x = 120 is inside.
    front->transform()->SetLocalEulerAngles({0, 0, 45});
    // (90, 0) lies outside the unrotated 200 x 200 square's corner region but inside the diamond.
    EXPECT_EQ(HitAt({120, 0}), "Front");
    // 95 + 95 = 190 is beyond the diamond's 141, although the point lies within the unrotated
    // square.
    EXPECT_EQ(HitAt({95, 95}), "Back");
    front->transform()->SetLocalEulerAngles({0, 0, 0});
    // At half scale Front reaches 50 units, so x = 80 falls through to Back.
    front->transform()->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(HitAt({80, 0}), "Back");
}

}  // namespace
}  // namespace engine::test
