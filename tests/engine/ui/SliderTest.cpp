/*
 * Checks how a slider holds, reports and shows its value, and how presses, drags and templates
 * change it. The fixture builds a slider on a canvas of a headless host and records what its
 * change listener receives, in order. The tests then drive it through its setters or through
 * injected pointer input, and read the results back from the value, from that record and from the
 * anchors of the fill and handle. The fixture leaves the range alone, so a test that needs bounds
 * other than 0 to 1 sets them first.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"

namespace engine::test {
namespace {

class SliderTest : public HeadlessUiTest {
protected:
    void SetUp() override {
        HeadlessUiTest::SetUp();
        // A fatal assertion in the base set-up leaves only that function, so without this check
        // the code below would carry on with no host.
        if (HasFatalFailure()) {
            return;
        }
        canvas = MakeCanvas();
        // A 400 x 40 bar at the canvas centre: its background takes the presses, the fill
        // and the handle stand in an area of the bar's size.
        Image* background = MakeImage("Slider", canvas->transform(), {400, 40}, {0, 0}, Color::white());
        // Anchors from corner to corner with no size difference make the area exactly as large as
        // the bar.
        RectTransform* area = MakeRect("Area", background->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        fill = MakeRect("Fill", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // The extra 20 becomes the handle's width once its horizontal anchors meet at one point.
        handle = MakeRect("Handle", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0}, {0, 0});
        slider = background->gameObject()->AddComponent<Slider>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        // Added last, so that nothing from the set-up itself can end up in the record.
        slider->onValueChanged().AddListener([this](float v) { reported.push_back(v); });
    }

    Canvas* canvas = nullptr;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    // Values received by the listener, oldest first.
    std::vector<float> reported;
};

TEST_F(SliderTest, ValueIsHeldWithinTheRangeAndRoundedToWholeNumbers) {
    struct Case {
        float min, max;
        bool whole;
        float set, value, normalized;
    };
    // The normalized value is (value - min) / (max - min). For 0.5 to 2.5, a set of 0.6 rounds to
    // 1 and gives 0.5 / 2 = 0.25. With the bounds reversed, 0.25 gives -0.75 / -1 = 0.75. An empty
    // range has no such quotient and is expected to give 0.
    for (const Case& c : std::vector<Case>{
             {0, 1, false, 0.5f, 0.5f, 0.5f},
             {0, 1, false, 1.5f, 1.0f, 1.0f},
             {0, 1, false, -3.0f, 0.0f, 0.0f},
             {10, 20, false, 12.5f, 12.5f, 0.25f},
             {0, 10, true, 3.4f, 3.0f, 0.3f},
             {0, 10, true, 3.6f, 4.0f, 0.4f},
             {0.5f, 2.5f, true, 0.6f, 1.0f, 0.25f},    // rounding stays inside the bounds
             {0.5f, 2.5f, true, 2.45f, 2.0f, 0.75f},
             {1, 0, false, 0.25f, 0.25f, 0.75f},        // bounds the other way round
             {5, 5, false, 9.0f, 5.0f, 0.0f},           // an empty range
             {0, 1, false, std::nanf(""), 0.0f, 0.0f},  // no number: the low bound
         }) {
        // The slider is shared by all cases. Rounding goes off and the range is opened wide first,
        // so the bounds of the previous case cannot interfere while the new ones go in one at a
        // time.
        slider->SetWholeNumbers(false);
        slider->SetMinValue(-1000);
        slider->SetMaxValue(1000);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_NEAR(slider->normalizedValue(), c.normalized, 1e-6f) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(SliderTest, ReportsEachChangeOnceAndNothingForUnchangedOrSilentSets) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValueWithoutNotify(0.75f);
    slider->SetValue(2.0f);  // held at 1
    slider->SetValue(1.0f);
    slider->SetNormalizedValue(0.25f);
    slider->SetMaxValue(0.1f);  // pulls the value down to the new bound
    // The repeated 0.5, the silent 0.75 and the second set to 1 leave no entry. A set of 2 is
    // reported as the 1 that was actually kept, and lowering the maximum reports although no value
    // was set directly.
    EXPECT_EQ(reported, (std::vector<float>{0.5f, 1.0f, 0.25f, 0.1f}));
}

TEST_F(SliderTest, FillAndHandleFollowTheValueInEachDirection) {
    struct Case {
        Slider::Direction direction;
        Vector2 fillMin, fillMax, handleAt;
    };
    for (const Case& c : std::vector<Case>{
             {Slider::Direction::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}},
             {Slider::Direction::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}},
             {Slider::Direction::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}},
             {Slider::Direction::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}},
         }) {
        slider->SetDirection(c.direction);
        // From the second case on the value is already 0.25, so the new direction alone has to
        // move the anchors.
        slider->SetValue(0.25f);
        // The number labels failures and also picks the axis: the first two directions are taken
        // as the horizontal ones.
        const int d = static_cast<int>(c.direction);
        EXPECT_FLOAT_EQ(fill->anchorMin().x, c.fillMin.x) << d;
        EXPECT_FLOAT_EQ(fill->anchorMin().y, c.fillMin.y) << d;
        EXPECT_FLOAT_EQ(fill->anchorMax().x, c.fillMax.x) << d;
        EXPECT_FLOAT_EQ(fill->anchorMax().y, c.fillMax.y) << d;
        // The handle spans the cross axis and stands at the value along the slider.
        const bool horizontal = d < 2;
        EXPECT_FLOAT_EQ(horizontal ? handle->anchorMin().x : handle->anchorMin().y,
                        horizontal ? c.handleAt.x : c.handleAt.y) << d;
        // Both anchors along the slider sit at the same point, so the handle keeps its own length
        // there instead of stretching.
        EXPECT_FLOAT_EQ(horizontal ? handle->anchorMax().x : handle->anchorMax().y,
                        horizontal ? c.handleAt.x : c.handleAt.y) << d;
        EXPECT_FLOAT_EQ(horizontal ? handle->anchorMax().y : handle->anchorMax().x, 1.0f) << d;
    }
}

TEST_F(SliderTest, PressAndDragMoveTheValueToThePointer) {
    slider->SetMinValue(0);
    slider->SetMaxValue(8);
    slider->SetWholeNumbers(true);
    // The bar runs from -200 to 200, so -100 is 100 / 400 = 0.25 of the way, and 0.25 * 8 = 2.
    host->Tap({-100, 0});  // a quarter along the 400-wide bar
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    host->DragAlong({{-100, 0}, {500, 0}}, 4);  // past the end: held at the top
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);

    ASSERT_FALSE(reported.empty());
    // The first entry being 2 also shows that changing the range reported nothing. Values between
    // the first and last are left open, since they depend on the steps of the drag.
    EXPECT_FLOAT_EQ(reported.front(), 2.0f);
    EXPECT_FLOAT_EQ(reported.back(), 8.0f);

    const std::size_t before = reported.size();
    slider->SetInteractable(false);
    // The left end stands for 0, so a slider that still reacted would leave 8.
    host->Tap({-200, 0});
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);
    EXPECT_EQ(reported.size(), before);
}

TEST_F(SliderTest, TemplateSetsTheFieldsAndACopyKeepsItsOwnFill) {
    GameObject* root = InstantiateFixture("SliderProbe", canvas->transform());
    ASSERT_NE(root, nullptr);
    auto* loaded = root->GetComponentInChildren<Slider>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->minValue(), 0);
    EXPECT_FLOAT_EQ(loaded->maxValue(), 10);
    EXPECT_TRUE(loaded->wholeNumbers());
    EXPECT_FLOAT_EQ(loaded->value(), 10);  // 12 in the file, held at the top
    EXPECT_EQ(loaded->direction(), Slider::Direction::BottomToTop);
    ASSERT_NE(loaded->fillRect(), nullptr);
    EXPECT_EQ(loaded->fillRect()->gameObject()->name(), "Fill");

    GameObject* copy = Object::Instantiate(root, canvas->transform());
    auto* copied = copy->GetComponentInChildren<Slider>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->fillRect(), nullptr);
    // The copy must refer to the fill inside its own hierarchy; sharing the original's would make
    // one slider move the other's bar.
    EXPECT_NE(copied->fillRect(), loaded->fillRect());
    copied->SetValue(5);
    // The slider runs upwards over 0 to 10, so 5 puts the top of the copy's fill at 0.5 while the
    // original, still at 10, stays full.
    EXPECT_FLOAT_EQ(copied->fillRect()->anchorMax().y, 0.5f);
    EXPECT_FLOAT_EQ(loaded->fillRect()->anchorMax().y, 1.0f);
}

}  // namespace
}  // namespace engine::test
