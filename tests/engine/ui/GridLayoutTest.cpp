/*
 * Checks where the grid and horizontal groups place their children and how a size fitter follows
 * its text. Tests build a container on a fresh canvas, add a group, rebuild the layout and compare
 * child centres in the container's local space. A rebuild is either forced on the spot or takes
 * two steps: the loop steps so that groups can notice changes, then the marked layouts are
 * rebuilt. Swapping those two steps would leave the change out of the rebuild.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

class LayoutTest : public UiTest {
protected:
    // A 1000 x 1000 container with `n` 10 x 10 children.
    RectTransform* Container(int n) {
        RectTransform* box = MakeRect("Box", MakeCanvas()->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0.5f, 0.5f}, {1000, 1000}, {0, 0});
        for (int i = 0; i < n; ++i) {
            // Children are named by index and start stacked at the centre, so any other position
            // comes from the layout group.
            MakeRect(std::to_string(i), box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
        }
        return box;
    }
    // Centre of a child in the container's local space.
    static Vector2 CentreOf(RectTransform* box, int index) {
        auto* child = dynamic_cast<RectTransform*>(box->GetChild(index));
        auto c = child->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre whatever the
        // child's pivot is.
        Vector3 mid = (c[0] + c[2]) * 0.5f;
        return box->InverseTransformPoint(mid).xy();
    }
};

// One grid setup and one expectation: `count` belongs to the constraint, `probe` is the index of
// the child to look at, and `centre` is where its centre should be.
struct GridCase {
    const char* name;
    int children;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    TextAnchor alignment;
    int probe;
    Vector2 centre;
};

// Cells repeat every 110 units, so from the upper left, column c is centred at -450 + 110c and row
// r at 450 - 110r. Child 8 of a 3 x 3 is in column 2, row 2: (-230, 230). Nine cells take 9 * 100
// + 8 * 10 = 980 of the 1000 units and a tenth would need 1090, so the flexible grid wraps at
// child 9. Centred, those 980 units put the outer cells at 440 from the middle.
TEST_F(LayoutTest, GridPlacesCellsRowByRowFromTheStartCorner) {
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    // Cells 100 x 100 with 10 spacing in a 1000 x 1000 box (local space, origin at its centre).
    const std::vector<GridCase> cases = {
        {"first cell top-left",
         9,
         C::FixedColumnCount,
         3,
         K::UpperLeft,
         TextAnchor::UpperLeft,
         0,
         {-450, 450}},
        {"row wraps after 3 columns",
         9,
         C::FixedColumnCount,
         3,
         K::UpperLeft,
         TextAnchor::UpperLeft,
         3,
         {-450, 340}},
        {"last of a 3 x 3", 9, C::FixedColumnCount, 3, K::UpperLeft, TextAnchor::UpperLeft, 8, {-230, 230}},
        {"centred block", 9, C::FixedColumnCount, 3, K::UpperLeft, TextAnchor::MiddleCenter, 4, {0, 0}},
        {"centred 9 x 9 board corner",
         81,
         C::FixedColumnCount,
         9,
         K::UpperLeft,
         TextAnchor::MiddleCenter,
         80,
         {440, -440}},
        {"start at the lower right",
         4,
         C::FixedColumnCount,
         2,
         K::LowerRight,
         TextAnchor::UpperLeft,
         0,
         {-340, 340}},
        {"fixed rows fill columns",
         6,
         C::FixedRowCount,
         2,
         K::UpperLeft,
         TextAnchor::UpperLeft,
         5,
         {-230, 340}},
        {"flexible fits 9 per row", 12, C::Flexible, 0, K::UpperLeft, TextAnchor::UpperLeft, 9, {-450, 340}},
    };
    for (const GridCase& c : cases) {
        // Each case gets a fresh scene. Tearing down first pairs with the SetUp that the framework
        // ran before the test, and its own TearDown then ends the last case.
        TearDown();
        SetUp();
        RectTransform* box = Container(c.children);
        auto* grid = box->gameObject()->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({100, 100});
        grid->SetSpacing({10, 10});
        grid->SetConstraint(c.constraint);
        // The flexible case lists 0, which is raised to 1. It still expects nine columns, so the
        // count must not matter there.
        grid->SetConstraintCount(c.count < 1 ? 1 : c.count);
        grid->SetStartCorner(c.corner);
        grid->SetChildAlignment(c.alignment);
        LayoutRebuilder::ForceRebuildLayoutImmediate(box);
        Vector2 got = CentreOf(box, c.probe);
        EXPECT_NEAR(got.x, c.centre.x, 1e-3f) << c.name;
        EXPECT_NEAR(got.y, c.centre.y, 1e-3f) << c.name;
        auto* cell = dynamic_cast<RectTransform*>(box->GetChild(c.probe));
        // Children start 10 wide, so this shows that the grid sizes them as well as placing them.
        EXPECT_NEAR(cell->rect().width, 100, 1e-3f) << c.name;
    }
}

TEST_F(LayoutTest, GridSkipsInactiveChildrenAndRelaysOutWhenOneComesBack) {
    RectTransform* box = Container(4);
    auto* grid = box->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    box->GetChild(0)->gameObject()->SetActive(false);
    loop_->Step(0.016);
    LayoutRebuilder::RebuildMarked();
    EXPECT_NEAR(CentreOf(box, 1).x, -450, 1e-3f);  // child 1 took the first cell
    box->GetChild(0)->gameObject()->SetActive(true);
    loop_->Step(0.016);  // the group notices the change in its late step
    LayoutRebuilder::RebuildMarked();
    // Child 0 has its cell back, so child 1 moves one column on. No spacing is set here, so that
    // is 100 units: -450 + 100 = -350.
    EXPECT_NEAR(CentreOf(box, 1).x, -350, 1e-3f);
}

TEST_F(LayoutTest, HorizontalGroupSpreadsChildrenAndSizeFitterWrapsText) {
    RectTransform* box = Container(3);
    auto* row = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(20);
    // Without the forced expansion the children stay packed at their own width of 10: the first
    // centre is at -500 + 5 = -495, the next 10 + 20 further at -465.
    row->SetChildForceExpandWidth(false);
    row->SetChildAlignment(TextAnchor::MiddleLeft);
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    EXPECT_NEAR(CentreOf(box, 0).x, -495, 1e-3f);
    EXPECT_NEAR(CentreOf(box, 1).x, -465, 1e-3f);
    EXPECT_NEAR(CentreOf(box, 2).y, 0, 1e-3f);

    // Placed beside the box and not inside it, so the row does not lay out the label too.
    RectTransform* label =
        MakeRect("Label", box->parent(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("Level : 12");
    auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    EXPECT_NEAR(label->rect().width, text->preferredWidth(), 1e-3f);
    // The label starts 10 wide, so this rules out a match between two widths that are both tiny.
    EXPECT_GT(label->rect().width, 100.0f);
}

// A template may put a group on a node that kept its plain transform: it has no rectangle to lay
// out in, so its rect children stack at the start corner and nothing breaks.
TEST_F(LayoutTest, GroupsOnAnObjectWithoutARectTransformLayOutInAnEmptyRectangle) {
    RectTransform* box = Container(0);
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        GameObject* plain = GameObject::Create("Plain", box);
        MakeRect("Child", plain->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
        if (kind == 0) {
            plain->AddComponent<GridLayoutGroup>();  // flexible: the width decides the columns
        } else if (kind == 1) {
            plain->AddComponent<GridLayoutGroup>()->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        } else {
            plain->AddComponent<HorizontalLayoutGroup>();
        }
        // The rebuild starts at the parent, which has a rectangle, and has to cope with the plain
        // node below it. The step and RebuildMarked then take the deferred path over the same
        // objects. Nothing is compared: getting through both is the test.
        LayoutRebuilder::ForceRebuildLayoutImmediate(box);
        loop_->Step(0.016);
        LayoutRebuilder::RebuildMarked();
        // Destroyed at once, so the next kind starts with an empty box.
        Object::DestroyImmediate(plain);
    }
}

}  // namespace
}  // namespace engine::test
