#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::test {
namespace {

using RelativeBoundsTest = UiTest;

void ExpectBox(const Bounds& box, Vector2 min, Vector2 max) {
    EXPECT_NEAR(box.min().x, min.x, 1e-3f);
    EXPECT_NEAR(box.min().y, min.y, 1e-3f);
    EXPECT_NEAR(box.max().x, max.x, 1e-3f);
    EXPECT_NEAR(box.max().y, max.y, 1e-3f);
}

TEST_F(RelativeBoundsTest, EnclosesTheChildAndItsActiveDescendantsInTheRootsSpace) {
    RectTransform* root = MakeRect("Root", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {50, 0});
    RectTransform* item = MakeRect("Item", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 60}, {100, -20});
    // A badge sticking out to the right and up; a hidden one further out does not count.
    MakeRect("Badge", item, {1, 1}, {1, 1}, {0, 0}, {40, 40}, {0, 0});
    MakeRect("Hidden", item, {1, 1}, {1, 1}, {0, 0}, {500, 500}, {0, 0})->gameObject()->SetActive(false);
    ExpectBox(RectTransformUtility::CalculateRelativeRectTransformBounds(root, item), {50, -50}, {190, 50});
    EXPECT_NEAR(RectTransformUtility::CalculateRelativeRectTransformBounds(root, item).center.x, 120, 1e-3f);

    // Scale and rotation of the child count; the root's own placement does not.
    item->SetLocalScale({2, 2, 1});
    ExpectBox(RectTransformUtility::CalculateRelativeRectTransformBounds(root, item), {0, -80}, {280, 120});
    item->SetLocalScale({1, 1, 1});
    item->SetLocalEulerAngles({0, 0, 90});
    ExpectBox(RectTransformUtility::CalculateRelativeRectTransformBounds(root, item), {30, -70}, {130, 70});

    // Its own space: the rectangles around the pivot.
    item->SetLocalEulerAngles({0, 0, 0});
    ExpectBox(RectTransformUtility::CalculateRelativeRectTransformBounds(item), {-50, -30}, {90, 70});
}

TEST_F(RelativeBoundsTest, NothingToMeasureGivesAnEmptyBoxAtTheOrigin) {
    RectTransform* root = MakeRect("Root", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0});
    GameObject* plain = GameObject::Create("Plain", root);
    EXPECT_EQ(RectTransformUtility::CalculateRelativeRectTransformBounds(root, plain->transform()), Bounds{});
    EXPECT_EQ(RectTransformUtility::CalculateRelativeRectTransformBounds(nullptr, root), Bounds{});
    // An inactive child still measures itself.
    RectTransform* off = MakeRect("Off", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    off->gameObject()->SetActive(false);
    ExpectBox(RectTransformUtility::CalculateRelativeRectTransformBounds(root, off), {-5, -5}, {5, 5});
}

}  // namespace
}  // namespace engine::test
