/*
 * Checks how answers about the Tapjoy offerwall travel from the SDK thread to the caller's
 * listener. Each test adds a host, makes its calls and uses WaitAnswers to let the answers reach
 * the queue. Listeners run only when Frames steps the loop, one answer per frame, so the frame
 * counts are part of what is checked.
 */
#include <memory>
#include <vector>

#include "SdkTestSupport.h"
#include "sdk/VerumoTapjoySdk.h"

namespace {

using namespace VerumoSDK;

class OfferwallTest : public sdktest::SdkTest {};

TEST_F(OfferwallTest, EachCreditAnswerReachesTheCallerInItsOwnFrame) {
    AddHost();
    standin->Configure([](standin::StandinSettings& s) { s.offerwallCredits = {5, 7}; });
    std::vector<int> credits;
    VerumoTapjoySdk::GetOfferwallTapjoy(
        std::make_shared<OnGetOfferwallListenerTapjoy>([&](int c) { credits.push_back(c); }));
    WaitAnswers();
    Frames(1);
    EXPECT_EQ(credits, (std::vector<int>{5}));
    Frames(1);
    EXPECT_EQ(credits, (std::vector<int>{5, 7}));
}

TEST_F(OfferwallTest, TheStartAnswerSetsIsInitEvenWithoutAListener) {
    AddHost();
    // The flag is static and may still be set by an earlier test.
    VerumoTapjoySdk::isInit = false;
    VerumoTapjoySdk::InitSDKTapjoy(nullptr, "key");
    WaitAnswers();
    EXPECT_FALSE(VerumoTapjoySdk::isInit);  // only on the game thread, when the answer runs
    Frames(1);
    EXPECT_TRUE(VerumoTapjoySdk::isInit);
}

TEST_F(OfferwallTest, BalanceAndCloseAnswers) {
    AddHost();
    standin->Configure([](standin::StandinSettings& s) { s.offerwallBalance = 40; });
    std::vector<int> got;
    VerumoTapjoySdk::GetOfferwallBalanceTapjoy(
        std::make_shared<OnGetOfferwallBalanceListenerTapjoy>([&](int c) { got.push_back(c); }));
    VerumoTapjoySdk::ShowOfferwallTapjoy(
        std::make_shared<OnOfferwallListenerTapjoy>([&] { got.push_back(-1); }));
    WaitAnswers();
    // Two answers need two frames, and they run in the order of the calls.
    Frames(2);
    EXPECT_EQ(got, (std::vector<int>{40, -1}));
}

}  // namespace
