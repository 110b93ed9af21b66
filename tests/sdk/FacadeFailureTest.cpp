// When the SDK cannot be reached: the call fails on the Java side, the facade logs it and the
// game goes on, with failure answers for operations that wait for one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "engine/java/JavaPlayer.h"
#include "sdk/VerumoTapjoySdk.h"

namespace {

using namespace VerumoSDK;

// Three points at which a call can break down: no environment at all, an environment that lacks
// the SDK's class, and a class whose methods fail when called. The traces print the value as a
// number, so 0, 1 and 2 in a failure message follow the order written here.
enum class Absence { NoJavaSide, NoBridgeClass, JavaThrows };

class FacadeFailureTest : public sdktest::SdkTest {
protected:
    // Replaces the current Java environment and leaves the replacement in place on return, so the
    // effect lasts until somebody sets another one. A test that needs the regular side again has
    // to put it back itself.
    void MakeAbsent(Absence how) {
        switch (how) {
            case Absence::NoJavaSide:
                engine::JavaEnvironment::SetCurrent(nullptr);
                break;
            case Absence::NoBridgeClass:
                // A new Java side on which no class has been defined: there is an environment to
                // ask, but the lookup of the bridge class has nothing to find.
                engine::JavaEnvironment::SetCurrent(std::make_shared<engine::InProcessJava>());
                break;
            case Absence::JavaThrows:
                engine::JavaEnvironment::SetCurrent(java);
                standin->Configure([](standin::StandinSettings& s) {
                    // These are Java method names, not facade names, so one entry can serve
                    // several operations: "Event" covers CustomEvent, LevelPass and LevelEnter,
                    // and "InterstitialIsReady" covers the Safe query as well. A new case whose
                    // Java method is not listed here would get a normal answer in the JavaThrows
                    // pass.
                    s.failingMethods = {"GetInitState",
                                        "ShowInterstitialAd",
                                        "Pay",
                                        "Login",
                                        "GuestLogin",
                                        "GetPurchased",
                                        "queryProductInfo",
                                        "GetGoogleAdid",
                                        "ShowRewardVideoAd",
                                        "ShowOfferwall",
                                        "RewardAdIsReady",
                                        "InterstitialIsReady",
                                        "CanPay",
                                        "CheckLogin",
                                        "GetAdjustIdFromLocal",
                                        "GetFCMToken",
                                        "hasNotificationPermission",
                                        "Event",
                                        "CreateBanner"};
                });
                break;
        }
    }
};

// Runs eleven operations under three absences, 33 runs in all. Each run checks the same sequence:
// the call returns without throwing, the listener has heard nothing yet, an error is in the log,
// and the failure answer arrives in the frames that follow.
TEST_F(FacadeFailureTest, OperationsThatWaitForAnAnswerAreAnsweredAsFailed) {
    struct Case {
        // Used for the log check as well as the trace, so it must be spelled exactly as the facade
        // writes the operation in its error line.
        const char* operation;
        // Gets the list that the listener writes to. The listener keeps a reference to it, so its
        // answer has to come while that list is still alive.
        std::function<void(std::vector<std::string>&)> call;
        // Compared as a whole: an empty list demands silence, and a second answer fails as surely
        // as a wrong one.
        std::vector<std::string> answer;  // what the caller's listener receives, in the next frame
    };
    const std::vector<Case> cases = {
        {"GetInitState",
         [](auto& got) {
             // The listener turns its four arguments into one text. An empty adid, organic set to
             // true, the network "organic" and an empty group give "init [] organic organic []":
             // the first "organic" comes from the flag, the second is the network name.
             VerumoApp::GetInitState(
                 SDKCallbackListener::Create([&got](const std::string& adid, bool organic,
                                                    const std::string& network, const std::string& group) {
                     got.push_back("init [" + adid + "] " + (organic ? "organic " : "paid ") + network +
                                   " [" + group + "]");
                 }));
         },
         {"init [] organic organic []"}},
        {"ShowInterstitialAd",
         [](auto& got) {
             VerumoApp::ShowInterstitialAd("k",
                                           OnIntersListener::Create([&got] { got.push_back("closed"); }));
         },
         {"closed"}},
        {"ShowInterstitialSafeAd",
         [](auto& got) {
             VerumoApp::ShowInterstitialSafeAd("k",
                                               OnIntersListener::Create([&got] { got.push_back("closed"); }));
         },
         {"closed"}},
        {"Pay",
         [](auto& got) {
             // Both callbacks write to the list, so the expected "error -6" also shows that the
             // paid callback stayed silent.
             VerumoApp::Pay(Order{}, OnPayListener::Create([&got](auto&, auto&) { got.push_back("paid"); },
                                                           [&got](int code, const std::string&) {
                                                               got.push_back("error " + std::to_string(code));
                                                           }));
         },
         {"error -6"}},
        {"Login",
         [](auto& got) {
             VerumoApp::Login(false,
                              OnLoginListener::Create([&got](int, auto&) { got.push_back("ok"); },
                                                      [&got](int code, const std::string&) {
                                                          got.push_back("fail " + std::to_string(code));
                                                      }));
         },
         {"fail -6"}},
        {"GuestLogin",
         [](auto& got) {
             // Takes the listener first and the token second, the reverse of what Login's flag and
             // listener might suggest. The failure code is the same -6 that Login and Pay report.
             VerumoApp::GuestLogin(OnLoginListener::Create([&got](int, auto&) { got.push_back("ok"); },
                                                           [&got](int code, const std::string&) {
                                                               got.push_back("fail " + std::to_string(code));
                                                           }),
                                   "");
         },
         {"fail -6"}},
        {"GetPurchased",
         [](auto& got) {
             // The listener has just a yes or no to receive, so a failed query looks the same to
             // the game as a product that is not owned.
             VerumoApp::GetPurchased("p", OnGetPurchasedListener::Create([&got](bool ok) {
                                         got.push_back(ok ? "owned" : "not owned");
                                     }));
         },
         {"not owned"}},
        {"queryProductInfo",
         [](auto& got) {
             // The answer goes to a plain function here instead of a listener object. Failure is
             // reported as an empty list of rows, so the function does run and is not left
             // waiting.
             VerumoApp::queryProductInfo({"p"}, [&got](const std::vector<ActionOrd>& rows) {
                 got.push_back("rows " + std::to_string(rows.size()));
             });
         },
         {"rows 0"}},
        {"GetGoogleAdid",
         [](auto& got) {
             VerumoApp::GetGoogleAdid(GetStringListener::Create(
                 [&got](const std::string& id) { got.push_back("adid [" + id + "]"); }));
         },
         {"adid []"}},
        // The reward listener has no call for "no reward": nothing comes.
        {"ShowRewardVideoAd",
         [](auto& got) {
             VerumoApp::ShowRewardVideoAd(
                 "k", OnRewardListener::Create([&got](double) { got.push_back("reward"); }));
         },
         {}},
        {"ShowOfferwallTapjoy",
         [](auto& got) {
             VerumoTapjoySdk::ShowOfferwallTapjoy(
                 std::make_shared<OnOfferwallListenerTapjoy>([&got] { got.push_back("closed"); }));
         },
         {"closed"}},
    };
    AddHost();
    for (Absence how : {Absence::NoJavaSide, Absence::NoBridgeClass, Absence::JavaThrows}) {
        MakeAbsent(how);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.operation) + " / absence " + std::to_string(static_cast<int>(how)));
            std::vector<std::string> got;
            // Marks the end of the log before the call. The same operation fails in all three
            // passes, and without the mark an error line from an earlier pass would satisfy the
            // check below.
            size_t logged = log.entries().size();
            // An exception here ends the whole test, not just this case, since the checks that
            // follow assume the call came back.
            ASSERT_NO_THROW(c.call(got));
            EXPECT_TRUE(got.empty());  // never inside the call
            // Searches for the operation without a class name in front, for example "Pay: the",
            // because the cases come from two facades, VerumoApp and VerumoTapjoySdk.
            EXPECT_TRUE(
                log.ContainsSince(logged, std::string(c.operation) + ": the", engine::LogType::Error));
            // The answer is due in the next frame; the second frame gives a repeated one the
            // chance to show up in the list before the comparison.
            Frames(2);
            EXPECT_EQ(got, c.answer);
        }
    }
    // Counts over the whole log, with no mark, so it covers the GetInitState runs of all three
    // passes.
    EXPECT_EQ(log.Count("VerumoApp_GetInitState "), 0);  // the line follows a successful call only
}

