// Every facade operation against the Java call that the SDK receives: class, method, JNI
// signature, arguments and result.
#include <functional>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "engine/java/JavaPlayer.h"
#include "sdk/VerumoTapjoySdk.h"

namespace {

using namespace VerumoSDK;

constexpr const char* kBridge = "com.verumo.sdk.VerumoBridge";
// The Java class behind the VerumoTapjoySdk operations, which do not go through the bridge above.
constexpr const char* kOfferwall = "com.verumo.TapjoyBridge";

// One row of the table: an operation to run and the single Java call expected from it. The texts
// are string literals, so the pointers stay valid for the whole test.
struct MappingCase {
    // A label for the trace and never compared, which is why rows such as "LevelEnter again" can
    // describe a variant.
    const char* operation;
    std::function<std::string()> call;  // runs the operation; gives its result as text ("" for none)
    const char* className;
    // May differ from the facade's name: AppReview calls GGAppReview, and SetID calls setID.
    const char* method;
    // Tells overloads apart. InterstitialIsReady exists as (Ljava/lang/String;)Z and as
    // (Ljava/lang/String;Z)Z, and the method name alone would not show which one was called.
    const char* signature;
    // All arguments in one text: strings in quotes, arrays in square brackets, and a listener as
    // its interface name in angle brackets.
    const char* args;
    const char* result;  // as the SDK answered it; "void" for a void method
};

// Spells a flag the way the result column does, so that a query's return value can be compared
// with it as text.
std::string Text(bool b) {
    return b ? "true" : "false";
}

class FacadeMappingTest : public sdktest::SdkTest {};

// Goes through the table one operation at a time and compares the recorded call with its row. A
// change to a name, a signature or an argument on the facade's side shows up here, where the
// compiler cannot notice it.
TEST_F(FacadeMappingTest, EachOperationMakesExactlyOneJavaCall) {
    // The flags are a mix of true and false, so a facade that returned one fixed value for all
    // queries would fail on some of the rows.
    standin->Configure([](standin::StandinSettings& s) {
        s.rewardReady = true;
        s.interstitialReady = false;
        s.canPay = true;
        s.loggedIn = false;
        s.adjustId = "adj-1";
        s.fcmToken = "fcm-1";
        s.notificationPermission = false;
    });
    // Only the product is filled in; the Pay row shows what becomes of the fields left empty.
    Order order;
    order.productId = "p";
    const std::vector<MappingCase> cases = {
        {"GetInitState",
         [] {
             // The game passes no listener, yet Java is still given a listener object and not
             // null, as the expected argument shows. The other rows with a null listener expect
             // the same.
             VerumoApp::GetInitState(nullptr);
             return "";
         },
         kBridge, "GetInitState", "(Lcom/verumo/sdk/VerumoBridge$VerumoBridgeListener;)V",
         "<com.verumo.sdk.VerumoBridge$VerumoBridgeListener>", "void"},
        {"InitAds",
         [] {
             VerumoApp::InitAds();
             return "";
         },
         kBridge, "InitAds", "()V", "", "void"},
        {"CustomEvent",
         [] {
             // Custom and level events share the Java method Event with its three strings. The
             // first string tells them apart: "CUSTOM" here, "LEVEL" in the four rows that follow.
             VerumoApp::CustomEvent("OpenGame", "1");
             return "";
         },
         kBridge, "Event", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         R"("CUSTOM", "OpenGame", "1")", "void"},
        {"LevelEnter first",
         [] {
             // The level and the flag are packed into one string: level "7" entered for the first
             // time gives "7|0|1", and level "12" entered again gives "12|0|0". The middle part is
             // 0 in both.
             VerumoApp::LevelEnter("7", true);
             return "";
         },
         kBridge, "Event", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         R"("LEVEL", "7|0|1", "ENTER")", "void"},
        {"LevelEnter again",
         [] {
             VerumoApp::LevelEnter("12", false);
             return "";
         },
         kBridge, "Event", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         R"("LEVEL", "12|0|0", "ENTER")", "void"},
        {"LevelPass",
         [] {
             VerumoApp::LevelPass("12");
             return "";
         },
         kBridge, "Event", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         R"("LEVEL", "12", "PASS")", "void"},
        {"LevelPass data",
         [] {
             // The extra number is joined to the level, "12" and 3 giving "12|3". Without it, as
             // in the row before, the level goes out alone and with no separator.
             VerumoApp::LevelPass("12", 3);
             return "";
         },
         kBridge, "Event", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         R"("LEVEL", "12|3", "PASS")", "void"},
        {"ShowRewardVideoAd",
         [] {
             VerumoApp::ShowRewardVideoAd("Double_Level_3", nullptr);
             return "";
         },
         kBridge, "ShowRewardVideoAd",
         "(Ljava/lang/String;Lcom/verumo/sdk/VerumoBridge$OnRewardRevListener;)V",
         R"("Double_Level_3", <com.verumo.sdk.VerumoBridge$OnRewardRevListener>)", "void"},
        {"RewardAdIsReady", [] { return Text(VerumoApp::RewardAdIsReady("k")); }, kBridge, "RewardAdIsReady",
         "(Ljava/lang/String;)Z", R"("k")", "true"},
        {"ShowInterstitialAd",
         [] {
             VerumoApp::ShowInterstitialAd("k", nullptr);
             return "";
         },
         kBridge, "ShowInterstitialAd",
         "(Ljava/lang/String;Lcom/verumo/sdk/VerumoBridge$OnInterstitialListener;)V",
         R"("k", <com.verumo.sdk.VerumoBridge$OnInterstitialListener>)", "void"},
        {"ShowInterstitialSafeAd",
         [] {
             // Calls the same Java method as ShowInterstitialAd but picks the overload with a
             // flag, passing true between the key and the listener.
             VerumoApp::ShowInterstitialSafeAd("k", nullptr);
             return "";
         },
         kBridge, "ShowInterstitialAd",
         "(Ljava/lang/String;ZLcom/verumo/sdk/VerumoBridge$OnInterstitialListener;)V",
         R"("k", true, <com.verumo.sdk.VerumoBridge$OnInterstitialListener>)", "void"},
        {"InterstitialIsReady", [] { return Text(VerumoApp::InterstitialIsReady("k")); }, kBridge,
         "InterstitialIsReady", "(Ljava/lang/String;)Z", R"("k")", "false"},
        {"InterstitialSafeIsReady", [] { return Text(VerumoApp::InterstitialSafeIsReady("k")); }, kBridge,
         "InterstitialIsReady", "(Ljava/lang/String;Z)Z", R"("k", true)", "false"},
        {"ShowOpenAd",
         [] {
             VerumoApp::ShowOpenAd();
             return "";
         },
         kBridge, "ShowOpenAd", "()V", "", "void"},
        {"LoadOpenAd",
         [] {
             VerumoApp::LoadOpenAd();
             return "";
         },
         kBridge, "LoadOpenAd", "()V", "", "void"},
        {"CreateBanner",
         [] {
             // Five values of two types in a row, where a swapped pair would still compile; the
             // expected text pins their order.
             VerumoApp::CreateBanner(320, 50, false, 0, 0);
             return "";
         },
         kBridge, "CreateBanner", "(IIZII)V", "320, 50, false, 0, 0", "void"},
        {"ClearBanner",
         [] {
             VerumoApp::ClearBanner();
             return "";
         },
         kBridge, "ClearBanner", "()V", "", "void"},
        {"showMediationDebugger",
         [] {
             VerumoApp::showMediationDebugger();
             return "";
         },
         kBridge, "showMediationDebugger", "()V", "", "void"},
        {"Pay",
         [&] {
             // The order travels as one JSON string. All five keys are written even when their
             // values are empty, so just productId carries text here.
             VerumoApp::Pay(order, nullptr);
             return "";
         },
         kBridge, "Pay", "(Ljava/lang/String;Lcom/verumo/sdk/VerumoBridge$OnPayListener;)V",
         R"("{\"productId\":\"p\",\"devOrderCode\":\"\",\"serverName\":\"\",\"user\":\"\",\"devParams\":\"\"}", <com.verumo.sdk.VerumoBridge$OnPayListener>)",
         "void"},
        {"QueryAllPurchases",
         [] {
             // The Java method has a parameter of type Object although the facade takes none; null
             // is passed for it.
             VerumoApp::QueryAllPurchases();
             return "";
         },
         kBridge, "QueryAllPurchases", "(Ljava/lang/Object;)V", "null", "void"},
        {"queryProductInfo",
         [] {
             // The ids become a JSON object in which each id is both key and value. The repeated
             // "a" appears once, so three ids give two entries.
             VerumoApp::queryProductInfo({"a", "b", "a"}, nullptr);
             return "";
         },
         kBridge, "queryProductInfo",
         "(Ljava/lang/String;Lcom/verumo/sdk/VerumoBridge$OnqueryProductInfoListener;)V",
         R"("{\"a\":\"a\",\"b\":\"b\"}", <com.verumo.sdk.VerumoBridge$OnqueryProductInfoListener>)", "void"},
        {"queryProductInfo empty",
         [] {
             // An empty list does not cancel the call: Java still receives one, with an empty JSON
             // object.
             VerumoApp::queryProductInfo({}, nullptr);
             return "";
         },
         kBridge, "queryProductInfo",
         "(Ljava/lang/String;Lcom/verumo/sdk/VerumoBridge$OnqueryProductInfoListener;)V",
         R"("{}", <com.verumo.sdk.VerumoBridge$OnqueryProductInfoListener>)", "void"},
        {"GetPurchased",
         [] {
             VerumoApp::GetPurchased("ios.pid", nullptr);
             return "";
         },
         kBridge, "GetPurchased", "(Ljava/lang/String;Lcom/verumo/sdk/VerumoBridge$OnGetPurchasedListener;)V",
         R"("ios.pid", <com.verumo.sdk.VerumoBridge$OnGetPurchasedListener>)", "void"},
        {"CanPay", [] { return Text(VerumoApp::CanPay()); }, kBridge, "CanPay", "()Z", "", "true"},
        {"AppReview",
         [] {
             VerumoApp::AppReview();
             return "";
         },
         kBridge, "GGAppReview", "()V", "", "void"},
        {"Vibrator",
         [] {
             // The list becomes a Java long array, [J in the signature, and not a string or a
             // series of arguments.
             VerumoApp::Vibrator({100, 200});
             return "";
         },
         kBridge, "Vibrator", "([J)V", "[100, 200]", "void"},
        {"CheckLogin", [] { return Text(VerumoApp::CheckLogin()); }, kBridge, "CheckLogin", "()Z", "",
         "false"},
        {"ShowGDRP",
         [] {
             VerumoApp::ShowGDRP();
             return "";
         },
         kBridge, "ShowGDRP", "()V", "", "void"},
        {"Logout",
         [] {
             VerumoApp::Logout();
             return "";
         },
         kBridge, "Logout", "()V", "", "void"},
        {"Login",
         [] {
             VerumoApp::Login(true, nullptr);
             return "";
         },
         kBridge, "Login", "(ZLcom/verumo/sdk/VerumoBridge$OnLoginCallback;)V",
         "true, <com.verumo.sdk.VerumoBridge$OnLoginCallback>", "void"},
        // The token is not passed on: the call is the same whatever it is.
        {"GuestLogin",
         [] {
             VerumoApp::GuestLogin(nullptr, "any-token");
             return "";
         },
         kBridge, "GuestLogin", "(Lcom/verumo/sdk/VerumoBridge$OnLoginCallback;)V",
         "<com.verumo.sdk.VerumoBridge$OnLoginCallback>", "void"},
        {"GetAdjustIdFromLocal", [] { return VerumoApp::GetAdjustIdFromLocal(); }, kBridge,
         "GetAdjustIdFromLocal", "()Ljava/lang/String;", "", "\"adj-1\""},
        {"CreateChannel",
         [] {
             VerumoApp::CreateChannel();
             return "";
         },
         kBridge, "CreateChannel", "()V", "", "void"},
        {"GetFCMToken", [] { return VerumoApp::GetFCMToken(); }, kBridge, "GetFCMToken",
         "()Ljava/lang/String;", "", "\"fcm-1\""},
        {"hasNotificationPermission", [] { return Text(VerumoApp::hasNotificationPermission()); }, kBridge,
         "hasNotificationPermission", "()Z", "", "false"},
        {"RequestNotificationPermission",
         [] {
             VerumoApp::RequestNotificationPermission();
             return "";
         },
         kBridge, "RequestNotificationPermission", "()V", "", "void"},
        {"GetGoogleAdid",
         [] {
             VerumoApp::GetGoogleAdid(nullptr);
             return "";
         },
         kBridge, "GetGoogleAdid", "(Lcom/verumo/sdk/VerumoBridge$OnGetStringListener;)V",
         "<com.verumo.sdk.VerumoBridge$OnGetStringListener>", "void"},
        {"InitSDKTapjoy",
         [] {
             // The listener comes before the string in the facade as well as in Java.
             VerumoTapjoySdk::InitSDKTapjoy(nullptr, "s");
             return "";
         },
         kOfferwall, "initSDK", "(Lcom/verumo/TapjoyBridge$OnInitSdkListener;Ljava/lang/String;)V",
         R"(<com.verumo.TapjoyBridge$OnInitSdkListener>, "s")", "void"},
        {"ShowOfferwallTapjoy",
         [] {
             VerumoTapjoySdk::ShowOfferwallTapjoy(nullptr);
             return "";
         },
         kOfferwall, "ShowOfferwall", "(Lcom/verumo/TapjoyBridge$OnOfferwallListener;)V",
         "<com.verumo.TapjoyBridge$OnOfferwallListener>", "void"},
        {"GetOfferwallTapjoy",
         [] {
             VerumoTapjoySdk::GetOfferwallTapjoy(nullptr);
             return "";
         },
         kOfferwall, "GetOfferwall", "(Lcom/verumo/TapjoyBridge$OnGetOfferwallListener;)V",
         "<com.verumo.TapjoyBridge$OnGetOfferwallListener>", "void"},
        {"GetOfferwallBalanceTapjoy",
         [] {
             VerumoTapjoySdk::GetOfferwallBalanceTapjoy(nullptr);
             return "";
         },
         kOfferwall, "GetOfferwallBalance", "(Lcom/verumo/TapjoyBridge$OnGetOfferwallBalanceListener;)V",
         "<com.verumo.TapjoyBridge$OnGetOfferwallBalanceListener>", "void"},
        {"SetID",
         [] {
             VerumoTapjoySdk::SetID("id-1");
             return "";
         },
         kOfferwall, "setID", "(Ljava/lang/String;)V", R"("id-1")", "void"},
        {"AddkeyISname",
         [] {
             VerumoTapjoySdk::AddkeyISname("k", "n");
             return "";
         },
         kOfferwall, "AddkeyISname", "(Ljava/lang/String;Ljava/lang/String;)V", R"("k", "n")", "void"},
        {"SetUserLevel",
         [] {
             VerumoTapjoySdk::SetUserLevel("9");
             return "";
         },
         kOfferwall, "setUserLevel", "(Ljava/lang/String;)V", R"("9")", "void"},
        {"SetUserCohortVariable",
         [] {
             VerumoTapjoySdk::SetUserCohortVariable(2, "v");
             return "";
         },
         kOfferwall, "setUserCohortVariable", "(ILjava/lang/String;)V", R"(2, "v")", "void"},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // Empties the record first, so that the count below covers this operation alone.
        standin->ClearCalls();
        std::string returned = c.call();
        auto calls = standin->calls();
        // Exactly one call is required: none would mean the operation was lost, two that the SDK
        // did the work twice. The check also has to stop the test, because the lines after it read
        // the first element.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].className, c.className);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].signature, c.signature);
        EXPECT_EQ(engine::JavaArgumentsText(calls[0].args), c.args);
        EXPECT_EQ(calls[0].result.ToString(), c.result);
        // Queries hand back what the SDK answered.
        if (std::string(c.result) != "void") {
            // The recorded result shows a string in quotes, while the facade returns the bare
            // text. Taking off the first and last character turns the seven characters of "adj-1"
            // with its quotes into the five the game receives. Flags have no quotes and are
            // compared as they are.
            std::string expected = c.result;
            if (expected.front() == '"') {
                expected = expected.substr(1, expected.size() - 2);
            }
            EXPECT_EQ(returned, expected);
        }
        // Lets the answers to this call come in and then drops the callbacks still held, so that
        // nothing from one row reaches into the next.
        WaitAnswers();
        VerumoSDK::QovSDK::ClearCallBacks();
    }
}

// Tries an empty token, a plain one and one with blanks, separators and quotes. The signature has
// a single parameter, the listener, so no part of the token can reach Java, whatever it contains.
TEST_F(FacadeMappingTest, GuestLoginMakesTheSameCallWhateverTheToken) {
    for (const char* token : {"", "token-1", "a much longer token with blanks | & \"quotes\""}) {
        SCOPED_TRACE(token);
        standin->ClearCalls();
        VerumoApp::GuestLogin(nullptr, token);
        auto calls = standin->calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, "GuestLogin");
        EXPECT_EQ(calls[0].signature, "(Lcom/verumo/sdk/VerumoBridge$OnLoginCallback;)V");
        EXPECT_EQ(engine::JavaArgumentsText(calls[0].args), "<com.verumo.sdk.VerumoBridge$OnLoginCallback>");
        WaitAnswers();
    }
}

// Both operations write a line of their own once the Java call has succeeded. The first search
// text, with its trailing blank, is the one the failure test expects to find zero times.
TEST_F(FacadeMappingTest, FacadeLogLinesFollowTheirJavaCalls) {
    VerumoApp::GetInitState(nullptr);
    VerumoApp::InitAds();
    EXPECT_EQ(log.Count("VerumoApp_GetInitState "), 1);
    EXPECT_EQ(log.Count("VerumoApp_InitAds"), 1);
}

TEST_F(FacadeMappingTest, TheStandinWritesEachCallAsOneLogLine) {
    VerumoApp::CreateBanner(320, 50, false, 10, 0);
    // The line ends at the closing bracket, since a void method has no result to report.
    EXPECT_EQ(log.Count("SDK stand-in: com.verumo.sdk.VerumoBridge.CreateBanner(320, 50, false, 10, 0)"), 1);
    (void)VerumoApp::RewardAdIsReady("Coins");
    // A call with a result has it added after an arrow, and string arguments keep their quotes.
    EXPECT_EQ(log.Count("SDK stand-in: com.verumo.sdk.VerumoBridge.RewardAdIsReady(\"Coins\") -> true"), 1);
}

TEST_F(FacadeMappingTest, LocaleComesFromThePlatformObjects) {
    standin->Configure([](standin::StandinSettings& s) { s.country = "BR"; });
    EXPECT_EQ(VerumoApp::GetLocale(), "BR");
    std::vector<std::string> methods;
    // The list keeps the order of the calls, which is the order of the steps. The activity and the
    // locale are fields, and reading a field leaves no entry here, so three calls remain.
    for (const auto& c : standin->calls()) {
        methods.push_back(c.className + "." + c.method);
    }
    EXPECT_EQ(methods, (std::vector<std::string>{"android.app.Activity.getResources",
                                                 "android.content.res.Resources.getConfiguration",
                                                 "java.util.Locale.getCountry"}));
}

// A Java side that notes what each member was asked for as, the way JNI looks it up.
class AskedJava : public engine::InProcessJava {
public:
    // Notes the request before passing it on, so a lookup that then fails is still on the list.
    // This is the one kind of entry that carries a class name, because a static field has no
    // target object.
    engine::JavaValue GetStaticField(std::string_view className, std::string_view field,
                                     std::string_view descriptor) override {
        Note(std::string(className) + "." + std::string(field) + " " + std::string(descriptor));
        return InProcessJava::GetStaticField(className, field, descriptor);
    }
    // Method name and signature are joined without a blank, for example
    // "getResources()Landroid/content/res/Resources;".
    engine::JavaValue CallMethod(const std::shared_ptr<engine::JavaObject>& target, std::string_view method,
                                 std::string_view signature,
                                 std::span<const engine::JavaValue> args) override {
        Note(std::string(method) + std::string(signature));
        return InProcessJava::CallMethod(target, method, signature, args);
    }
    // Field name and descriptor are separated by a blank, for example "locale Ljava/util/Locale;".
    engine::JavaValue GetField(const std::shared_ptr<engine::JavaObject>& target, std::string_view field,
                               std::string_view descriptor) override {
        Note(std::string(field) + " " + std::string(descriptor));
        return InProcessJava::GetField(target, field, descriptor);
    }
    // Returns a copy made under the lock, so the caller can compare it at leisure while further
    // lookups are noted.
    std::vector<std::string> asked() const {
        std::lock_guard<std::mutex> guard(lock_);
        return asked_;
    }

private:
    // The single place that writes to the list, which keeps the locking in one spot for all three
    // overrides.
    void Note(std::string what) {
        std::lock_guard<std::mutex> guard(lock_);
        asked_.push_back(std::move(what));
    }
    // Mutable because asked() is const and still has to take the lock.
    mutable std::mutex lock_;
    // In the order of the requests; the test compares the sequence as well as the entries.
    std::vector<std::string> asked_;
};

// Checks the descriptors used for the lookup, not just the country that comes back. JNI finds a
// member by its name together with its exact descriptor, so asking for the locale field under any
// type other than java.util.Locale would find nothing on a device. No fixture is used, hence the
// test installs and removes its own environment.
TEST(LocaleLookupTest, EachPlatformMemberIsAskedForByItsDeclaredType) {
    auto side = std::make_shared<AskedJava>();
    standin::StandinSettings settings;
    settings.country = "JP";
    auto sdk = standin::VerumoSdkStandin::Create(settings, side);
    engine::JavaEnvironment::SetCurrent(side);
    EXPECT_EQ(VerumoApp::GetLocale(), "JP");
    // Without a fixture nobody else would take this side out again, and later tests in the process
    // would run against it. The record can still be read through the test's own pointer.
    engine::JavaEnvironment::SetCurrent(nullptr);
    // Five steps: a static field, two methods, a field and a last method. A missing, repeated or
    // reordered lookup fails here even if the country is right.
    EXPECT_EQ(side->asked(),
              (std::vector<std::string>{
                  std::string(engine::kJavaPlayerClass) + ".currentActivity Landroid/app/Activity;",
                  "getResources()Landroid/content/res/Resources;",
                  "getConfiguration()Landroid/content/res/Configuration;", "locale Ljava/util/Locale;",
                  "getCountry()Ljava/lang/String;"}));
}

}  // namespace
