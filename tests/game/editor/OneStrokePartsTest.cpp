/*
 * Checks two editor components without a screen. LineControl must keep its point list and the
 * positions of its LineRenderer equal through adding, removing and resetting, and a JSON template
 * must fill the fields of TableUnit and LineControl or refuse bad values with a logged error. The
 * fixture registers the UI and editor components before each test, since the template names them
 * by type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/UiRegistry.h"
#include "game/editor/EditorComponents.h"
#include "game/editor/LineControl.h"
#include "game/editor/TableUnit.h"
#include "tests/shell/LogCapture.h"

namespace {

class OneStrokePartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUiComponents();
        RegisterEditorComponents();
    }
    // Never stepped by the tests. As a member it is built before SetUp and outlives the test body.
    engine::FrameLoop loop_;
};

// Compares floats exactly, which suits the small whole numbers used here; computed positions would
// need a tolerance.
bool SamePoints(const std::vector<engine::Vector3>& a, const std::vector<engine::Vector3>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) {
            return false;
        }
    }
    return true;
}

TEST_F(OneStrokePartsTest, LineControlKeepsTheLineInStepWithItsPoints) {
    engine::GameObject* go = engine::GameObject::Create("Line");
    auto* renderer = go->AddComponent<engine::LineRenderer>();
    auto* control = go->AddComponent<LineControl>();
    control->line = renderer;

    control->AddPoint({0, 0, 0});
    control->AddPoint({1, 2, 0});
    control->AddPoint({3, 4, 5});
    EXPECT_TRUE(SamePoints(renderer->positions(), {{0, 0, 0}, {1, 2, 0}, {3, 4, 5}}));

    // Takes off the point added last, so {3, 4, 5} goes and the first two stay in both lists.
    ASSERT_TRUE(control->RemovePoint().ok());
    EXPECT_TRUE(SamePoints(renderer->positions(), {{0, 0, 0}, {1, 2, 0}}));
    EXPECT_TRUE(SamePoints(control->listPoint, renderer->positions()));

    control->Reset();
    EXPECT_TRUE(control->listPoint.empty());
    EXPECT_EQ(renderer->positionCount(), 0);

    // Nothing to remove: an error, and the (empty) line stays as it is.
    const engine::Status removed = control->RemovePoint();
    EXPECT_FALSE(removed.ok());
    EXPECT_NE(removed.error().find("no point"), std::string::npos);
    EXPECT_EQ(renderer->positionCount(), 0);
}

TEST_F(OneStrokePartsTest, TemplatesFillTableUnitAndLineControlAndRefuseBadValues) {
    // Has to exist before the template is parsed and instantiated, or the errors counted at the
    // end would be missed.
    LogCapture log;
    const char* json = R"({
      "name": "Root",
      "position": [10, 20],
      "components": [
        {"type": "TableUnit", "fields": {"index": 7, "row": 2, "col": 3, "state": 1}},
        {"type": "LineRenderer"},
        {"type": "LineControl", "fields": {"line": {"ref": ""}, "listPoint": [[1, 2, 3], [4, 5, 6]]}}
      ],
      "children": [
        {"name": "Bad", "components": [
          {"type": "TableUnit", "fields": {"state": 5}},
          {"type": "LineControl", "fields": {"listPoint": [[1, 2, 3], "x"]}}
        ]}
      ]
    })";
    engine::LoadResult<engine::Template> tpl = engine::Template::Parse(json, "test");
    ASSERT_TRUE(tpl) << tpl.error();
    engine::GameObject* root = engine::Object::Instantiate(*tpl);
    ASSERT_NE(root, nullptr);

    const TableUnit* unit = root->GetComponent<TableUnit>();
    EXPECT_EQ(unit->index, 7);
    EXPECT_EQ(unit->GetValue(), Vec2(2, 3));
    EXPECT_TRUE(unit->IsSelect());
    EXPECT_FALSE(unit->IsFree());
    EXPECT_FLOAT_EQ(unit->GetPos().x, 10);
    EXPECT_FLOAT_EQ(unit->GetPos().y, 20);
    const LineControl* control = root->GetComponent<LineControl>();
    // The empty ref in the template stands for the object that holds the component, so line points
    // to Root's own renderer.
    EXPECT_EQ(control->line.get(), root->GetComponent<engine::LineRenderer>());
    EXPECT_EQ(control->listPoint.size(), 2u);

    engine::GameObject* bad = root->transform()->Find("Bad")->gameObject();
    // Each bad field is refused as a whole: state 5 leaves the unit free, and listPoint stays
    // empty although its first entry was well formed.
    EXPECT_TRUE(bad->GetComponent<TableUnit>()->IsFree());
    EXPECT_TRUE(bad->GetComponent<LineControl>()->listPoint.empty());
    // Pending messages are delivered before the count. Two errors are expected, one for state and
    // one for listPoint.
    engine::Log::DeliverPending();
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}

}  // namespace
