#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ActionOrd.h"
#include "sdk/DataResult.h"
#include "sdk/EventValue.h"
#include "sdk/GetStringListener.h"
#include "sdk/OnGetPurchasedListener.h"
#include "sdk/OnIntersListener.h"
#include "sdk/OnLoginListener.h"
#include "sdk/OnPayListener.h"
#include "sdk/OnRewardListener.h"
#include "sdk/OnqueryProductInfoListener.h"
#include "sdk/Order.h"
#include "sdk/PMData.h"
#include "sdk/PMType.h"
#include "sdk/SDKCallbackListener.h"
#include "sdk/Serialization.h"
#include "sdk/UserData.h"

namespace VerumoSDK {

// The game's door to the native SDK (Java class com.verumo.sdk.VerumoBridge). Every operation
// runs on the game thread and makes at most one static Java call. Operations that expect an
// answer take the caller's listener (it may be null) and give Java a listener of their own,
// whose answers cross to the game thread through the QovSDK queue; the caller's listener is
// called there, in a later frame.
//
// A Java call that fails (the SDK or one of its methods is missing, or Java threw) is logged
// and never reaches the caller: an operation with a listener is then answered as a failure
// through the same queue (a rewarded advertisement gets no answer: its listener has no call
// for that), a readiness or other query answers false or "".
class VerumoApp {
public:
    static constexpr const char* kBridgeClass = "com.verumo.sdk.VerumoBridge";
    // Error code with which Pay and the logins report that the SDK could not be reached.
    static constexpr std::int32_t kBridgeFailureCode = -6;

    using OnqueryProductInfoListener = VerumoSDK::OnqueryProductInfoListener;
    using ProductInfoCallback = std::function<void(const std::vector<ActionOrd>& products)>;

    VerumoApp() = delete;

    // SDK start and attribution.
    static void GetInitState(std::shared_ptr<SDKCallbackListener> listener);
    static void InitAds();

    // Analytics.
    static void CustomEvent(const std::string& name, const std::string& value);
    static void LevelEnter(const std::string& levelName, bool isfirst);
    static void LevelPass(const std::string& levelName);
    static void LevelPass(const std::string& levelName, std::int32_t data1);

    // Advertisements.
    static void ShowRewardVideoAd(const std::string& eventKey, std::shared_ptr<OnRewardListener> listener);
    static bool RewardAdIsReady(const std::string& eventKey);
    static void ShowInterstitialAd(const std::string& eventKey, std::shared_ptr<OnIntersListener> listener);
    static void ShowInterstitialSafeAd(const std::string& eventKey,
                                       std::shared_ptr<OnIntersListener> listener);
    static bool InterstitialIsReady(const std::string& eventKey);
    static bool InterstitialSafeIsReady(const std::string& eventKey);
    static void ShowOpenAd();
    static void LoadOpenAd();
    static void CreateBanner(std::int32_t width, std::int32_t height, bool isbottom, std::int32_t margin,
                             std::int32_t left);
    static void ClearBanner();
    static void showMediationDebugger();

    // Purchases.
    static void Pay(const Order& order, std::shared_ptr<OnPayListener> listener);
    static void QueryAllPurchases();
    static void queryProductInfo(const std::vector<std::string>& products, ProductInfoCallback callback);
    static void GetPurchased(const std::string& pid, std::shared_ptr<OnGetPurchasedListener> listener);
    static bool CanPay();

    // Login.
    static bool CheckLogin();
    static void Logout();
    static void Login(bool canClose, std::shared_ptr<OnLoginListener> listener);
    static void GuestLogin(std::shared_ptr<OnLoginListener> listener, const std::string& token);

    // Device and store.
    static void AppReview();
    static void Vibrator(const std::vector<std::int64_t>& longArray);
    static void ShowGDRP();
    static std::string GetAdjustIdFromLocal();
    static void CreateChannel();
    static std::string GetFCMToken();
    static bool hasNotificationPermission();
    static void RequestNotificationPermission();
    static void GetGoogleAdid(std::shared_ptr<GetStringListener> listener);
    // Country code of the device locale; "US" when it cannot be read.
    static std::string GetLocale();
    static std::string GetAndroidId();

    // A new purchase order number.
    static std::string GenerateOrderNo();

    // --- The SDK server (signed requests through Http) ---
    // Every call returns at once and reports once, later, on the game thread, through its
    // callback (which may be empty). A precondition that fails sends nothing and reports Fail
    // with ErrorCode::Empty in the next frame; a verified reply with a code the call does not
    // know reports Fail with ErrorCode::Unknown and an empty msg.
    using DateCallback = std::function<void(const DateResult&)>;
    using DataCallback = std::function<void(const DataResult&)>;
    using PMCallback = std::function<void(const PMData&)>;
    static constexpr std::int64_t kNoEndTime = INT64_MAX;

    // The server clock with its day, week and month ends; a success moves the VerumoApp clock.
    static void GetServerTime(DateCallback callback);
    // Uploads the user's entry (needs uid and nickname, and an end time not before the clock).
    static void UploadPM(std::int32_t pmtype, std::int64_t ceng, DataCallback callback = nullptr,
                         std::int64_t endtime = kNoEndTime, const std::string& ext1 = "",
                         const std::string& ext2 = "", std::int32_t pmlimit = 0);
    // The current board of a kind (needs uid).
    static void GetPM(std::int32_t pmtype, PMCallback callback = nullptr, const std::string& country = "",
                      const std::string& continent = "", bool needsum = false, std::int32_t count = 100,
                      std::int32_t start = 0, std::int32_t group = 0);
    // The board of a kind that ended at `endtime` (needs uid).
    static void GetPMHist(std::int32_t pmtype, std::int64_t endtime, PMCallback callback = nullptr,
                          const std::string& country = "", const std::string& continent = "",
                          std::int32_t count = 100, std::int32_t start = 0, std::int32_t group = 0,
                          bool needsum = false);
    // A feedback text; data1 and data2 travel in the POST body, outside the signature.
    static void Feedback(const std::string& adid, const std::string& msg, DataCallback callback);
    static void Feedback(const std::string& adid, const std::string& msg, const std::string& mail,
                         const std::string& data1, const std::string& data2, DataCallback callback);

    // Serialisable list and dictionary holders.
    template <class... T>
    using Serialization = VerumoSDK::Serialization<T...>;

    // Seconds since 1970-01-01 00:00 as the local clock counts them (Unix time shifted by how
    // much the zone's offset today differs from its offset then): the clock of SDK requests.
    static std::int64_t GetCurTime();

    // Texts sent to the SDK.
    static std::string LevelText(const std::string& levelName, std::int32_t data1);
    static std::string LevelText(const std::string& levelName, std::int32_t data1, std::int32_t data2);
    // Distinct ids in first-seen order, as one JSON object mapping each id to itself.
    static std::string ProductIdJson(const std::vector<std::string>& products);
    // Blanks removed, lower case, the SDK's network aliases replaced.
    static std::string NormaliseNetwork(const std::string& network);
    static bool IsOfferwallNetwork(const std::string& normalisedNetwork);

    // SDK server state, game thread only.
    static inline UserData userdata;
    static inline std::int64_t cursertime = 0;  // seconds on the SDK server's clock
    static inline std::int64_t day_end = 0;
    static inline std::int64_t day_end_last = 0;
    static inline std::int64_t week_end = 0;
    static inline std::int64_t week_end_last = 0;
    static inline std::int64_t month_end = 0;

private:
    static void LevelEvent(const char* operation, EventValue kind, const std::string& levelText);
};

}  // namespace VerumoSDK
