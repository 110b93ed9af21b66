/*
 * Declares the listener for an interstitial's closing, an event without arguments, reached through
 * the bound onClosed or the static onIosResult.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/java/JavaProxy.h"
#include "sdk/CallbackSlot.h"

namespace VerumoSDK {

// Told when an interstitial advertisement closes.
class OnIntersListener : public engine::JavaProxy {
    // Tag for the constructor, which has to be public for make_shared; other code cannot name it
    // and is steered to Create.
    struct Token {};

public:
    static constexpr const char* kJavaInterface = "com.verumo.sdk.VerumoBridge$OnInterstitialListener";
    using ResultDelegate = std::function<void()>;
    using IosResultFn = void (*)();

    static std::shared_ptr<OnIntersListener> Create(ResultDelegate result);
    OnIntersListener(Token, ResultDelegate result);

    CallbackSlot<void()> result;

    // Called by the SDK.
    void onClosed();

    static std::shared_ptr<OnIntersListener> instance();
    static void onIosResult();
};

}  // namespace VerumoSDK
