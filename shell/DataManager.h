#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "shell/PlayerData.h"

// Process-wide holder of the player record in use and of this session's values (screen size,
// attribution, hinted levels).
class DataManager {
public:
    static DataManager& Instance();

    // "F-" followed by the record's `ver` ("F-0" for a new record).
    std::string GetVer() const;

    // The record in use; start-up replaces it once with the one read from the file or a new one.
    PlayerData playerData;
    // Screen size in pixels, stored at start-up.
    engine::Vector2 CurPhoneCanvasPos{0, 0};
    // Set once the SDK start answer arrived.
    bool isFinshCallBack = false;
    std::int64_t DaysTotalSecond = 86400;
    std::int64_t WeeksTotalSecond = 604800;
    std::int64_t MonthlyCardTotalSecond = 2592000;
    std::map<double, double> levelConfigs;
    // The hinted-level list read at start-up.
    std::vector<double> useTipLevel;
    std::string ver = "0";
    // Attribution from the SDK start answer.
    bool isOrganic = true;
    // Attribution channel: network name without blanks, in lower case.
    std::string chanel;
    // Advertising id.
    std::string adid;
};
