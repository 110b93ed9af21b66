// The desktop stand-in as the Java side sees it: its answers, its delay and its shutdown.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaException.h"

namespace {

using engine::JavaClass;
using engine::JavaValue;

// Takes whatever the stand-in answers, on its thread.
class AnyListener : public engine::JavaProxy {
public:
    // One class serves every listener interface in these tests: the interface name comes from the
    // caller, and each Java method name is bound to the handler with the matching argument shape.
    // onError, onSuccess and onFail share CodeText, so the recorded text doesn't tell which of
    // them ran.
    explicit AnyListener(const char* iface) : JavaProxy(iface) {
        Bind("onPayed", &AnyListener::Two);
        Bind("onError", &AnyListener::CodeText);
        Bind("onResult", &AnyListener::Flag);
        Bind("onQuery", &AnyListener::One);
        Bind("onSuccess", &AnyListener::CodeText);
        Bind("onFail", &AnyListener::CodeText);
        Bind("onClosed", &AnyListener::None);
    }
    // Only the interface's name matters for the signature; the stand-in reads it from the value.
    void Two(const std::string& a, const std::string& b) { Note(a + " " + b); }
    void CodeText(std::int32_t c, const std::string& t) { Note(std::to_string(c) + " " + t); }
    void Flag(bool b) { Note(b ? "true" : "false"); }
    void One(const std::string& a) { Note(a); }
    void None() { Note("closed"); }

    // Returns a copy made under the lock, because answers can still arrive on another thread while
    // the test reads.
    std::vector<std::string> got() const {
        std::lock_guard<std::mutex> guard(lock_);
        return got_;
    }

private:
    // Every handler ends here, so this is the one place that writes got_, and it does so under the
    // lock.
    void Note(std::string s) {
        std::lock_guard<std::mutex> guard(lock_);
        got_.push_back(std::move(s));
    }
    mutable std::mutex lock_;
    std::vector<std::string> got_;
};

// Passes the listener along with the interface name it was built with, so both come from the same
// object and can't disagree.
JavaValue Listener(const std::shared_ptr<AnyListener>& l) {
    return JavaValue::Object(l, l->javaInterface());
}

class StandinTest : public sdktest::SdkTest {
protected:
    JavaClass bridge{"com.verumo.sdk.VerumoBridge"};
};

TEST_F(StandinTest, PurchasesLoginsAndPricesFollowTheSettings) {
    standin->Configure([](standin::StandinSettings& s) {
        s.products["p1"] = {"US$1", "1"};
        s.products["p2"] = {"US$2", "2"};
        s.owned = {"p2"};
    });
    auto pay = std::make_shared<AnyListener>("com.verumo.sdk.VerumoBridge$OnPayListener");
    // A good order is answered through onPayed, whose two texts are recorded with a space between
    // them. The two bad orders below, one not JSON and one with a number as productId, both get
    // code 6 with the same text.
    bridge.CallStatic("Pay", R"({"productId":"p1"})", Listener(pay));
    bridge.CallStatic("Pay", "not json", Listener(pay));
    bridge.CallStatic("Pay", R"({"productId":5})", Listener(pay));
    auto query = std::make_shared<AnyListener>("com.verumo.sdk.VerumoBridge$OnqueryProductInfoListener");
    // The answer keeps the order of the request, so p2 comes before p1, and it leaves out the
    // unknown id. Each product is written as id|priceLocale|price and the products are joined with
    // &.
    bridge.CallStatic("queryProductInfo", R"({"p2":"p2","nope":"nope","p1":"p1"})", Listener(query));
    auto owned = std::make_shared<AnyListener>("com.verumo.sdk.VerumoBridge$OnGetPurchasedListener");
    bridge.CallStatic("GetPurchased", "p2", Listener(owned));
    bridge.CallStatic("GetPurchased", "p1", Listener(owned));
    // Answers are delivered asynchronously, so the listeners may be compared only after this wait.
    WaitAnswers();
    EXPECT_EQ(pay->got(),
              (std::vector<std::string>{"STANDIN.1 p1", "6 The order is not a JSON object with a productId",
                                        "6 The order is not a JSON object with a productId"}));
    EXPECT_EQ(query->got(), (std::vector<std::string>{"p2|US$2|2&p1|US$1|1"}));
    EXPECT_EQ(owned->got(), (std::vector<std::string>{"true", "false"}));
}

TEST_F(StandinTest, LoginStateFollowsLoginAndLogout) {
    auto login = std::make_shared<AnyListener>("com.verumo.sdk.VerumoBridge$OnLoginCallback");
    EXPECT_FALSE(bridge.CallStatic<bool>("CheckLogin"));
    bridge.CallStatic("GuestLogin", Listener(login));
    // There is no wait between the login and this check: the state changes within the call itself,
    // not when the listener is answered. The answer still arrives once, even though Logout has run
    // by then.
    EXPECT_TRUE(bridge.CallStatic<bool>("CheckLogin"));
    bridge.CallStatic("Logout");
    EXPECT_FALSE(bridge.CallStatic<bool>("CheckLogin"));
    WaitAnswers();
    EXPECT_EQ(login->got(), (std::vector<std::string>{"1 desktop-user"}));
}

TEST_F(StandinTest, AConfiguredFailureIsRaisedAtTheCaller) {
    standin->Configure([](standin::StandinSettings& s) { s.failingMethods = {"CanPay"}; });
    try {
        (void)bridge.CallStatic<bool>("CanPay");
        ADD_FAILURE() << "no failure raised";
    } catch (const engine::JavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.RuntimeException");
    }
    // One recorded call shows that the record is written even when the method is set to fail.
    ASSERT_EQ(standin->calls().size(), 1u);  // still recorded
}

TEST_F(StandinTest, AnswersWaitForTheDelayAndShutdownDropsThoseNotDue) {
    standin->Configure([](standin::StandinSettings& s) { s.answerDelayMs = 60000; });
    auto closed = std::make_shared<AnyListener>("com.verumo.sdk.VerumoBridge$OnInterstitialListener");
    bridge.CallStatic("ShowInterstitialAd", "k", Listener(closed));
    // With a delay of 60000 ms the answer is still pending after 20 ms, so the wait has to report
    // false.
    EXPECT_FALSE(standin->WaitIdle(std::chrono::milliseconds(20)));
    standin.reset();  // returns at once: the answer a minute away is dropped
    EXPECT_TRUE(closed->got().empty());
    // The Java side outlives the stand-in; calls now fail instead of answering.
    EXPECT_THROW(bridge.CallStatic("ShowOpenAd"), engine::JavaException);
    standin = standin::VerumoSdkStandin::Create({}, java);
}

// A long session keeps only the latest calls; the rest are counted.
TEST_F(StandinTest, TheCallRecordIsBoundedAndCountsEveryCall) {
    EXPECT_EQ(standin->callLimit(), standin::VerumoSdkStandin::kDefaultCallLimit);
    standin->SetCallLimit(3);
    // Nine CanPay calls are followed by one CheckLogin. Finding CheckLogin last among the three
    // kept calls shows that the oldest are dropped, while callCount still reports all ten.
    for (int i = 0; i < 10; ++i) {
        (void)bridge.CallStatic<bool>(i < 9 ? "CanPay" : "CheckLogin");
    }
    const auto calls = standin->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls.back().method, "CheckLogin");
    EXPECT_EQ(standin->callCount(), 10u);
    // Lowering the limit cuts the existing record at once, from three calls to one, without
    // waiting for another call.
    standin->SetCallLimit(1);
    EXPECT_EQ(standin->calls().size(), 1u);
    standin->ClearCalls();
    EXPECT_EQ(standin->callCount(), 0u);
    EXPECT_TRUE(standin->calls().empty());
}

