// The listener proxies as Java and native hosts call them.
#include <functional>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "sdk/CallbackSlot.h"
#include "sdk/TapjoyListeners.h"

namespace {

using namespace VerumoSDK;
using engine::JavaValue;

// No test on this fixture calls AddHost, so queued callbacks stay queued and got changes only
// through direct calls.
class ListenerTest : public sdktest::SdkTest {};

// Each row invokes one Java method by name and compares the values its slot received and the log
// text it produced. Nothing steps a frame, so both must be there as soon as Invoke returns.
TEST_F(ListenerTest, JavaCallsRunTheSlotThenWriteTheFixedLogLine) {
    std::vector<std::string> got;
    auto note = [&](std::string s) { got.push_back(std::move(s)); };
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* slot;  // what the slot received; "" when the class has none to run
        const char* line;  // the log line; "" for none
    };
    const std::vector<Case> cases = {
        {"start answer",
         [&] {
             // One argument of the pack shows up twice in different spelling: the slot turns the
             // boolean into the word organic, while the log line prints it as True.
             SDKCallbackListener::Create([&](auto& a, bool o, auto& n, auto& g) {
                 note(a + (o ? " organic " : " paid ") + n + " " + g);
             })
                 ->Invoke("onResult", {JavaValue::String("id"), JavaValue::Boolean(true),
                                       JavaValue::String("net"), JavaValue::String("g")});
         },
         "id organic net g", "SDKCallbackListener_onResult: is_organic=True"},
        {"reward with revenue",
         [&] {
             // std::to_string prints six decimals, so 1.5 arrives as "1.500000"; the log line uses
             // a shorter form, "1.5".
             OnRewardListener::Create([&](double r) {
                 note(std::to_string(r));
             })->Invoke("onReward", {JavaValue::Double(1.5)});
         },
         "1.500000", "OnRewardListener_onReward: 1.5"},
        {"reward without revenue",
         [&] {
             // With an empty argument list the slot still runs, with 0.001 as the revenue. The log
             // line then carries no number and ends in a space.
             OnRewardListener::Create([&](double r) { note(std::to_string(r)); })->Invoke("onReward", {});
         },
         "0.001000", "OnRewardListener_onReward "},
        {"interstitial closed",
         [&] { OnIntersListener::Create([&] { note("closed"); })->Invoke("onClosed", {}); }, "closed",
         "OnIntersListener_onClosed "},
        {"paid",
         [&] {
             // The unused second slot is given as nullptr, so a call that went to the error side
             // would leave got empty and fail the row.
             OnPayListener::Create([&](auto& c, auto& p) { note(c + " " + p); }, nullptr)
                 ->Invoke("onPayed", {JavaValue::String("o1"), JavaValue::String("p1")});
         },
         "o1 p1", "OnPayListener_onPayed "},
        {"pay error",
         [&] {
             OnPayListener::Create(nullptr, [&](int c, auto& m) {
                 note(std::to_string(c) + " " + m);
             })->Invoke("onError", {JavaValue::Int(3), JavaValue::String("no")});
         },
         "3 no", "OnPayListener_onError "},
        {"purchased",
         [&] {
             OnGetPurchasedListener::Create([&](bool ok) {
                 note(ok ? "yes" : "no");
             })->Invoke("onResult", {JavaValue::Boolean(false)});
         },
         "no", "GetPurchasedListener_onResult: isok=False"},
        {"login success",
         [&] {
             OnLoginListener::Create([&](int c, auto& u) { note(std::to_string(c) + " " + u); }, nullptr)
                 ->Invoke("onSuccess", {JavaValue::Int(1), JavaValue::String("u1")});
         },
         "1 u1", "OnLoginListener_onSuccess "},
        {"login failure",
         [&] {
             OnLoginListener::Create(nullptr, [&](int c, auto& e) {
                 note(std::to_string(c) + " " + e);
             })->Invoke("onFail", {JavaValue::Int(4), JavaValue::String("e")});
         },
         "4 e", "OnLoginListener_onFail "},
        {"text",
         [&] {
             GetStringListener::Create([&](auto& t) {
                 note(t);
             })->Invoke("onResult", {JavaValue::String("t")});
         },
         "t", ""},
        {"offerwall ready", [&] { OnInitSDKTapjoy([&] { note("ready"); }).Invoke("onReady", {}); }, "ready",
         "OnInitSDKCallbackr_onClosed"},
        {"offerwall closed",
         [&] { OnOfferwallListenerTapjoy([&] { note("closed"); }).Invoke("onClosed", {}); }, "closed",
         "OnOfferwallCallbackr_onClosed"},
        {"offerwall credits",
         [&] {
             // This object is a temporary that dies at the end of the statement, which is enough
             // because Invoke runs the slot before it returns.
             OnGetOfferwallListenerTapjoy([&](int c) {
                 note(std::to_string(c));
             }).Invoke("onCredited", {JavaValue::Int(5)});
         },
         "5", "OnGetOfferwallCallbackr_onCredited "},
        {"offerwall balance",
         [&] {
             // The Java method name is the same as in the credits row; the log line is what shows
             // which class answered.
             OnGetOfferwallBalanceListenerTapjoy([&](int c) {
                 note(std::to_string(c));
             }).Invoke("onCredited", {JavaValue::Int(9)});
         },
         "9", "OnGetOfferwallBalanceCallback_onCredited "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        got.clear();
        // The capture keeps the lines of earlier rows, so the row's own lines start at this index.
        size_t before = log.entries().size();
        c.call();
        // Comparing the whole vector also checks the number of runs: a slot that ran twice would
        // give two elements.
        EXPECT_EQ(got, std::vector<std::string>{c.slot});
        auto entries = log.entries();
        std::vector<std::string> lines;
        for (size_t i = before; i < entries.size(); ++i) {
            lines.push_back(entries[i].text);
        }
        // An empty expected line means that no message at all may appear, as in the text row;
        // otherwise exactly one message must match in full.
        EXPECT_EQ(lines, std::string(c.line).empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.line});
    }
}

