#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"

namespace VerumoSDK {

// The SDK's settings asset "VerumoSettings" (Settings/VerumoSettings.json among the resources,
// keys are the field names): identifiers and switches of the native SDK and the services it
// works with, and the three values read at run time by the SDK server client: the signing salt
// (andAdjustToken), the server's base address (正式服地址) and the time-out.
//
// The static properties read and write the fields of Instance(). A setter that stores a new
// value calls every registered change callback, except the six marked below. Lists are held by
// reference and compared by identity: setting the same list object changes nothing, setting an
// equal copy counts as a change. Game thread only.
class VerumoSettings {
public:
    using TextList = std::shared_ptr<std::vector<std::string>>;
    // Callbacks are told apart by object identity, like the lists.
    using OnChangeCallback = std::shared_ptr<const std::function<void()>>;

    static constexpr const char* kAssetName = "VerumoSettings";
    static constexpr const char* kAssetFolder = "FacebookSDK/SDK/Resources";
    static constexpr const char* kAssetExtension = ".asset";

    // App-link URL schemes of one app entry.
    struct UrlSchemes {
        explicit UrlSchemes(TextList schemes = nullptr)
            : list(schemes ? std::move(schemes) : std::make_shared<std::vector<std::string>>()) {}
        const TextList& Schemes() const { return list; }
        void SetSchemes(TextList schemes) { list = std::move(schemes); }

        TextList list;
    };
    using SchemesList = std::shared_ptr<std::vector<UrlSchemes>>;

    VerumoSettings();

    // App entries and the login network.
    std::int32_t selectedAndroidAppIndex = 0;
    std::int32_t selectedIOSAppIndex = 0;
    std::optional<std::string> ggclientId;
    std::optional<std::string> andfacebookappId;
    std::optional<std::string> iosfacebookappId;
    TextList clientTokens;
    TextList appIds;
    TextList appLabels;
    bool cookie = true;
    bool logging = true;
    bool status = true;
    bool xfbml = false;
    bool frictionlessRequests = true;
    std::string androidKeystorePath;
    std::string iosURLSuffix;
    SchemesList appLinkSchemes;
    std::string uploadAccessToken;
    bool autoLogAppEventsEnabled = true;
    bool advertiserIDCollectionEnabled = true;

    // Attribution, messaging and advertising on Android.
    std::string andAdjustRetToken;
    std::string andAdjustToken;  // also the SDK server client's signing salt
    std::string andEventAdvToken;
    std::string andEventActiveToken;
    std::string andAppkey;
    std::string andRewordVideo;
    std::string andIntersVideo;
    std::string andBanner;
    std::string andAppsflyerkey;
    bool andFCM = false;
    bool andAutoInitSdk = true;
    std::string andfacebook_placement_ids;
    std::string andapplovin_sdk_key;
    std::string andadcolony_appId;
    std::string andadcolony_allZoneIds;
    std::string andmintegral_appId;
    std::string andmintegral_appKey;
    std::string andpangle_app_id;
    std::string andtapjoy_sdkKey;
    std::string andvungle_appId;
    std::string andinmobi_accountid;
    std::string andengineads_gameId;
    std::string andironsource_applicationKey;
    std::string andchartboost_appId;
    std::string andchartboost_appSignature;
    std::string andfyber_appID;
    std::string andapplovin_rew;
    std::string andapplovin_int;
    std::string andapplovin_ban;
    std::string andAdmobAppId;
    bool andDefaultMAX = false;

    // Attribution, advertising and store switches on iOS.
    std::string iosAdjustRetToken;
    std::string iosAdjustToken;
    std::string iosEventAdvToken;
    std::string iosEventActiveToken;
    std::string iosAppkey;
    std::string iosRewordVideo;
    std::string iosIntersVideo;
    std::string iosBanner;
    std::string iosTapjoykey;
    bool iosInAppPurchase = false;
    bool iosSignInWithApple = false;
    std::string iosAdmobAppId;