TEST_F(StandinTest, ThePackagePathIsTheSettingOrTheRunningProgram) {
    // Follows the whole chain from the activity on each run, so the second use sees the new
    // setting and not a value kept from the first.
    auto info = [] {
        return JavaClass("com.pipepuzzle.engine.GamePlayer")
            .GetStatic<engine::JavaInstance>("currentActivity")
            .Call<engine::JavaInstance>("getApplicationInfo")
            .Get<std::string>("sourceDir");
    };
    EXPECT_NE(info().find("sdk_tests"), std::string::npos);
    standin->Configure([](standin::StandinSettings& s) { s.sourceDir = "/data/app/base.apk"; });
    EXPECT_EQ(info(), "/data/app/base.apk");
}

TEST(AnswerThreadsTest, TheEarliestDueRunsFirst) {
    std::mutex lock;
    std::vector<int> order;
    // With a single thread the tasks can't overlap, so the order of the entries is the order in
    // which they were started. They are posted as 30, 10, 20 and must run as 10, 20, 30.
    standin::AnswerThreads threads(1);
    for (int delay : {30, 10, 20}) {
        // delay is captured by value because the loop variable is gone when the task runs. lock
        // and order are captured by reference and declared before threads, so they outlive it.
        threads.Post(std::chrono::milliseconds(delay), [&, delay] {
            std::lock_guard<std::mutex> guard(lock);
            order.push_back(delay);
        });
    }
    // Stops the test on a timeout, since order is read below without the lock and a task might
    // still be writing to it.
    ASSERT_TRUE(threads.WaitIdle(std::chrono::seconds(10)));
    EXPECT_EQ(order, (std::vector<int>{10, 20, 30}));
}

TEST(StandinInstallTest, TheDesktopInstallAnswersFromTheShippedSettings) {
    auto standin =
        standin::VerumoSdkStandin::InstallDesktop(std::string(TEST_ASSETS_DIR) + "/Settings/SdkStandin.json");
    EXPECT_EQ(engine::JavaEnvironment::Current(), standin->java());
    EXPECT_TRUE(VerumoSDK::VerumoApp::CanPay());
    EXPECT_EQ(VerumoSDK::VerumoApp::GetLocale(), "US");
    engine::JavaEnvironment::SetCurrent(nullptr);
}

}  // namespace
