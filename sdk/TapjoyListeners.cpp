/*
 * Binds four offerwall listeners to the Java calls they answer and passes each call to the
 * delegate given at construction. No method here uses the QovSDK queue, so a delegate that touches
 * game-thread state has to queue that work itself. Credit amounts go through unchanged.
 */
#include "sdk/TapjoyListeners.h"

#include "engine/base/Log.h"

namespace VerumoSDK {

OnInitSDKTapjoy::OnInitSDKTapjoy(ClosedDelegate ready)
    : JavaProxy(kJavaInterface), callbackReady(std::move(ready)) {
    // The string is the name Java calls by; it has to match the interface in kJavaInterface, which
    // the C++ compiler cannot check.
    Bind("onReady", &OnInitSDKTapjoy::onReady);
}

void OnInitSDKTapjoy::onReady() {
    if (!callbackReady.empty()) {
        callbackReady();
    }
    engine::Log::Info("OnInitSDKCallbackr_onClosed");
}

OnOfferwallListenerTapjoy::OnOfferwallListenerTapjoy(ClosedDelegate closed)
    : JavaProxy(kJavaInterface), callbackClosed(std::move(closed)) {
    Bind("onClosed", &OnOfferwallListenerTapjoy::onClosed);
}

void OnOfferwallListenerTapjoy::onClosed() {
    if (!callbackClosed.empty()) {
        callbackClosed();
    }
    engine::Log::Info("OnOfferwallCallbackr_onClosed");
}

OnGetOfferwallListenerTapjoy::OnGetOfferwallListenerTapjoy(CreditedDelegate credited)
    : JavaProxy(kJavaInterface), callbackCredited(std::move(credited)) {
    Bind("onCredited", &OnGetOfferwallListenerTapjoy::onCredited);
}

void OnGetOfferwallListenerTapjoy::onCredited(std::int32_t credits) {
    // An empty slot drops the credits here; the log line is still written, without the amount.
    if (!callbackCredited.empty()) {
        callbackCredited(credits);
    }
    engine::Log::Info("OnGetOfferwallCallbackr_onCredited ");
}

OnGetOfferwallBalanceListenerTapjoy::OnGetOfferwallBalanceListenerTapjoy(CreditedDelegate credited)
    : JavaProxy(kJavaInterface), callbackCredited(std::move(credited)) {
    Bind("onCredited", &OnGetOfferwallBalanceListenerTapjoy::onCredited);
}

void OnGetOfferwallBalanceListenerTapjoy::onCredited(std::int32_t credits) {
    if (!callbackCredited.empty()) {
        callbackCredited(credits);
    }
    engine::Log::Info("OnGetOfferwallBalanceCallback_onCredited ");
}

}  // namespace VerumoSDK
