#pragma once

#include <string>

// Screen names. A screen's template lies at DataPath::UIPath + its name, and the screen table
// registers it under the same name.
struct UIName {
    static inline const std::string UIMain = "UIMain";
    static inline const std::string UIHome = "UIHome";
    static inline const std::string UISetting = "UISetting";
    static inline const std::string UITips = "UITips";
    static inline const std::string UINoNetwork = "UINoNetwork";
    static inline const std::string UIRate = "UIRate";
    static inline const std::string UILevelPass = "UILevelPass";
    static inline const std::string UIVip = "UIVip";
    // Only looked up by the focus check; no screen of this game has this name.
    static inline const std::string UISelectMode = "UISelectMode";
    static inline const std::string UIFeedback = "UIFeedback";
    // The add-coins pop-up; its class is UICoinsAdd.
    static inline const std::string UIAddCoins = "UIAddCoins";
    static inline const std::string UIGameTips = "UIGameTips";
};