    // App-open advertising and further iOS keys.
    std::string andAdmobOpenAdId;
    bool andAdmobIsAutoOpenAd = true;
    std::string iosapplovin_rew;
    std::string iosapplovin_int;
    std::string iosapplovin_ban;
    std::string iosapplovin_sdk_key;
    std::string iosappsflyer_key;
    std::string iosappsflyer_appid;
    std::string iosAdmobOpenAdId;
    bool iosAdmobIsAutoOpenAd = true;

    // The SDK server. Base addresses end in "/"; the development address is not read.
    std::string 开发服地址 = "http://sdkserver-dev.verumo.example/";
    std::string 正式服地址 = "http://sdkserver.verumo.example/";
    std::int32_t 网络模块默认超时秒数 = 15;

    // --- The settings object ---
    // The loaded asset, or nothing while there is none (each call looks again).
    static VerumoSettings* NullableInstance();
    // The loaded asset, or, from the first time there is none, a settings object with the
    // defaults that is used for the rest of the process.
    static VerumoSettings& Instance();
    // Forgets the settings object so the next read looks for the asset again (tests).
    static void ResetInstance();

    // Reads the asset's JSON object; missing keys keep their defaults. A key of the wrong type
    // makes the whole asset unusable (it is not a settings asset of this kind).
    static engine::Result<VerumoSettings> FromJson(const nlohmann::json& json);
    // Every field under its name, in declared order.
    nlohmann::ordered_json ToJson() const;

    // --- Change callbacks ---
    static void RegisterChangeEventCallback(OnChangeCallback callback);
    // Removes the first registration of the same callback object, if any.
    static void UnregisterChangeEventCallback(const OnChangeCallback& callback);
    static void SettingsChanged();
    static std::size_t ChangeCallbackCount();
    static void ClearChangeCallbacks();

