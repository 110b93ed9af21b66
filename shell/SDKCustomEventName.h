#pragma once

#include <string>

// Analytics event names and advertisement placement names sent through the SDK.
struct SDKCustomEventName {
    // At the first cloud login; value: the server time as local date text.
    static inline const std::string LoginTime = "LoginTime";
    // On the first start-up; value: the record's language number.
    static inline const std::string AutoLanguage = "AutoLanguage";
    // At every start-up; value "1".
    static inline const std::string OpenGame = "OpenGame";
    // Before each app-open advertisement request; value "1".
    static inline const std::string ShowOpenAd = "ShowOpenAd";
    // The home screen's first run; value "1".
    static inline const std::string FGameStart = "F_GameStart";
    // Rating pop-up; the caller replaces "%l" by the level number.
    static inline const std::string Rate = "rate_L%l";
    // Prefixes; the caller appends the level number.
    static inline const std::string ResetLevel = "reset_level_";
    static inline const std::string Nothanks_Level = "Nothanks_Level_";
    static inline const std::string Double_Level = "Double_Level_";
    // Rewarded placement of the add-coins pop-up.
    static inline const std::string Add_coins = "Add_coins";
};
