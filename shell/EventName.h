#pragma once

#include <string>

// Names of the events raised through EventManager. The value of each entry equals its name.
struct EventName {
    // Coins or the VIP state changed: refresh and save.
    static inline const std::string OnPlayerDataChange = "OnPlayerDataChange";
    // The text language may have changed (raised at start-up).
    static inline const std::string OnLanguageChange = "OnLanguageChange";
    // The SDK start answer has set the attribution fields.
    static inline const std::string IsOrganic = "IsOrganic";
    // A level has been passed: stop hint animations.
    static inline const std::string StopTipAni = "StopTipAni";
    // Raised by a scroll view of the widget kit.
    static inline const std::string OnModeChange = "OnModeChange";
};
