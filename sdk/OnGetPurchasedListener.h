/*
 * Declares the listener for a yes/no purchase answer: Create makes and records an instance, and
 * the public slot holds the callback that onResult runs.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/java/JavaProxy.h"
#include "sdk/CallbackSlot.h"

namespace VerumoSDK {

// Receives whether a product has been bought (restore).
class OnGetPurchasedListener : public engine::JavaProxy {
    // make_shared needs a public constructor; this private tag type, which outside code cannot
    // name, steers callers to Create.
    struct Token {};

public:
    static constexpr const char* kJavaInterface = "com.verumo.sdk.VerumoBridge$OnGetPurchasedListener";
    using ResultDelegate = std::function<void(bool isok)>;
    using IosResultFn = void (*)(bool isok);

    static std::shared_ptr<OnGetPurchasedListener> Create(ResultDelegate result);
    OnGetPurchasedListener(Token, ResultDelegate result);

    CallbackSlot<void(bool)> result;

    // Called by the SDK.
    void onResult(bool isok);

    // Null until the first Create.
    static std::shared_ptr<OnGetPurchasedListener> instance();
    static void onIosResult(bool isok);
};

}  // namespace VerumoSDK
