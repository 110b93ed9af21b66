/*
 * Delivers an advertisement reward, with or without a revenue, to one stored callback. A reward
 * without a revenue is passed on as kRevenueWhenUnknown, so the callback gets a number on either
 * route. The native entries work on the last created listener.
 */
#include "sdk/OnRewardListener.h"

#include <charconv>

#include "engine/base/Log.h"
#include "sdk/LastInstance.h"
#include "sdk/NativeEntry.h"

namespace VerumoSDK {
namespace {
LastInstance<OnRewardListener>& Last() {
    static LastInstance<OnRewardListener> last;
    return last;
}

// Shortest decimal text that reads back as the same double, whatever the locale: 0.25 gives
// "0.25".
std::string Decimal(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("NaN");
}
}  // namespace

OnRewardListener::OnRewardListener(Token, ResultDelegateReward reward)
    : JavaProxy(kJavaInterface), resultReward(std::move(reward)) {
    // onReward is overloaded, so each cast picks one member function; both are bound under the
    // same name.
    Bind("onReward", static_cast<void (OnRewardListener::*)(double)>(&OnRewardListener::onReward));
    Bind("onReward", static_cast<void (OnRewardListener::*)()>(&OnRewardListener::onReward));
}

std::shared_ptr<OnRewardListener> OnRewardListener::Create(ResultDelegateReward resultReward) {
    auto listener = std::make_shared<OnRewardListener>(Token{}, std::move(resultReward));
    Last().Set(listener);
    return listener;
}

void OnRewardListener::onReward(double revenue) {
    if (!resultReward.empty()) {
        resultReward(revenue);
    }
    engine::Log::Info("OnRewardListener_onReward: " + Decimal(revenue));
}

void OnRewardListener::onReward() {
    if (!resultReward.empty()) {
        resultReward(kRevenueWhenUnknown);
    }
    engine::Log::Info("OnRewardListener_onReward ");
}

std::shared_ptr<OnRewardListener> OnRewardListener::instance() {
    return Last().Get();
}

void OnRewardListener::onIosResult() {
    onIosResult(kRevenueWhenUnknown);
}

void OnRewardListener::onIosResult(double revenue) {
    RunNativeEntry("OnRewardListener.onIosResult", [&] {
        auto last = instance();
        // With an empty slot this route skips onReward and its log line, whereas a direct onReward
        // call still logs.
        if (last && !last->resultReward.empty()) {
            last->onReward(revenue);
        }
    });
}

}  // namespace VerumoSDK
