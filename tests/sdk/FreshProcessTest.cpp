// What the SDK bridge looks like before anything has used it. This executable never constructs a
// listener, so its statics are exactly as the process started them.
#include <functional>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "sdk/VerumoTapjoySdk.h"

namespace {

using namespace VerumoSDK;

// Reads statics that are shared by the whole process, so it depends on nothing having run before
// it that stores an SDK answer.
TEST(FreshProcessTest, RecordsHoldTheirStartValuesBeforeAnySdkAnswer) {
    EXPECT_FALSE(QovSDKInfo::isInited);
    EXPECT_EQ(QovSDKInfo::adid, "");
    EXPECT_EQ(QovSDKInfo::adgroup, "");
    // Not empty like its neighbours: the start value is the network name that a failed
    // GetInitState also reports to its listener.
    EXPECT_EQ(QovSDKInfo::network, "organic");
    EXPECT_TRUE(QovSDKInfo::isZrl);
    EXPECT_FALSE(QovSDKInfo::isJFC);

    EXPECT_EQ(VerumoApp::cursertime, 0);
    EXPECT_EQ(VerumoApp::day_end, 0);
    EXPECT_EQ(VerumoApp::day_end_last, 0);
    EXPECT_EQ(VerumoApp::week_end, 0);
    EXPECT_EQ(VerumoApp::week_end_last, 0);
    EXPECT_EQ(VerumoApp::month_end, 0);
    const UserData& u = VerumoApp::userdata;
    // Checks five texts at once, as the joined string is empty only if each part is.
    EXPECT_EQ(u.country + u.continent + u.nickname + u.uid + u.channel, "");
    EXPECT_EQ(u.icon, 0);
    EXPECT_EQ(u.iconk, 0);

    EXPECT_FALSE(VerumoTapjoySdk::isInit);
    EXPECT_EQ(QovSDK::PendingCallBacks(), 0u);
}

// Calls the static functions through which answers come in while no listener object exists. They
// must return without throwing, logging or queueing.
TEST(FreshProcessTest, NativeEntriesOfClassesNeverConstructedDoNothing) {
    engine::Log::SetGameThread();
    sdktest::LogCapture log;
    // Functions that can take different paths appear more than once: both overloads for rewards, a
    // payment with an order text and one with "-2", and a login with 1 and with 5.
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
        {"SDKCallbackListener", [] { SDKCallbackListener::onIosResult("ad", false, "TapJoy_INT", "g"); }},
        {"OnRewardListener ()", [] { OnRewardListener::onIosResult(); }},
        {"OnRewardListener (revenue)", [] { OnRewardListener::onIosResult(2.5); }},
        {"OnIntersListener", [] { OnIntersListener::onIosResult(); }},
        {"OnPayListener paid", [] { OnPayListener::onIosResult("GPA.1", "p"); }},
        {"OnPayListener -2", [] { OnPayListener::onIosResult("-2", "p"); }},
        {"OnGetPurchasedListener", [] { OnGetPurchasedListener::onIosResult(true); }},
        {"OnLoginListener success", [] { OnLoginListener::onIosResult(1, "u"); }},
        {"OnLoginListener failure", [] { OnLoginListener::onIosResult(5, "e"); }},
        {"GetStringListener", [] { GetStringListener::onIosResult("text"); }},
        {"OnqueryProductInfoListener", [] { OnqueryProductInfoListener::onIosResult("p|1|1"); }},
    };
    for (const auto& [what, call] : entries) {
        SCOPED_TRACE(what);
        ASSERT_NO_THROW(call());
    }
    // Not even the entries' own log lines ("onIosResult : ...") are written.
    EXPECT_TRUE(log.entries().empty());
    // Nothing has been put aside for a later frame either, where it would run out of sight of the
    // checks above.
    EXPECT_EQ(QovSDK::PendingCallBacks(), 0u);
    // The calls have not created the missing object on their own; three of the classes are
    // sampled.
    EXPECT_EQ(SDKCallbackListener::instance(), nullptr);
    EXPECT_EQ(OnPayListener::instance(), nullptr);
    EXPECT_EQ(OnqueryProductInfoListener::instance(), nullptr);
}

}  // namespace
