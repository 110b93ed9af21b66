/*
 * Forwards the game's calls to static methods of one Java class and brings the answers back to the
 * game thread. Bridge calls go through CallSdk, which stops exceptions, and queries reach it
 * through QuerySdk, which adds a fallback value. Where an answer is due, the caller's listener is
 * wrapped in one that copies the values into an action on the QovSDK queue, and most failures are
 * answered by calling that same wrapper directly. The caller's listener therefore waits for a
 * QovSDK host's Update, which runs one action per frame.
 */
#include "sdk/VerumoApp.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "net/protocol/Protocol.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaPlayer.h"
#include "sdk/OrderNumber.h"
#include "sdk/QovSDK.h"
#include "sdk/QovSDKInfo.h"

namespace VerumoSDK {
namespace {

// Called inside the lambdas given to CallSdk and QuerySdk, so an exception from looking up the
// class is caught there just like one from the call itself.
engine::JavaClass Bridge() {
    return engine::JavaClass(VerumoApp::kBridgeClass);
}

// Runs one SDK call. A failure is logged and reported as false (with its text in `error`);
// it never reaches the game.
bool CallSdk(const char* operation, const std::function<void()>& call, std::string* error = nullptr) {
    // This text stays when something other than a std::exception is thrown, because catch (...)
    // gives nothing to read a message from.
    std::string what = "unknown failure";
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    engine::Log::Error(std::string("VerumoApp.") + operation + ": the SDK call failed: " + what);
    if (error != nullptr) {
        *error = what;
    }
    return false;
}

// A query whose failure answers `fallback`.
template <class R>
R QuerySdk(const char* operation, R fallback, const std::function<R()>& call) {
    // Holds the fallback until call() has returned; if it throws, the assignment does not happen
    // and the fallback is what goes back. The caller cannot tell this from a real answer of the
    // same value; the error log can.
    R answer = std::move(fallback);
    CallSdk(operation, [&] { answer = call(); });
    return answer;
}

// Replaces matches from left to right in place. `from` must not be empty, since an empty text is
// found at every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Goes on behind the inserted text, so a replacement that contains `from` cannot loop for
        // ever. Inserted text is not searched again: with "tapjoy_int" to "tapjoy",
        // "tapjoy_int_int" becomes "tapjoy_int".
        at += to.size();
    }
}

// The listeners that Java receives: each carries its answer, captured by value, onto the
// game thread, where the caller's listener is called.

std::shared_ptr<OnRewardListener> WrapReward(std::shared_ptr<OnRewardListener> caller) {
    // The captured shared_ptr keeps the caller's listener alive as long as the wrapper or a queued
    // action holds it. Null is tested when the action runs, so a null listener still uses up one
    // queue entry.
    return OnRewardListener::Create([caller](double revenue) {
        QovSDK::AddCallBack([caller, revenue] {
            if (caller) {
                caller->onReward(revenue);
            }
        });
    });
}

std::shared_ptr<OnIntersListener> WrapInterstitial(std::shared_ptr<OnIntersListener> caller) {
    return OnIntersListener::Create([caller] {
        QovSDK::AddCallBack([caller] {
            if (caller) {
                caller->onClosed();
            }
        });
    });
}

std::shared_ptr<OnLoginListener> WrapLogin(std::shared_ptr<OnLoginListener> caller) {
    return OnLoginListener::Create(
        [caller](std::int32_t code, const std::string& uid) {
            // uid arrives as a reference that may end with the Java call, so the action captures
            // its own copy.
            QovSDK::AddCallBack([caller, code, uid] {
                if (caller) {
                    caller->onSuccess(code, uid);
                }
            });
        },
        [caller](std::int32_t code, const std::string& error) {
            QovSDK::AddCallBack([caller, code, error] {
                if (caller) {
                    caller->onFail(code, error);
                }
            });
        });
}

}  // namespace

