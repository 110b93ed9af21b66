#pragma once

#include <cstdint>

// The text languages. The player record keeps the current one as a plain 32-bit number
// (PlayerData::curLanguage), so these values are part of the saved file.
enum class Language : std::int32_t {
    CN = 0,  // Chinese, simplified script
    EN = 1,
    TW = 2,  // Chinese, traditional script
    VN = 3,
    RU = 4,
    ES = 5,
    KR = 6,
    ID = 7,
    DE = 8,
    TH = 9,
    JP = 10,
    PT = 11,
    FR = 12,
};
