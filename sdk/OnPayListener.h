#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/java/JavaProxy.h"
#include "sdk/CallbackSlot.h"

namespace VerumoSDK {

// Receives the outcome of a purchase: paid (order code, product id) or an error.
class OnPayListener : public engine::JavaProxy {
    struct Token {};

public:
    static constexpr const char* kJavaInterface = "com.verumo.sdk.VerumoBridge$OnPayListener";
    using onPayedDelegate = std::function<void(const std::string& orderCode, const std::string& productId)>;
    using onErrorDelegate = std::function<void(std::int32_t errorCode, const std::string& errorMsg)>;
    using IosResultFn = void (*)(const std::string& orderCode, const std::string& productId);

    static std::shared_ptr<OnPayListener> Create(onPayedDelegate onPayed, onErrorDelegate onError);
    OnPayListener(Token, onPayedDelegate onPayed, onErrorDelegate onError);

    CallbackSlot<void(const std::string&, const std::string&)> callbackOnPayed;
    CallbackSlot<void(std::int32_t, const std::string&)> callbackOnError;

    // Called by the SDK.
    void onPayed(const std::string& orderCode, const std::string& productId);
    void onError(std::int32_t errorCode, const std::string& errorMsg);

    static std::shared_ptr<OnPayListener> instance();
    // Native entry: order code "-2" is an error whose message is the product id.
    static void onIosResult(const std::string& orderCode, const std::string& productId);
};

}  // namespace VerumoSDK