void VerumoApp::GetInitState(std::shared_ptr<SDKCallbackListener> listener) {
    // Create makes the wrapper the last instance, in place of a caller's listener created earlier.
    // An answer through onIosResult therefore also takes the queued route below.
    auto wrapper =
        SDKCallbackListener::Create([listener](const std::string& adid, bool isOrganic,
                                               const std::string& network, const std::string& adgroup) {
            // Worked out on the SDK thread; the game sees it only through the queued action.
            std::string normalised = NormaliseNetwork(network);
            // Tests the normalised text, since the raw name may not match: "Tapjoy_INT" becomes
            // "tapjoy" first and then counts as an offerwall network.
            bool offerwall = IsOfferwallNetwork(normalised);
            QovSDK::AddCallBack([listener, adid, isOrganic, normalised, adgroup, offerwall] {
                // The record is filled before the listener is called, so the listener can already
                // read the new values from QovSDKInfo. It is filled even when the listener is
                // null.
                QovSDKInfo::adid = adid;
                QovSDKInfo::network = normalised;
                QovSDKInfo::isZrl = isOrganic;
                QovSDKInfo::adgroup = adgroup;
                QovSDKInfo::isJFC = offerwall;
                if (listener) {
                    listener->onResult(adid, isOrganic, normalised, adgroup);
                }
            });
        });
    // Calling the wrapper on failure fills QovSDKInfo through the same queued action, so the
    // listener does not run inside GetInitState. The offerwall flag comes out false, as "organic"
    // is not one of the listed names.
    if (!CallSdk("GetInitState", [&] { Bridge().CallStatic("GetInitState", wrapper); })) {
        // Without the SDK the install counts as organic with no attribution.
        wrapper->onResult("", true, "organic", "");
        return;
    }
    engine::Log::Info("VerumoApp_GetInitState ");
}

void VerumoApp::InitAds() {
    if (CallSdk("InitAds", [] { Bridge().CallStatic("InitAds"); })) {
        engine::Log::Info("VerumoApp_InitAds");
    }
}

void VerumoApp::CustomEvent(const std::string& name, const std::string& value) {
    CallSdk("CustomEvent", [&] { Bridge().CallStatic("Event", "CUSTOM", name, value); });
}

std::string VerumoApp::LevelText(const std::string& levelName, std::int32_t data1) {
    return levelName + "|" + std::to_string(data1);
}

// Builds on the two-part form: ("L3", 0, 1) gives "L3|0" and then "L3|0|1". The name is not
// escaped, so a "|" in it looks like a separator.
std::string VerumoApp::LevelText(const std::string& levelName, std::int32_t data1, std::int32_t data2) {
    return LevelText(levelName, data1) + "|" + std::to_string(data2);
}

// `operation` is used for the error log; Java receives "LEVEL", the level text and the name of the
// kind, in that order.
void VerumoApp::LevelEvent(const char* operation, EventValue kind, const std::string& levelText) {
    CallSdk(operation, [&] { Bridge().CallStatic("Event", "LEVEL", levelText, EventValueName(kind)); });
}

void VerumoApp::LevelEnter(const std::string& levelName, bool isfirst) {
    // The middle number is fixed at 0 and the last one carries the flag: entering "L3" for the
    // first time sends "L3|0|1", later entries "L3|0|0".
    LevelEvent("LevelEnter", EventValue::ENTER, LevelText(levelName, 0, isfirst ? 1 : 0));
}

// Sends the bare name with no "|", unlike the overload with data1, which sends for example "L3|5".
void VerumoApp::LevelPass(const std::string& levelName) {
    LevelEvent("LevelPass", EventValue::PASS, levelName);
}

void VerumoApp::LevelPass(const std::string& levelName, std::int32_t data1) {
    LevelEvent("LevelPass", EventValue::PASS, LevelText(levelName, data1));
}

void VerumoApp::ShowRewardVideoAd(const std::string& eventKey, std::shared_ptr<OnRewardListener> listener) {
    auto wrapper = WrapReward(std::move(listener));
    // The listener has no "closed without reward" call, so a failure gives no answer: no reward.
    CallSdk("ShowRewardVideoAd", [&] { Bridge().CallStatic("ShowRewardVideoAd", eventKey, wrapper); });
}

bool VerumoApp::RewardAdIsReady(const std::string& eventKey) {
    return QuerySdk<bool>("RewardAdIsReady", false,
                          [&] { return Bridge().CallStatic<bool>("RewardAdIsReady", eventKey); });
}

