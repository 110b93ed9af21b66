#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/java/JavaProxy.h"
#include "sdk/CallbackSlot.h"

namespace VerumoSDK {

// Receives one text from the SDK (the advertising id).
class GetStringListener : public engine::JavaProxy {
    struct Token {};

public:
    static constexpr const char* kJavaInterface = "com.verumo.sdk.VerumoBridge$OnGetStringListener";
    using ResultDelegate = std::function<void(const std::string& result)>;
    using IosResultFn = void (*)(const std::string& result);

    static std::shared_ptr<GetStringListener> Create(ResultDelegate rd);
    GetStringListener(Token, ResultDelegate rd);

    CallbackSlot<void(const std::string&)> rd;

    // Called by the SDK.
    void onResult(const std::string& result);

    static std::shared_ptr<GetStringListener> instance();
    // Native entry: runs the last instance's slot.
    static void onIosResult(const std::string& result);
};

}  // namespace VerumoSDK