TEST_F(ListenerTest, AListenerWithoutSubscriberStillLogs) {
    // Count compares the whole text, so the trailing space belongs to the expected message.
    OnIntersListener::Create(nullptr)->onClosed();
    EXPECT_EQ(log.Count("OnIntersListener_onClosed "), 1);
}

// The pointers returned by Create are dropped here, so the answers arrive only if the class itself
// keeps its last instance alive. The static onIosResult functions have no other way to find a
// listener.
TEST_F(ListenerTest, NativeEntriesForwardToTheLastInstance) {
    std::vector<std::string> got;
    OnPayListener::Create([&](auto& c, auto& p) { got.push_back("paid " + c + " " + p); },
                          [&](int c, auto& m) { got.push_back("error " + std::to_string(c) + " " + m); });
    // The first text selects the slot. "-2" goes to the error slot as the number -2 with the
    // second text as its message, while "GPA.1" goes to the paid slot.
    OnPayListener::onIosResult("-2", "p1");
    OnPayListener::onIosResult("GPA.1", "p1");
    OnLoginListener::Create([&](int c, auto& u) { got.push_back("login " + std::to_string(c) + " " + u); },
                            [&](int c, auto& e) { got.push_back("fail " + std::to_string(c) + " " + e); });
    // The code 1 selects the success slot; 7 goes to the failure slot together with its text.
    OnLoginListener::onIosResult(1, "u1");
    OnLoginListener::onIosResult(7, "oops");
    OnRewardListener::Create([&](double r) { got.push_back("reward " + std::to_string(r)); });
    // Without an argument the reward is the same 0.001 that the Java call without revenue gives.
    OnRewardListener::onIosResult();
    OnRewardListener::Create(nullptr);  // the last instance now has no subscriber: nothing runs
    OnRewardListener::onIosResult(2.0);
    OnqueryProductInfoListener::Create(
        [&](auto& rows) { got.push_back("rows " + std::to_string(rows.size())); });
    // The ampersand separates rows and the bar separates fields, so this text gives two rows.
    OnqueryProductInfoListener::onIosResult("a|b|c&d|e|f");
    EXPECT_EQ(got, (std::vector<std::string>{"error -2 p1", "paid GPA.1 p1", "login 1 u1", "fail 7 oops",
                                             "reward 0.001000", "rows 2"}));
    // The payment and product entries log under the same prefix, so the text after the colon is
    // what tells them apart.
    EXPECT_EQ(log.Count("onIosResult_onPayed : -2"), 1);
    EXPECT_EQ(log.Count("onIosResult : 7 oops"), 1);
    EXPECT_EQ(log.Count("onIosResult_onPayed : a|b|c&d|e|f"), 1);
}

TEST_F(ListenerTest, TheFacadesListenerBecomesTheLastInstance) {
    auto mine = OnIntersListener::Create(nullptr);
    VerumoApp::ShowInterstitialAd("k", mine);
    EXPECT_NE(OnIntersListener::instance(), mine);
    // The answer to the ad call has to be in the queue before it is counted, or it could arrive
    // between the two counts and make the difference 2.
    WaitAnswers();
    // A native answer now also passes the hand-off.
    size_t queued = QovSDK::PendingCallBacks();
    OnIntersListener::onIosResult();
    EXPECT_EQ(QovSDK::PendingCallBacks(), queued + 1);
}

TEST(ProductInfoTest, TextBecomesRowsInOrder) {
    struct Case {
        const char* text;
        std::vector<ActionOrd> rows;
    };
    // A piece between ampersands becomes a row if it has at least three fields. In the fourth text
    // "a|b" has two and is dropped, "c|d|e|extra" gives c, d, e without the fourth field, and the
    // empty pieces at the end vanish. Fields may be empty: "||" is still a row.
    const std::vector<Case> cases = {
        {"p1|USD 1.99|1.99&&p2|€2|2", {{"p1", "USD 1.99", "1.99"}, {"p2", "€2", "2"}}},
        {"single", {}},
        {"", {}},
        {"a|b&c|d|e|extra&&", {{"c", "d", "e"}}},
        {"||", {{"", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OnqueryProductInfoListener::ParseProductInfo(c.text), c.rows);
    }
}

TEST(CallbackSlotTest, SubscribersRunInOrderAndCanBeRemoved) {
    std::vector<int> ran;
    // The subscriber passed to the constructor runs before the added ones, so slot(1) records 1,
    // 10, 100.
    CallbackSlot<void(int)> slot([&](int v) { ran.push_back(v); });
    int second = slot.Add([&](int v) { ran.push_back(v * 10); });
    int third = slot.Add([&](int v) { ran.push_back(v * 100); });
    slot(1);
    EXPECT_TRUE(slot.Remove(second));
    // An id works once; removing it again reports false and leaves the others alone, so slot(2)
    // records 2 and 200.
    EXPECT_FALSE(slot.Remove(second));
    slot(2);
    EXPECT_TRUE(slot.Remove(third));
    EXPECT_EQ(ran, (std::vector<int>{1, 10, 100, 2, 200}));
    // An empty function is not stored, and 0 comes back in place of an id.
    EXPECT_EQ(slot.Add(nullptr), 0);
    // Both added subscribers are gone by now, but the one from the constructor still counts.
    EXPECT_FALSE(slot.empty());
    CallbackSlot<void()> empty(nullptr);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