    // --- Static properties over Instance() ---
    static std::int32_t SelectedAndroidAppIndex() { return Instance().selectedAndroidAppIndex; }
    static void SetSelectedAndroidAppIndex(std::int32_t v) { Set(&VerumoSettings::selectedAndroidAppIndex, v); }
    static std::int32_t SelectedIOSAppIndex() { return Instance().selectedIOSAppIndex; }
    static void SetSelectedIOSAppIndex(std::int32_t v) { Set(&VerumoSettings::selectedIOSAppIndex, v); }
    static TextList AppIds() { return Instance().appIds; }
    static void SetAppIds(TextList v) { Set(&VerumoSettings::appIds, std::move(v)); }
    static TextList AppLabels() { return Instance().appLabels; }
    static void SetAppLabels(TextList v) { Set(&VerumoSettings::appLabels, std::move(v)); }
    static TextList ClientTokens() { return Instance().clientTokens; }
    static void SetClientTokens(TextList v) { Set(&VerumoSettings::clientTokens, std::move(v)); }
    static std::optional<std::string> GoogleClientId() { return Instance().ggclientId; }
    static void SetGoogleClientId(std::optional<std::string> v) { Set(&VerumoSettings::ggclientId, std::move(v)); }
    // The Android entry of appIds and clientTokens, trimmed; "" for an index outside the list.
    static std::string AppId();
    static std::string ClientToken();
    // AppId is neither empty nor "0".
    static bool IsValidAppId();
    static bool Cookie() { return Instance().cookie; }
    static void SetCookie(bool v) { Set(&VerumoSettings::cookie, v); }
    static bool Logging() { return Instance().logging; }
    static void SetLogging(bool v) { Set(&VerumoSettings::logging, v); }
    static bool Status() { return Instance().status; }
    static void SetStatus(bool v) { Set(&VerumoSettings::status, v); }
    static bool Xfbml() { return Instance().xfbml; }
    static void SetXfbml(bool v) { Set(&VerumoSettings::xfbml, v); }
    static std::string AndroidKeystorePath() { return Instance().androidKeystorePath; }
    static void SetAndroidKeystorePath(std::string v) { Set(&VerumoSettings::androidKeystorePath, std::move(v)); }
    static std::string IosURLSuffix() { return Instance().iosURLSuffix; }
    static void SetIosURLSuffix(std::string v) { Set(&VerumoSettings::iosURLSuffix, std::move(v)); }
    static std::string ChannelUrl() { return "/channel.html"; }
    static bool FrictionlessRequests() { return Instance().frictionlessRequests; }
    static void SetFrictionlessRequests(bool v) { Set(&VerumoSettings::frictionlessRequests, v); }
    static SchemesList AppLinkSchemes() { return Instance().appLinkSchemes; }
    static void SetAppLinkSchemes(SchemesList v) { Set(&VerumoSettings::appLinkSchemes, std::move(v)); }
    static std::string UploadAccessToken() { return Instance().uploadAccessToken; }
    static void SetUploadAccessToken(std::string v) { Set(&VerumoSettings::uploadAccessToken, std::move(v)); }
    static bool AutoLogAppEventsEnabled() { return Instance().autoLogAppEventsEnabled; }
    static void SetAutoLogAppEventsEnabled(bool v) { Set(&VerumoSettings::autoLogAppEventsEnabled, v); }
    static bool AdvertiserIDCollectionEnabled() { return Instance().advertiserIDCollectionEnabled; }
    static void SetAdvertiserIDCollectionEnabled(bool v) {
        Set(&VerumoSettings::advertiserIDCollectionEnabled, v);
    }
    static std::string IOSRewordVideo() { return Instance().iosRewordVideo; }
    static void SetIOSRewordVideo(std::string v) { Set(&VerumoSettings::iosRewordVideo, std::move(v)); }
    static std::string IOSIntersVideo() { return Instance().iosIntersVideo; }
    static void SetIOSIntersVideo(std::string v) { Set(&VerumoSettings::iosIntersVideo, std::move(v)); }
    static std::string IOSBanner() { return Instance().iosBanner; }
    static void SetIOSBanner(std::string v) { Set(&VerumoSettings::iosBanner, std::move(v)); }
    // The six Android unit and token setters below store without calling the change callbacks.
    static std::string AndRewordVideo() { return Instance().andRewordVideo; }
    static void SetAndRewordVideo(std::string v) { Set(&VerumoSettings::andRewordVideo, std::move(v), false); }
    static std::string AndIntersVideo() { return Instance().andIntersVideo; }
    static void SetAndIntersVideo(std::string v) { Set(&VerumoSettings::andIntersVideo, std::move(v), false); }
    static std::string AndBanner() { return Instance().andBanner; }
    static void SetAndBanner(std::string v) { Set(&VerumoSettings::andBanner, std::move(v), false); }
    static std::string AndAdmobOpenAdId() { return Instance().andAdmobOpenAdId; }
    static void SetAndAdmobOpenAdId(std::string v) { Set(&VerumoSettings::andAdmobOpenAdId, std::move(v)); }
    static bool AndAdmobIsAutoOpenAd() { return Instance().andAdmobIsAutoOpenAd; }
    static void SetAndAdmobIsAutoOpenAd(bool v) { Set(&VerumoSettings::andAdmobIsAutoOpenAd, v); }
    static bool AndFCM() { return Instance().andFCM; }
    static void SetAndFCM(bool v) { Set(&VerumoSettings::andFCM, v); }
    static bool AndAutoInitSdk() { return Instance().andAutoInitSdk; }
    static void SetAndAutoInitSdk(bool v) { Set(&VerumoSettings::andAutoInitSdk, v); }
    static bool AndDefaultMAX() { return Instance().andDefaultMAX; }
    static void SetAndDefaultMAX(bool v) { Set(&VerumoSettings::andDefaultMAX, v); }
    static std::string IOSAdmobOpenAdId() { return Instance().iosAdmobOpenAdId; }
    static void SetIOSAdmobOpenAdId(std::string v) { Set(&VerumoSettings::iosAdmobOpenAdId, std::move(v)); }
    static bool IOSAdmobIsAutoOpenAd() { return Instance().iosAdmobIsAutoOpenAd; }
    static void SetIOSAdmobIsAutoOpenAd(bool v) { Set(&VerumoSettings::iosAdmobIsAutoOpenAd, v); }
    static bool IOSInAppPurchase() { return Instance().iosInAppPurchase; }
    static void SetIOSInAppPurchase(bool v) { Set(&VerumoSettings::iosInAppPurchase, v); }
    static bool IOSSignInWithApple() { return Instance().iosSignInWithApple; }
    static void SetIOSSignInWithApple(bool v) { Set(&VerumoSettings::iosSignInWithApple, v); }
    static std::string AndTapjoykey() { return Instance().andtapjoy_sdkKey; }
    static void SetAndTapjoykey(std::string v) { Set(&VerumoSettings::andtapjoy_sdkKey, std::move(v)); }
    static std::string AndAppkey() { return Instance().andAppkey; }
    static void SetAndAppkey(std::string v) { Set(&VerumoSettings::andAppkey, std::move(v), false); }
    static std::string AndEventActiveToken() { return Instance().andEventActiveToken; }
    static void SetAndEventActiveToken(std::string v) {
        Set(&VerumoSettings::andEventActiveToken, std::move(v), false);
    }
    static std::string AndEventAdvToken() { return Instance().andEventAdvToken; }
    static void SetAndEventAdvToken(std::string v) { Set(&VerumoSettings::andEventAdvToken, std::move(v), false); }
    static std::string AndAdjustToken() { return Instance().andAdjustToken; }
    static void SetAndAdjustToken(std::string v) { Set(&VerumoSettings::andAdjustToken, std::move(v)); }
    static std::string IOSTapjoykey() { return Instance().iosTapjoykey; }
    static void SetIOSTapjoykey(std::string v) { Set(&VerumoSettings::iosTapjoykey, std::move(v)); }
    static std::string IOSAppkey() { return Instance().iosAppkey; }
    static void SetIOSAppkey(std::string v) { Set(&VerumoSettings::iosAppkey, std::move(v)); }
    static std::string IOSEventActiveToken() { return Instance().iosEventActiveToken; }
    static void SetIOSEventActiveToken(std::string v) { Set(&VerumoSettings::iosEventActiveToken, std::move(v)); }
    static std::string IOSEventAdvToken() { return Instance().iosEventAdvToken; }
    static void SetIOSEventAdvToken(std::string v) { Set(&VerumoSettings::iosEventAdvToken, std::move(v)); }
    static std::string IOSAdjustToken() { return Instance().iosAdjustToken; }
    static void SetIOSAdjustToken(std::string v) { Set(&VerumoSettings::iosAdjustToken, std::move(v)); }

    // One serialised field: its name and where it lives.
    using FieldRef = std::variant<std::int32_t VerumoSettings::*, bool VerumoSettings::*,
                                  std::string VerumoSettings::*, std::optional<std::string> VerumoSettings::*,
                                  TextList VerumoSettings::*, SchemesList VerumoSettings::*>;
    struct Field {
        const char* name;
        FieldRef ref;
    };
    // The 75 fields in declared order.
    static const std::vector<Field>& Fields();

private:
    // Stores a differing value in Instance() and, when `notify`, calls SettingsChanged.
    template <class T>
    static void Set(T VerumoSettings::*field, T value, bool notify = true) {
        VerumoSettings& settings = Instance();
        if (settings.*field == value) {
            return;
        }
        settings.*field = std::move(value);
        if (notify) {
            SettingsChanged();
        }
    }
};

}  // namespace VerumoSDK