// Covers the calls that cannot wait for a listener: queries must return something at once, and
// calls without a result have only the log to show that they failed.
TEST_F(FacadeFailureTest, QueriesAnswerFalseOrEmptyAndPlainCallsJustLog) {
    for (Absence how : {Absence::NoJavaSide, Absence::NoBridgeClass, Absence::JavaThrows}) {
        SCOPED_TRACE(static_cast<int>(how));
        standin->Configure([](standin::StandinSettings& s) {
            s.rewardReady = s.interstitialReady = s.canPay = s.loggedIn = s.notificationPermission = true;
            s.adjustId = s.fcmToken = "x";
        });
        MakeAbsent(how);
        // One mark serves the whole pass, because the names are checked together after all the
        // calls have been made.
        size_t logged = log.entries().size();
        EXPECT_FALSE(VerumoApp::RewardAdIsReady("k"));
        EXPECT_FALSE(VerumoApp::InterstitialIsReady("k"));
        EXPECT_FALSE(VerumoApp::InterstitialSafeIsReady("k"));
        EXPECT_FALSE(VerumoApp::CanPay());
        EXPECT_FALSE(VerumoApp::CheckLogin());
        EXPECT_FALSE(VerumoApp::hasNotificationPermission());
        EXPECT_EQ(VerumoApp::GetAdjustIdFromLocal(), "");
        EXPECT_EQ(VerumoApp::GetFCMToken(), "");
        EXPECT_NO_THROW(VerumoApp::CustomEvent("OpenGame", "1"));
        EXPECT_NO_THROW(VerumoApp::LevelPass("3"));
        EXPECT_NO_THROW(VerumoApp::LevelEnter("3", true));
        EXPECT_NO_THROW(VerumoApp::CreateBanner(320, 50, false, 0, 0));
        // Each failure names the operation the game called.
        for (const char* operation : {"RewardAdIsReady", "InterstitialSafeIsReady", "CanPay", "GetFCMToken",
                                      "CustomEvent", "LevelPass", "LevelEnter", "CreateBanner"}) {
            // Expects the name the game used, even where the Java method is called something else:
            // LevelPass must appear as "VerumoApp.LevelPass: the SDK call failed", although the
            // call goes to Event.
            EXPECT_TRUE(log.ContainsSince(logged,
                                          std::string("VerumoApp.") + operation + ": the SDK call failed",
                                          engine::LogType::Error))
                << operation;
        }
        // Reinstalls the fixture's own Java side, so that neither the next pass nor the end of the
        // test finds a replacement still in force.
        engine::JavaEnvironment::SetCurrent(java);
    }
}

