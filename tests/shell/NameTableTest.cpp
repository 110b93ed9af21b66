#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "shell/DataPath.h"
#include "shell/EventName.h"
#include "shell/SDKCustomEventName.h"
#include "shell/UIName.h"

namespace {

TEST(NameTableTest, ValuesThatDifferFromTheirEntryNames) {
    EXPECT_EQ(UIName::UIAddCoins, "UIAddCoins");  // the screen's class is UICoinsAdd
    EXPECT_EQ(DataPath::UIPath + UIName::UIAddCoins, "Prefabs/UI/UIAddCoins");
    EXPECT_EQ(SDKCustomEventName::FGameStart, "F_GameStart");
    EXPECT_EQ(SDKCustomEventName::Rate, "rate_L%l");
    EXPECT_EQ(SDKCustomEventName::Nothanks_Level + "12", "Nothanks_Level_12");
    EXPECT_EQ(EventName::OnPlayerDataChange, "OnPlayerDataChange");
}

TEST(NameTableTest, FilePathsAreComposedOnceFromThePersistentFolder) {
    const std::string before = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath("/tmp/shell-name-table-test");
    const std::string player = DataPath::PlayerDataFilePath();
    const std::string tips = DataPath::TipsLevelFilePath();
    engine::Application::SetPersistentDataPath(before);
    EXPECT_EQ(player, "/tmp/shell-name-table-test/PlayerData.txt");
    EXPECT_EQ(tips, "/tmp/shell-name-table-test/TipsLevel.txt");
    // A later change of the folder does not move them.
    EXPECT_EQ(DataPath::PlayerDataFilePath(), player);
}

}  // namespace
