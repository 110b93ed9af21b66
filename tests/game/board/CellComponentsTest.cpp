/*
 * Checks a board cell and its pointer relay on a headless host. The cell tests instantiate the
 * PipeItem template and compare it with what PipeAttribute expects: child order, image references,
 * read-only fields, and the effects of painting and resetting. The ItemDrags tests build a plain
 * image object instead, mostly drag a simulated pointer across it, and look at which callbacks ran
 * and where the object ended up. Both fixtures run a frame after making their object, so a test
 * starts with one that has already been through a frame.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/FieldMetadata.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/board/ItemDrags.h"
#include "game/board/PipeAttribute.h"
#include "tests/game/board/BoardTestSupport.h"
#include "widgets/EditorReadOnlyAttribute.h"

namespace {

using ::testing::ElementsAre;

class CellComponentsTest : public boardtest::BoardScreenTest {
protected:
    // Uses EXPECT, since the ASSERT macros of gtest return without a value and this method returns
    // a pointer. A failed load gives null, which callers must check before using the cell.
    PipeAttribute* MakeCell() {
        engine::GameObject* go = engine::Object::Instantiate("Prefabs/Game/PipeItem", canvas->transform());
        EXPECT_NE(go, nullptr);
        host->RunFrame();
        return go != nullptr ? go->GetComponent<PipeAttribute>() : nullptr;
    }
};

TEST_F(CellComponentsTest, TheCellTemplateCarriesItsFourImagesInOrder) {
    PipeAttribute* cell = MakeCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->pipeDir, PipeDir::none);
    EXPECT_EQ(cell->tipsLineNum, -2);
    EXPECT_EQ(cell->color, ItemType::None);
    // Stops here on a wrong count, because the loop below dereferences children 0 to 3.
    ASSERT_EQ(cell->transform()->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cell->transform()->GetChild(i)->name(), PipeAttribute::kChildNames[i]);
        EXPECT_FALSE(cell->transform()->GetChild(i)->GetComponent<engine::Image>()->raycastTarget())
            << "child images must leave pointer hits to the cell";
    }
    EXPECT_EQ(cell->imgPoint.get(),
              cell->transform()->GetChild(PipeAttribute::kPointChildIndex)->GetComponent<engine::Image>());
    EXPECT_NE(cell->GetComponent<ItemDrags>(), nullptr);
    EXPECT_EQ(cell->GetComponent<ItemDrags>()->imgSelf.get(), cell->GetComponent<engine::Image>());
}

// The board fills the grid position and the four images: the editor shows them read-only, while
// the cell template, which sets the images, still loads them.
TEST_F(CellComponentsTest, TheSevenCellFieldsTheBoardFillsAreReadOnlyAndTheTemplateStillSetsThem) {
    PipeAttribute* cell = MakeCell();
    ASSERT_NE(cell, nullptr);
    const std::vector<engine::FieldInfo>* table = engine::FieldMetadata::Of("PipeAttribute");
    ASSERT_NE(table, nullptr);
    std::vector<std::string> readOnly;
    for (const engine::FieldInfo& info : *table) {
        if (info.Has<widgets::EditorReadOnlyAttribute>()) {
            readOnly.push_back(info.name);
        }
    }
    // ElementsAre fixes the order as well as the names, so moving one of these fields within the
    // table fails here too.
    EXPECT_THAT(readOnly, ElementsAre("row", "col", "indexid", "imgBg", "imgKuang", "imgPipe", "imgPoint"));
    for (int i = 0; i < 4; ++i) {
        // Listed in child order, so that field i is compared with child i.
        const engine::Ref<engine::Image>* field[] = {&cell->imgBg, &cell->imgKuang, &cell->imgPipe, &cell->imgPoint};
        EXPECT_EQ(field[i]->get(), cell->transform()->GetChild(i)->GetComponent<engine::Image>()) << i;
    }
}

TEST_F(CellComponentsTest, ResetBlockHidesAndClearsAndRefreshPointOnlyHides) {
    PipeAttribute* cell = MakeCell();
    ASSERT_NE(cell, nullptr);
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>("Atlas/Pipe");
    ASSERT_TRUE(atlas);
    // A sprite, a colour and a direction are put in place first, so that the checks can tell
    // hiding from clearing.
    cell->imgPoint->SetSprite(atlas->GetSprite("red_init"));
    cell->color = ItemType::Red;
    cell->pipeDir = PipeDir::hor;
    cell->RefreshPoint();
    EXPECT_FALSE(cell->imgPoint->gameObject()->activeSelf());
    EXPECT_TRUE(cell->imgKuang->gameObject()->activeSelf());
    EXPECT_NE(cell->imgPoint->sprite(), nullptr);
    EXPECT_EQ(cell->color, ItemType::Red);

    cell->ResetBlock();
    EXPECT_EQ(cell->imgPoint->sprite(), nullptr);
    EXPECT_EQ(cell->color, ItemType::None);
    EXPECT_EQ(cell->pipeDir, PipeDir::none);
    EXPECT_EQ(cell->pipeType, PipeType::none);
}

TEST_F(CellComponentsTest, PaintPieceSetsSpriteAndRotationByCode) {
    PipeAttribute* cell = MakeCell();
    ASSERT_NE(cell, nullptr);
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>("Atlas/Pipe");
    ASSERT_TRUE(atlas);
    struct Case {
        int colour;
        int code;
        const char* sprite;  // "" = none
        float rotation;
    };
    // The colour picks the first part of the sprite name, and the code picks the suffix and the
    // rotation: codes 8 and 10 both give _middle, turned by 90 and 270. The rows share one image,
    // so the {0, 2} row also shows that the sprite of the row before it is removed.
    const Case cases[] = {
        {1, 8, "yellow_middle", 90},
        {3, 6, "blue_wan", 0},
        {3, 4, "blue_wan", 270},
        {10, 1, "bpurple_zhi", 90},
        {7, 10, "purple_middle", 270},
        {0, 2, "", 0},  // no colour: the bare suffix names no sprite
        {11, 3, "", 180},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(PipeAttribute::PaintPiece(*cell->imgPipe, atlas.get(), c.colour, c.code));
        const auto& sprite = cell->imgPipe->sprite();
        EXPECT_EQ(sprite ? sprite->name() : std::string(), c.sprite) << c.colour << "/" << c.code;
        EXPECT_FLOAT_EQ(cell->imgPipe->transform()->localEulerAngles().z, c.rotation);
    }
    // A code outside 1..10 changes nothing.
    EXPECT_FALSE(PipeAttribute::PaintPiece(*cell->imgPipe, atlas.get(), 1, 11));
    // Still the 180 degrees left by the last row, {11, 3}.
    EXPECT_FLOAT_EQ(cell->imgPipe->transform()->localEulerAngles().z, 180);
}

// Pointer relays on a headless host: the board's no-move set-up relays every step and never
// moves the cell; move mode makes the object follow the pointer, clamped when asked.
class ItemDragsTest : public boardtest::BoardScreenTest {
protected:
    ItemDrags* MakeDrags(engine::Vector2 at) {
        engine::GameObject* go = engine::GameObject::Create("drag", canvas->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({200, 200});
        rt->SetAnchoredPosition(at);
        // The image is what the pointer hits; its area is the 200 by 200 rectangle set above.
        go->AddComponent<engine::Image>();
        ItemDrags* drags = go->AddComponent<ItemDrags>();
        host->RunFrame();
        return drags;
    }
};

TEST_F(ItemDragsTest, NoMoveModeRelaysEveryStepInOrder) {
    ItemDrags* drags = MakeDrags({0, 0});
    std::vector<std::string> heard;
    drags->pointerEventDataDown = [&](engine::PointerEventData&) { heard.push_back("down"); };
    // Records whether the pointer is over something, as the relay goes on reporting after it has
    // left the object.
    drags->SetDrag([&](engine::PointerEventData& e) {
        heard.push_back(e.pointerCurrentRaycast.isValid() ? "drag over" : "drag off");
    });
    drags->pointerEventDataUp = [&](engine::PointerEventData&) { heard.push_back("up"); };
    drags->SetPress(3, [&](int id, bool pressed) {
        heard.push_back(std::to_string(id) + (pressed ? " press" : " release"));
    });
    EXPECT_TRUE(drags->isNomove);

    // {60, 0} still lies on the image and {0, 600} lies far outside it, which yields both kinds of
    // drag entry.
    host->DragAlong({{0, 0}, {60, 0}, {0, 600}}, 2);
    // Guards the fixed positions read below. The number of drag entries in between varies with the
    // steps taken, so just the first two and the last two entries are pinned.
    ASSERT_GE(heard.size(), 5u);
    // The SetPress callback runs ahead of the plain one at both ends: press before down, release
    // before up.
    EXPECT_EQ(heard[0], "3 press");
    EXPECT_EQ(heard[1], "down");
    EXPECT_THAT(heard, ::testing::Contains("drag over"));
    EXPECT_THAT(heard, ::testing::Contains("drag off"));
    EXPECT_EQ(heard[heard.size() - 2], "3 release");
    EXPECT_EQ(heard.back(), "up");
    EXPECT_EQ(drags->transform()->position(), (engine::Vector3{0, 0, 0}));
}

TEST_F(ItemDragsTest, MoveModeFollowsThePointerAndClamps) {
    ItemDrags* drags = MakeDrags({0, 0});
    std::vector<int> ends;
    // The first callback records -5 and the second 5, so the list tells which one ran, how often
    // and in what order.
    drags->SetData(
        5, [&](int id) { ends.push_back(-id); }, [&](int id, engine::Vector3) { ends.push_back(id); }, 120);
    EXPECT_FALSE(drags->isNomove);
    host->DragAlong({{0, 0}, {100, 50}, {300, 200}}, 3);
    EXPECT_NEAR(drags->transform()->position().x, 300, 1.0f);
    EXPECT_NEAR(drags->transform()->position().y, 200, 1.0f);
    EXPECT_THAT(ends, ElementsAre(-5, 5));

    // Back at the origin, so the clamp ranges below start from 0.
    drags->InitPos();
    EXPECT_EQ(drags->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
    // x stays within [clamp.x, start x] and y within [start y, clamp.y].
    drags->SetClamp({-100, 150, 0});
    // From {0, 0} the ranges are x in [-100, 0] and y in [0, 150], so a pointer at {200, 400}
    // leaves the object at {0, 150}.
    host->DragAlong({{0, 0}, {200, 400}}, 3);
    EXPECT_NEAR(drags->transform()->position().x, 0, 1.0f);
    EXPECT_NEAR(drags->transform()->position().y, 150, 1.0f);
}

// A cloned cell starts without the callbacks of its original.
TEST_F(ItemDragsTest, ClonesStartWithoutCallbacks) {
    ItemDrags* drags = MakeDrags({0, 0});
    drags->SetDrag([](engine::PointerEventData&) {});
    // A plain value beside the callback, to show that cloning copies the field but leaves the
    // callback empty.
    drags->id = 9;
    engine::GameObject* copy = engine::Object::Instantiate(drags->gameObject(), canvas->transform());
    ItemDrags* cloned = copy->GetComponent<ItemDrags>();
    EXPECT_FALSE(static_cast<bool>(cloned->pointerEventDataDrag));
    EXPECT_EQ(cloned->id, 9);
    EXPECT_TRUE(cloned->isNomove);
}

}  // namespace
