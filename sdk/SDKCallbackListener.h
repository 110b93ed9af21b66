#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/java/JavaProxy.h"
#include "sdk/CallbackSlot.h"

namespace VerumoSDK {

// Receives the SDK start answer: advertising id, organic flag, attribution network, ad group.
class SDKCallbackListener : public engine::JavaProxy {
    struct Token {};

public:
    static constexpr const char* kJavaInterface = "com.verumo.sdk.VerumoBridge$VerumoBridgeListener";
    using ResultDelegate = std::function<void(const std::string& adid, bool is_organic,
                                              const std::string& network, const std::string& adgroup)>;
    using IosResultFn = void (*)(const std::string& adid, bool is_organic, const std::string& network,
                                 const std::string& adgroup);

    // The new listener becomes the class's last instance.
    static std::shared_ptr<SDKCallbackListener> Create(ResultDelegate result);
    SDKCallbackListener(Token, ResultDelegate result);

    CallbackSlot<void(const std::string&, bool, const std::string&, const std::string&)> result;

    // Called by the SDK.
    void onResult(const std::string& adid, bool is_organic, const std::string& network,
                  const std::string& adgroup);

    static std::shared_ptr<SDKCallbackListener> instance();
    // Native entry: onResult on the last instance, values unchanged.
    static void onIosResult(const std::string& adid, bool is_organic, const std::string& network,
                            const std::string& adgroup);
};

}  // namespace VerumoSDK