void VerumoApp::ShowInterstitialAd(const std::string& eventKey, std::shared_ptr<OnIntersListener> listener) {
    auto wrapper = WrapInterstitial(std::move(listener));
    // A false result means the call threw. The direct onClosed below still goes through the queue,
    // so the caller hears of it in the same way as of a real close.
    if (!CallSdk("ShowInterstitialAd",
                 [&] { Bridge().CallStatic("ShowInterstitialAd", eventKey, wrapper); })) {
        wrapper->onClosed();  // nothing was shown: the game goes on as after a closed one
    }
}

void VerumoApp::ShowInterstitialSafeAd(const std::string& eventKey,
                                       std::shared_ptr<OnIntersListener> listener) {
    auto wrapper = WrapInterstitial(std::move(listener));
    // Uses the same Java method as ShowInterstitialAd; the extra true before the listener is what
    // sets this variant apart. The log name differs, so failures of the two can be told apart.
    if (!CallSdk("ShowInterstitialSafeAd",
                 [&] { Bridge().CallStatic("ShowInterstitialAd", eventKey, true, wrapper); })) {
        wrapper->onClosed();
    }
}

bool VerumoApp::InterstitialIsReady(const std::string& eventKey) {
    return QuerySdk<bool>("InterstitialIsReady", false,
                          [&] { return Bridge().CallStatic<bool>("InterstitialIsReady", eventKey); });
}

bool VerumoApp::InterstitialSafeIsReady(const std::string& eventKey) {
    // Asks the Java method of InterstitialIsReady with an extra true, to match the call made by
    // ShowInterstitialSafeAd.
    return QuerySdk<bool>("InterstitialSafeIsReady", false,
                          [&] { return Bridge().CallStatic<bool>("InterstitialIsReady", eventKey, true); });
}

void VerumoApp::ShowOpenAd() {
    CallSdk("ShowOpenAd", [] { Bridge().CallStatic("ShowOpenAd"); });
}

void VerumoApp::LoadOpenAd() {
    CallSdk("LoadOpenAd", [] { Bridge().CallStatic("LoadOpenAd"); });
}

void VerumoApp::CreateBanner(std::int32_t width, std::int32_t height, bool isbottom, std::int32_t margin,
                             std::int32_t left) {
    CallSdk("CreateBanner",
            [&] { Bridge().CallStatic("CreateBanner", width, height, isbottom, margin, left); });
}

void VerumoApp::ClearBanner() {
    CallSdk("ClearBanner", [] { Bridge().CallStatic("ClearBanner"); });
}

void VerumoApp::showMediationDebugger() {
    CallSdk("showMediationDebugger", [] { Bridge().CallStatic("showMediationDebugger"); });
}

void VerumoApp::Pay(const Order& order, std::shared_ptr<OnPayListener> listener) {
    // Success and failure each get their own queued action with copied texts, so the order code
    // and product id outlive the Java call that brought them.
    auto wrapper = OnPayListener::Create(
        [listener](const std::string& orderCode, const std::string& productId) {
            QovSDK::AddCallBack([listener, orderCode, productId] {
                if (listener) {
                    listener->onPayed(orderCode, productId);
                }
            });
        },
        [listener](std::int32_t errorCode, const std::string& errorMsg) {
            QovSDK::AddCallBack([listener, errorCode, errorMsg] {
                if (listener) {
                    listener->onError(errorCode, errorMsg);
                }
            });
        });
    std::string error;
    // order.ToJson() runs inside the lambda, so an exception while building the text is also
    // caught and reported to the listener as an error.
    if (!CallSdk(
            "Pay", [&] { Bridge().CallStatic("Pay", order.ToJson(), wrapper); }, &error)) {
        wrapper->onError(kBridgeFailureCode, "The SDK could not be reached: " + error);
    }
}

void VerumoApp::QueryAllPurchases() {
    // Passes null as the one argument and takes no listener, so this call brings no purchases back
    // to its caller.
    CallSdk("QueryAllPurchases", [] { Bridge().CallStatic("QueryAllPurchases", nullptr); });
}

