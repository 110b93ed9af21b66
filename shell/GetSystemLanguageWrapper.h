#pragma once

#include <string>

#include "engine/core/Component.h"

// Device language queries. Static; no scene needs to carry the component.
class GetSystemLanguageWrapper : public engine::Component {
public:
    // The language of the device: on this desktop platform the name of the system language
    // ("English", "ChineseSimplified", "Unknown").
    static std::string GetSystemLanguage_STCN();
    // The display name of the default language; on this platform the same name as above.
    static std::string GetSystemLanguage();
};
