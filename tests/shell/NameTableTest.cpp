#include <gtest/gtest.h>

#include <string>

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

// These texts travel to the analytics back end, the advertisement placements and the resource
// folders, so every byte counts.
TEST(NameTableTest, EveryEntryTheGameUsesHasItsExactText) {
    const std::pair<const std::string&, const char*> cases[] = {
        {DataPath::UIPath, "Prefabs/UI/"},
        {DataPath::PipeAtlas, "Atlas/Pipe"},
        {DataPath::AtlasAniCoin, "Atlas/AniCoin"},
        {EventName::OnPlayerDataChange, "OnPlayerDataChange"},
        {EventName::OnLanguageChange, "OnLanguageChange"},
        {EventName::IsOrganic, "IsOrganic"},
        {EventName::StopTipAni, "StopTipAni"},
        {EventName::OnModeChange, "OnModeChange"},
        {SDKCustomEventName::LoginTime, "LoginTime"},
        {SDKCustomEventName::AutoLanguage, "AutoLanguage"},
        {SDKCustomEventName::OpenGame, "OpenGame"},
        {SDKCustomEventName::ShowOpenAd, "ShowOpenAd"},
        {SDKCustomEventName::FGameStart, "F_GameStart"},
        {SDKCustomEventName::Rate, "rate_L%l"},
        {SDKCustomEventName::ResetLevel, "reset_level_"},
        {SDKCustomEventName::Nothanks_Level, "Nothanks_Level_"},
        {SDKCustomEventName::Double_Level, "Double_Level_"},
        {SDKCustomEventName::Add_coins, "Add_coins"},
        {UIName::UIMain, "UIMain"},
        {UIName::UIHome, "UIHome"},
        {UIName::UISetting, "UISetting"},
        {UIName::UITips, "UITips"},
        {UIName::UINoNetwork, "UINoNetwork"},
        {UIName::UIRate, "UIRate"},
        {UIName::UILevelPass, "UILevelPass"},
        {UIName::UIVip, "UIVip"},
        {UIName::UISelectMode, "UISelectMode"},
        {UIName::UIFeedback, "UIFeedback"},
        {UIName::UIAddCoins, "UIAddCoins"},
        {UIName::UIGameTips, "UIGameTips"},
    };
    for (const auto& [entry, text] : cases) {
        EXPECT_EQ(entry, text);
    }
}

// No other test of this binary touches the file paths, so the first use happens here.
TEST(NameTableTest, FilePathsAreComposedOnceFromThePersistentFolder) {
    const std::string before = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath("/tmp/shell-name-table-test");
    const std::string player = DataPath::PlayerDataFilePath();
    // The second path comes from the same folder as the first, even after the folder moved.
    engine::Application::SetPersistentDataPath("/tmp/shell-name-table-test-moved");
    const std::string tips = DataPath::TipsLevelFilePath();
    engine::Application::SetPersistentDataPath(before);
    EXPECT_EQ(player, "/tmp/shell-name-table-test/PlayerData.txt");
    EXPECT_EQ(tips, "/tmp/shell-name-table-test/TipsLevel.txt");
    // A later change of the folder does not move them.
    EXPECT_EQ(DataPath::PlayerDataFilePath(), player);
    EXPECT_EQ(DataPath::TipsLevelFilePath(), tips);
}

}  // namespace