std::string VerumoApp::ProductIdJson(const std::vector<std::string>& products) {
    // Starting from object() makes an empty list come out as {} and not null. ordered_json keeps
    // insertion order, where plain nlohmann::json would sort the keys: b, a, b gives
    // {"b":"b","a":"a"}.
    nlohmann::ordered_json ids = nlohmann::ordered_json::object();
    for (const std::string& raw : products) {
        // Made valid before the duplicate test, so that two ids that differ only in broken
        // bytes cannot become two equal members of the object.
        std::string id = engine::Utf8::Sanitize(raw);
        if (!ids.contains(id)) {
            ids[id] = id;
        }
    }
    // The -1 asks for compact output on one line, and false leaves non-ASCII characters unescaped.
    // The replace handler substitutes invalid UTF-8 where the default handler would throw.
    return ids.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void VerumoApp::queryProductInfo(const std::vector<std::string>& products, ProductInfoCallback callback) {
    auto wrapper = OnqueryProductInfoListener::Create([callback](const std::vector<ActionOrd>& rows) {
        // The rows are copied into the action because the reference belongs to the call in
        // progress. An empty callback is tolerated, and its answer is dropped.
        QovSDK::AddCallBack([callback, rows] {
            if (callback) {
                callback(rows);
            }
        });
    });
    if (!CallSdk("queryProductInfo",
                 [&] { Bridge().CallStatic("queryProductInfo", ProductIdJson(products), wrapper); })) {
        wrapper->onQuery("");  // no prices known
    }
}

void VerumoApp::GetPurchased(const std::string& pid, std::shared_ptr<OnGetPurchasedListener> listener) {
    auto wrapper = OnGetPurchasedListener::Create([listener](bool isok) {
        QovSDK::AddCallBack([listener, isok] {
            if (listener) {
                listener->onResult(isok);
            }
        });
    });
    if (!CallSdk("GetPurchased", [&] { Bridge().CallStatic("GetPurchased", pid, wrapper); })) {
        wrapper->onResult(false);  // nothing could be confirmed as bought
    }
}

bool VerumoApp::CanPay() {
    return QuerySdk<bool>("CanPay", false, [] { return Bridge().CallStatic<bool>("CanPay"); });
}

// False covers both "not logged in" and a call that failed, so a caller that must know the
// difference has to look at the log.
bool VerumoApp::CheckLogin() {
    return QuerySdk<bool>("CheckLogin", false, [] { return Bridge().CallStatic<bool>("CheckLogin"); });
}

void VerumoApp::Logout() {
    CallSdk("Logout", [] { Bridge().CallStatic("Logout"); });
}

void VerumoApp::Login(bool canClose, std::shared_ptr<OnLoginListener> listener) {
    auto wrapper = WrapLogin(std::move(listener));
    std::string error;
    if (!CallSdk(
            "Login", [&] { Bridge().CallStatic("Login", canClose, wrapper); }, &error)) {
        // Goes through the wrapper's failure delegate, so the caller's onFail runs from the queue
        // with kBridgeFailureCode and the exception's text.
        wrapper->onFail(kBridgeFailureCode, "The SDK could not be reached: " + error);
    }
}

void VerumoApp::GuestLogin(std::shared_ptr<OnLoginListener> listener, const std::string& token) {
    (void)token;  // the SDK's guest login takes no token
    auto wrapper = WrapLogin(std::move(listener));
    std::string error;
    if (!CallSdk(
            "GuestLogin", [&] { Bridge().CallStatic("GuestLogin", wrapper); }, &error)) {
        wrapper->onFail(kBridgeFailureCode, "The SDK could not be reached: " + error);
    }
}

void VerumoApp::AppReview() {
    // The Java method is named GGAppReview, while a failure is logged under AppReview; search for
    // both when tracing a problem.
    CallSdk("AppReview", [] { Bridge().CallStatic("GGAppReview"); });
}

void VerumoApp::Vibrator(const std::vector<std::int64_t>& longArray) {
    CallSdk("Vibrator", [&] { Bridge().CallStatic("Vibrator", longArray); });
}

void VerumoApp::ShowGDRP() {
    CallSdk("ShowGDRP", [] { Bridge().CallStatic("ShowGDRP"); });
}

std::string VerumoApp::GetAdjustIdFromLocal() {
    return QuerySdk<std::string>("GetAdjustIdFromLocal", "",
                                 [] { return Bridge().CallStatic<std::string>("GetAdjustIdFromLocal"); });
}

void VerumoApp::CreateChannel() {
    CallSdk("CreateChannel", [] { Bridge().CallStatic("CreateChannel"); });
}

std::string VerumoApp::GetFCMToken() {
    // An empty text is also the answer to a failed call, so callers have to treat "" as having no
    // token.
    return QuerySdk<std::string>("GetFCMToken", "",
                                 [] { return Bridge().CallStatic<std::string>("GetFCMToken"); });
}

bool VerumoApp::hasNotificationPermission() {
    return QuerySdk<bool>("hasNotificationPermission", false,
                          [] { return Bridge().CallStatic<bool>("hasNotificationPermission"); });
}

// Reports no outcome to the caller; hasNotificationPermission is the way to read the state
// afterwards.
void VerumoApp::RequestNotificationPermission() {
    CallSdk("RequestNotificationPermission", [] { Bridge().CallStatic("RequestNotificationPermission"); });
}

void VerumoApp::GetGoogleAdid(std::shared_ptr<GetStringListener> listener) {
    auto wrapper = GetStringListener::Create([listener](const std::string& result) {
        QovSDK::AddCallBack([listener, result] {
            // Calls the rd slot itself, not the listener's onResult, so the slot is tested along
            // with the pointer. Both tests happen when the action runs.
            if (listener && !listener->rd.empty()) {
                listener->rd(result);
            }
        });
    });
    if (!CallSdk("GetGoogleAdid", [&] { Bridge().CallStatic("GetGoogleAdid", wrapper); })) {
        wrapper->onResult("");
    }
}

std::string VerumoApp::GetLocale() {
    // Does not go through CallSdk, so a failure is not logged here; it shows only as the "US"
    // fallback.
    try {
        // Every member by its declared type, as a JNI lookup needs it.
        auto activity = engine::JavaClass(engine::kJavaPlayerClass)
                            .GetStaticObject("currentActivity", "android.app.Activity");
        auto configuration = activity.CallObject("getResources", "android.content.res.Resources")
                                 .CallObject("getConfiguration", "android.content.res.Configuration");
        // Java's getCountry returns an empty text for a locale without a country. That is no
        // failure, so "" is passed on and not replaced by "US".
        return configuration.GetObject("locale", "java.util.Locale").Call<std::string>("getCountry");
    } catch (...) {
        return "US";  // any step that cannot be read, whatever the failure
    }
}

std::string VerumoApp::GetAndroidId() {
    return engine::Application::deviceUniqueIdentifier();
}

std::string VerumoApp::GenerateOrderNo() {
    return OrderNumber::Generate();
}

std::int64_t VerumoApp::GetCurTime() {
    // Reads the protocol's clock; cursertime, which the QovSDK timer advances, plays no part here.
    return VerumoFW::Protocol::CurTime();
}

std::string VerumoApp::NormaliseNetwork(const std::string& network) {
    std::string text;
    text.reserve(network.size());
    for (char c : network) {
        // Drops the space character alone; tabs and other blanks stay. Bytes outside A to Z are
        // copied as they are, which leaves multi-byte UTF-8 characters whole.
        if (c != ' ') {
            text += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;  // ASCII only, locale-free
        }
    }
    // The aliases are written in lower case, so they have to be replaced after the loop above.
    // They also match inside a longer name: "skyflag_skyflag_int" becomes "skyflag_skyfall", a
    // name that IsOfferwallNetwork lists.
    ReplaceAll(text, "tapjoy_int", "tapjoy");
    ReplaceAll(text, "smaad_int", "gmo");
    ReplaceAll(text, "skyflag_int", "skyfall");
    ReplaceAll(text, "sponsorpay_int", "fyber");
    return text;
}

bool VerumoApp::IsOfferwallNetwork(const std::string& normalisedNetwork) {
    for (const char* name : {"tapjoy", "gmo", "skyflag_skyfall", "skyfall", "fyber"}) {
        // Compares the whole text, case included, so "tapjoy" matches while "Tapjoy" and
        // "tapjoy_2" do not. Callers have to pass the result of NormaliseNetwork.
        if (normalisedNetwork == name) {
            return true;
        }
    }
    return false;
}

}  // namespace VerumoSDK
