// How SDK answers cross from the SDK's threads to the game thread.
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SdkTestSupport.h"

namespace {

using namespace VerumoSDK;

// Adds nothing to its base, so the tests below use AddHost, Frames and WaitAnswers with no setup
// of their own.
class HandOffTest : public sdktest::SdkTest {};

// Follows one payment through its stages: the answer is queued, then run by one frame, then gone.
TEST_F(HandOffTest, AnAnswerRunsOnTheGameThreadOnlyInTheNextFrame) {
    AddHost();
    Frames(1);
    std::vector<std::string> paid;
    std::vector<std::thread::id> threads;
    Order order;
    order.productId = "com.and.dunmarrow.iap1";
    // The lambda fills paid and threads by reference, so both have to outlive the frame that runs
    // it. The second slot, for failures, stays null because this payment succeeds.
    VerumoApp::Pay(order, OnPayListener::Create(
                              [&](const std::string& code, const std::string& pid) {
                                  paid.push_back(code + " " + pid);
                                  threads.push_back(std::this_thread::get_id());
                              },
                              nullptr));
    WaitAnswers();
    EXPECT_TRUE(paid.empty());  // answered on the SDK's thread, waiting in the queue
    // The count shows that the answer has arrived and is parked. An empty paid alone could also
    // mean that no answer had come yet.
    EXPECT_EQ(QovSDK::PendingCallBacks(), 1u);
    Frames(1);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], "STANDIN.1 com.and.dunmarrow.iap1");
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    // Extra frames would bring out a second delivery of the same answer.
    Frames(3);
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(HandOffTest, QueuedAnswersRunOnePerFrameOldestFirst) {
    AddHost();
    std::vector<int> ran;
    std::thread sdkThread([&] {
        for (int i = 1; i <= 3; ++i) {
            // The number is copied because the loop is over long before the action runs. The
            // vector can be shared by reference, as it is touched only in Frames, after the thread
            // has ended.
            QovSDK::AddCallBack([&ran, i] { ran.push_back(i); });
        }
    });
    // Joining first puts all three actions in the queue before any frame, so the result depends on
    // the queue and not on thread timing.
    sdkThread.join();
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(HandOffTest, AThrowingAnswerIsLoggedAndDroppedAndTheNextRunsNextFrame) {
    AddHost();
    std::vector<std::string> ran;
    // Frames has to return normally although this action throws, so the exception must be caught
    // on the way and turned into a log entry.
    QovSDK::AddCallBack([] { throw std::runtime_error("listener broke"); });
    QovSDK::AddCallBack([&] { ran.push_back("second"); });
    Frames(1);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(log.Contains("listener broke", engine::LogType::Exception));
    // Two were queued and one is left: the throwing action is off the queue, and its failure did
    // not pull the next one into the same frame.
    EXPECT_EQ(QovSDK::PendingCallBacks(), 1u);
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
    Frames(1);
    EXPECT_EQ(ran.size(), 1u);  // the failed one is never run again
}

TEST_F(HandOffTest, AnEmptyActionIsSkippedAndUsesItsFrame) {
    AddHost();
    int ran = 0;
    // The empty action is accepted and takes a place in the queue. Were it refused here, the
    // counter would already be 1 after the first frame.
    QovSDK::AddCallBack(nullptr);
    QovSDK::AddCallBack([&] { ++ran; });
    Frames(1);
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1);
}

// The answer is queued while there is no host, so the queue must not depend on one existing. A
// host added later picks up what was waiting.
TEST_F(HandOffTest, AnswersThatArriveBeforeTheHostWaitForIt) {
    int closed = 0;
    VerumoApp::ShowInterstitialAd("Nothanks_Level_3", OnIntersListener::Create([&] { ++closed; }));
    WaitAnswers();
    Frames(3);  // no host yet: nothing drains the queue
    EXPECT_EQ(closed, 0);
    AddHost();
    Frames(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(HandOffTest, SdkThreadLogLinesReachHooksOnTheGameThreadOnly) {
    AddHost();
    VerumoApp::ShowInterstitialAd("k", OnIntersListener::Create([] {}));
    WaitAnswers();
    Frames(2);
    // Once on the SDK's thread (the facade's listener), once on the game thread (the caller's).
    EXPECT_EQ(log.Count("OnIntersListener_onClosed "), 2);
    // The count of 2 above proves that the line from the SDK's thread got through, so this loop
    // does check it and does not pass merely because it is absent.
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.thread, std::this_thread::get_id()) << e.text;
    }
}

TEST_F(HandOffTest, AttributionIsWorkedOutOnTheSdkThreadAndSeenOnlyThroughTheQueue) {
    AddHost();
    standin->Configure([](standin::StandinSettings& s) {
        s.adid = "ad-1";
        s.isOrganic = false;
        s.network = " TapJoy_INT ";
        s.adgroup = "g";
    });
    std::vector<std::string> answers;
    VerumoApp::GetInitState(SDKCallbackListener::Create(
        [&](const std::string& adid, bool organic, const std::string& network, const std::string& adgroup) {
            answers.push_back(adid + "," + (organic ? "organic" : "paid") + "," + network + "," + adgroup);
        }));
    WaitAnswers();
    // WaitAnswers has returned, yet the shared fields still hold their old values. They change in
    // the same frame that calls the listener, so game code sees no half-made state.
    EXPECT_EQ(QovSDKInfo::network, "organic");  // untouched until the answer runs
    EXPECT_TRUE(QovSDKInfo::isZrl);
    Frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"ad-1,paid,tapjoy,g"}));
    EXPECT_EQ(QovSDKInfo::adid, "ad-1");
    EXPECT_EQ(QovSDKInfo::network, "tapjoy");
    EXPECT_FALSE(QovSDKInfo::isZrl);
    EXPECT_EQ(QovSDKInfo::adgroup, "g");
    EXPECT_TRUE(QovSDKInfo::isJFC);
    EXPECT_EQ(log.Count("SDKCallbackListener_onResult: is_organic=False"), 2);
}

