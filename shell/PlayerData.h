#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Archive.h"
#include "tables/Language.h"

// The one saved player record. Plain values only; it is written whole to the player file after
// every change (DataManager holds the record in use). Field order is the file's field order.
struct PlayerData {
    std::int32_t UserId = 0;
    // Advertising id from the SDK start answer.
    std::string adid;
    bool isOrganic = true;
    // Game-server login name and password (set to adid while empty).
    std::string UserName;
    std::string Password;
    std::string NickName;
    // Server time of the first cloud login.
    std::int64_t setUpTime = 0;
    bool isFirstLogin = true;
    // Cleared by the first SDK start answer; afterwards each launch shows the app-open ad.
    bool isFirstLoading = true;
    double brainPower = 0;
    double cash = 0;
    // A value of Language; a new record starts in English.
    std::int32_t curLanguage = static_cast<std::int32_t>(Language::EN);
    std::int64_t day_end = 0;
    std::int64_t day_end_last = 0;
    std::int64_t week_end = 0;
    std::int64_t week_end_last = 0;
    // Volumes; 0 is off.
    float musicVolum = 1.0f;
    float soundVolum = 1.0f;
    // Level numbers: doubles holding whole numbers.
    double UnlockHightestLevel = 1;
    double EnterHightestLevel = 0;
    double PassHighestLevel = 0;
    bool isVip = false;
    bool isAppReviewed = false;
    bool isVibrate = true;
    std::string ver = "0";
    std::string version = "1.0.1";
    bool IsFirstOpenSelectMode = true;
    // Advertisement counters of the level-pass pop-up.
    double ShowAdsTotalTimes = 0;
    double SuccessiveNoAdsStages = 0;
    double SuccessiveIntAdsTimes = 0;
    bool NoAdsTipsOpend = false;
    std::int32_t CoinsNum = 0;

    bool operator==(const PlayerData&) const = default;

    // The file form: every field under its own name.
    static constexpr std::string_view kTypeName = "PlayerData";
    void Serialize(engine::Archive& ar) {
        ar.Field("UserId", UserId);
        ar.Field("adid", adid);
        ar.Field("isOrganic", isOrganic);
        ar.Field("UserName", UserName);
        ar.Field("Password", Password);
        ar.Field("NickName", NickName);
        ar.Field("setUpTime", setUpTime);
        ar.Field("isFirstLogin", isFirstLogin);
        ar.Field("isFirstLoading", isFirstLoading);
        ar.Field("brainPower", brainPower);
        ar.Field("cash", cash);
        ar.Field("curLanguage", curLanguage);
        ar.Field("day_end", day_end);
        ar.Field("day_end_last", day_end_last);
        ar.Field("week_end", week_end);
        ar.Field("week_end_last", week_end_last);
        ar.Field("musicVolum", musicVolum);
        ar.Field("soundVolum", soundVolum);
        ar.Field("UnlockHightestLevel", UnlockHightestLevel);
        ar.Field("EnterHightestLevel", EnterHightestLevel);
        ar.Field("PassHighestLevel", PassHighestLevel);
        ar.Field("isVip", isVip);
        ar.Field("isAppReviewed", isAppReviewed);
        ar.Field("isVibrate", isVibrate);
        ar.Field("ver", ver);
        ar.Field("version", version);
        ar.Field("IsFirstOpenSelectMode", IsFirstOpenSelectMode);
        ar.Field("ShowAdsTotalTimes", ShowAdsTotalTimes);
        ar.Field("SuccessiveNoAdsStages", SuccessiveNoAdsStages);
        ar.Field("SuccessiveIntAdsTimes", SuccessiveIntAdsTimes);
        ar.Field("NoAdsTipsOpend", NoAdsTipsOpend);
        ar.Field("CoinsNum", CoinsNum);
    }
};
