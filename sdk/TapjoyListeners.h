#pragma once

#include <cstdint>
#include <functional>

#include "engine/java/JavaProxy.h"
#include "sdk/CallbackSlot.h"

namespace VerumoSDK {

// The offerwall's listeners (Java class com.verumo.TapjoyBridge). Unlike the SDK listeners
// they keep no last instance.

// Told when the offerwall has started.
class OnInitSDKTapjoy : public engine::JavaProxy {
public:
    static constexpr const char* kJavaInterface = "com.verumo.TapjoyBridge$OnInitSdkListener";
    using ClosedDelegate = std::function<void()>;

    explicit OnInitSDKTapjoy(ClosedDelegate ready);
    CallbackSlot<void()> callbackReady;
    void onReady();  // called by the offerwall
};

// Told when the offerwall closes.
class OnOfferwallListenerTapjoy : public engine::JavaProxy {
public:
    static constexpr const char* kJavaInterface = "com.verumo.TapjoyBridge$OnOfferwallListener";
    using ClosedDelegate = std::function<void()>;

    explicit OnOfferwallListenerTapjoy(ClosedDelegate closed);
    CallbackSlot<void()> callbackClosed;
    void onClosed();  // called by the offerwall
};

// Receives credits earned in the offerwall.
class OnGetOfferwallListenerTapjoy : public engine::JavaProxy {
public:
    static constexpr const char* kJavaInterface = "com.verumo.TapjoyBridge$OnGetOfferwallListener";
    using CreditedDelegate = std::function<void(std::int32_t credits)>;

    explicit OnGetOfferwallListenerTapjoy(CreditedDelegate credited);
    CallbackSlot<void(std::int32_t)> callbackCredited;
    void onCredited(std::int32_t credits);  // called by the offerwall
};

// Receives the offerwall's credit balance.
class OnGetOfferwallBalanceListenerTapjoy : public engine::JavaProxy {
public:
    static constexpr const char* kJavaInterface = "com.verumo.TapjoyBridge$OnGetOfferwallBalanceListener";
    using CreditedDelegate = std::function<void(std::int32_t credits)>;

    explicit OnGetOfferwallBalanceListenerTapjoy(CreditedDelegate credited);
    CallbackSlot<void(std::int32_t)> callbackCredited;
    void onCredited(std::int32_t credits);  // called by the offerwall
};

}  // namespace VerumoSDK
