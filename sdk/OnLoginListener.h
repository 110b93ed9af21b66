#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/java/JavaProxy.h"
#include "sdk/CallbackSlot.h"

namespace VerumoSDK {

// Receives the outcome of an SDK login: success (code, user id) or failure (code, error text).
class OnLoginListener : public engine::JavaProxy {
    struct Token {};

public:
    static constexpr const char* kJavaInterface = "com.verumo.sdk.VerumoBridge$OnLoginCallback";
    using onSuccessDel = std::function<void(std::int32_t code, const std::string& uid)>;
    using onFailDel = std::function<void(std::int32_t code, const std::string& error)>;
    using IosResultFn = void (*)(std::int32_t code, const std::string& uid);

    static std::shared_ptr<OnLoginListener> Create(onSuccessDel sucessCallback, onFailDel failCallback);
    OnLoginListener(Token, onSuccessDel sucessCallback, onFailDel failCallback);

    CallbackSlot<void(std::int32_t, const std::string&)> callbackOnSucess;
    CallbackSlot<void(std::int32_t, const std::string&)> callbackOnFail;

    // Called by the SDK.
    void onSuccess(std::int32_t code, const std::string& uid);
    void onFail(std::int32_t code, const std::string& error);

    static std::shared_ptr<OnLoginListener> instance();
    // Native entry: code 1 is a success, any other code a failure with `uid` as its text.
    static void onIosResult(std::int32_t code, const std::string& uid);
};

}  // namespace VerumoSDK