TEST_F(HandOffTest, NullTextsFromTheSdkArriveAsEmptyTexts) {
    AddHost();
    standin->Configure([](standin::StandinSettings& s) {
        s.adid.reset();
        s.network.reset();
        s.adgroup.reset();
    });
    // Starts with a text the listener cannot produce, so "[||]" proves that the listener ran and
    // got three empty texts.
    std::string seen = "unset";
    VerumoApp::GetInitState(SDKCallbackListener::Create(
        [&](const std::string& adid, bool, const std::string& network, const std::string& adgroup) {
            seen = "[" + adid + "|" + network + "|" + adgroup + "]";
        }));
    WaitAnswers();
    Frames(1);
    EXPECT_EQ(seen, "[||]");
    EXPECT_FALSE(QovSDKInfo::isJFC);
}

// Makes five different calls before any frame runs, and expects their answers in the order of the
// calls.
TEST_F(HandOffTest, EveryKindOfAnswerReachesTheCallersListener) {
    AddHost();
    standin->Configure([](standin::StandinSettings& s) {
        // The missing revenue reaches the listener as 0.001, which std::to_string prints with six
        // decimals as "0.001000".
        s.rewardRevenue.reset();  // a reward reported without revenue
        s.products["p1"] = {"US$1.99", "1.99"};
        s.owned = {"ios.1"};
        s.googleAdid = "gaid";
    });
    std::vector<std::string> got;
    VerumoApp::ShowRewardVideoAd("Coins", OnRewardListener::Create([&](double revenue) {
                                     got.push_back("reward " + std::to_string(revenue));
                                 }));
    VerumoApp::Login(false, OnLoginListener::Create(
                                [&](int code, const std::string& uid) {
                                    got.push_back("login " + std::to_string(code) + " " + uid);
                                },
                                nullptr));
    VerumoApp::GetPurchased("ios.1", OnGetPurchasedListener::Create([&](bool ok) {
                                got.push_back(std::string("owned ") + (ok ? "yes" : "no"));
                            }));
    // The unknown product gets no row, so two ids give one row and row 0 is p1.
    VerumoApp::queryProductInfo({"p1", "unknown"}, [&](const std::vector<ActionOrd>& rows) {
        got.push_back("rows " + std::to_string(rows.size()) + " " + rows.at(0).pid + " " +
                      rows.at(0).priceLocale);
    });
    VerumoApp::GetGoogleAdid(
        GetStringListener::Create([&](const std::string& id) { got.push_back("adid " + id); }));
    WaitAnswers();
    // Five answers need five frames, as each frame runs one.
    Frames(5);
    EXPECT_EQ(got, (std::vector<std::string>{"reward 0.001000", "login 1 desktop-user", "owned yes",
                                             "rows 1 p1 US$1.99", "adid gaid"}));
}

TEST_F(HandOffTest, PurchaseAndLoginFailuresComeThroughTheirFailureCalls) {
    AddHost();
    std::vector<std::string> got;
    // One listener serves both payments, so the two error texts show that it can be used again.
    auto pay = OnPayListener::Create([&](const std::string&, const std::string&) { got.push_back("paid"); },
                                     [&](int code, const std::string& msg) {
                                         got.push_back("error " + std::to_string(code) + " " + msg);
                                     });
    Order order;
    order.productId = "p";
    standin->Configure(
        [](standin::StandinSettings& s) { s.payOutcome = standin::StandinSettings::PayOutcome::Cancelled; });
    VerumoApp::Pay(order, pay);
    WaitAnswers();
    standin->Configure([](standin::StandinSettings& s) {
        s.payOutcome = standin::StandinSettings::PayOutcome::Failed;
        s.loginOutcome = standin::StandinSettings::LoginOutcome::Fail;
    });
    VerumoApp::Pay(order, pay);
    VerumoApp::GuestLogin(
        OnLoginListener::Create(nullptr,
                                [&](int code, const std::string& error) {
                                    got.push_back("login failed " + std::to_string(code) + " " + error);
                                }),
        "");
    WaitAnswers();
    Frames(3);
    EXPECT_EQ(
        got, (std::vector<std::string>{"error 1 The user cancelled the payment", "error 6 The payment failed",
                                       "login failed 2 The login failed"}));
}

TEST_F(HandOffTest, AnAnswerForANullListenerIsDropped) {
    AddHost();
    VerumoApp::ShowInterstitialAd("k", nullptr);
    VerumoApp::GetGoogleAdid(GetStringListener::Create(nullptr));  // a listener without a slot
    WaitAnswers();
    // Both answers are queued although nobody can receive them: the drop happens when the action
    // runs, not when it is added.
    EXPECT_EQ(QovSDK::PendingCallBacks(), 2u);
    Frames(2);
    EXPECT_EQ(QovSDK::PendingCallBacks(), 0u);
    EXPECT_FALSE(log.Contains("failed", engine::LogType::Exception));
}

}  // namespace
