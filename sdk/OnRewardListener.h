#pragma once

#include <functional>
#include <memory>

#include "engine/java/JavaProxy.h"
#include "sdk/CallbackSlot.h"

namespace VerumoSDK {

// Receives the reward of a rewarded advertisement, with its revenue.
class OnRewardListener : public engine::JavaProxy {
    struct Token {};

public:
    static constexpr const char* kJavaInterface = "com.verumo.sdk.VerumoBridge$OnRewardRevListener";
    // A reward reported without a revenue counts as this revenue.
    static constexpr double kRevenueWhenUnknown = 0.001;
    using ResultDelegateReward = std::function<void(double revenue)>;
    using IosResultFn = void (*)();
    using IosResultRevenueFn = void (*)(double revenue);

    static std::shared_ptr<OnRewardListener> Create(ResultDelegateReward resultReward);
    OnRewardListener(Token, ResultDelegateReward resultReward);

    CallbackSlot<void(double)> resultReward;

    // Called by the SDK.
    void onReward(double revenue);
    void onReward();

    static std::shared_ptr<OnRewardListener> instance();
    // Native entries: onReward on the last instance when its slot holds a subscriber.
    static void onIosResult();
    static void onIosResult(double revenue);
};

}  // namespace VerumoSDK