// Reading the country takes a chain of steps: player class, current activity, resources,
// configuration, locale, country. Each case breaks the chain at a different point, and all of them
// must end in the same default.
TEST_F(FacadeFailureTest, LocaleIsUSWhenAnyPlatformStepFails) {
    struct Case {
        const char* what;
        // Receives an empty Java side and defines on it just as much of the chain as the case
        // allows.
        std::function<void(engine::InProcessJava&)> build;
    };
    // Answers "FR" on purpose: it differs from the default, so a "US" cannot have come from this
    // object.
    auto locale = std::make_shared<engine::InProcessObject>("java.util.Locale");
    locale->members().DefineMethod(
        "getCountry", "()Ljava/lang/String;",
        [](std::span<const engine::JavaValue>) { return engine::JavaValue::String("FR"); });
    // Builds the objects from the inside out and returns the outermost, the activity. Each one is
    // held by the function that hands it out, so keeping the activity keeps the rest alive. The
    // two flags leave out one link each: chain(true, false) gives a configuration that has no
    // locale field.
    auto chain = [locale](bool withConfiguration, bool withLocale) {
        auto config = std::make_shared<engine::InProcessObject>("android.content.res.Configuration");
        if (withLocale) {
            config->members().DefineField("locale", "Ljava/util/Locale;", [locale] {
                return engine::JavaValue::Object(locale, "java.util.Locale");
            });
        }
        auto resources = std::make_shared<engine::InProcessObject>("android.content.res.Resources");
        if (withConfiguration) {
            resources->members().DefineMethod("getConfiguration", "()Landroid/content/res/Configuration;",
                                              [config](std::span<const engine::JavaValue>) {
                                                  // The class name given here is a mere placeholder;
                                                  // the complete chain at the end of the test uses it
                                                  // too and still yields "FR".
                                                  return engine::JavaValue::Object(config, "x");
                                              });
        }
        auto activity = std::make_shared<engine::InProcessObject>("android.app.Activity");
        activity->members().DefineMethod("getResources", "()Landroid/content/res/Resources;",
                                         [resources](std::span<const engine::JavaValue>) {
                                             return engine::JavaValue::Object(resources, "x");
                                         });
        return activity;
    };
    const std::vector<Case> cases = {
        {"no player class", [](engine::InProcessJava&) {}},
        {"null activity",
         [](engine::InProcessJava& j) {
             // The class and the field both exist and the read succeeds, but its value is null, so
             // the break comes one step later than in the case before.
             j.DefineClass(engine::kJavaPlayerClass)
                 .DefineField("currentActivity", "Landroid/app/Activity;",
                              [] { return engine::JavaValue::Null("android.app.Activity"); });
         }},
        {"no configuration",
         [&](engine::InProcessJava& j) {
             // Without getConfiguration the second flag makes no difference, as nothing can reach
             // the configuration or its locale.
             auto a = chain(false, true);
             j.DefineClass(engine::kJavaPlayerClass)
                 .DefineField("currentActivity", "Landroid/app/Activity;",
                              [a] { return engine::JavaValue::Object(a, "android.app.Activity"); });
         }},
        {"no locale",
         [&](engine::InProcessJava& j) {
             auto a = chain(true, false);
             j.DefineClass(engine::kJavaPlayerClass)
                 .DefineField("currentActivity", "Landroid/app/Activity;",
                              [a] { return engine::JavaValue::Object(a, "android.app.Activity"); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new side for every case, so that a definition made for one cannot repair the chain of
        // the next.
        auto side = std::make_shared<engine::InProcessJava>();
        c.build(*side);
        engine::JavaEnvironment::SetCurrent(side);
        EXPECT_EQ(VerumoApp::GetLocale(), "US");
    }
    // The whole chain present: its country.
    auto side = std::make_shared<engine::InProcessJava>();
    // The control for the cases above: the same builder with nothing left out gives "FR", so their
    // "US" is due to the missing link and not to a fault in the objects.
    auto a = chain(true, true);
    side->DefineClass(engine::kJavaPlayerClass).DefineField("currentActivity", "Landroid/app/Activity;", [a] {
        return engine::JavaValue::Object(a, "android.app.Activity");
    });
    engine::JavaEnvironment::SetCurrent(side);
    EXPECT_EQ(VerumoApp::GetLocale(), "FR");
}

}  // namespace
