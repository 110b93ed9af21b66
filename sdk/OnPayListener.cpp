/*
 * Reports a purchase as paid or failed through two stored callbacks. The bound onPayed and onError
 * match the two outcomes directly; onIosResult has the same two strings for both, so it recognises
 * a failure by a marker in the order code, then calls the matching method on the last created
 * listener. Without a listener the result is dropped and not logged.
 */
#include "sdk/OnPayListener.h"

#include "engine/base/Log.h"
#include "sdk/LastInstance.h"
#include "sdk/NativeEntry.h"

namespace VerumoSDK {
namespace {
LastInstance<OnPayListener>& Last() {
    static LastInstance<OnPayListener> last;
    return last;
}
}  // namespace

OnPayListener::OnPayListener(Token, onPayedDelegate onPayed, onErrorDelegate onError)
    : JavaProxy(kJavaInterface), callbackOnPayed(std::move(onPayed)), callbackOnError(std::move(onError)) {
    Bind("onPayed", &OnPayListener::onPayed);
    Bind("onError", &OnPayListener::onError);
}

std::shared_ptr<OnPayListener> OnPayListener::Create(onPayedDelegate onPayed, onErrorDelegate onError) {
    auto listener = std::make_shared<OnPayListener>(Token{}, std::move(onPayed), std::move(onError));
    // Published before Create returns, so a native result can reach the listener before the caller
    // holds the pointer.
    Last().Set(listener);
    return listener;
}

void OnPayListener::onPayed(const std::string& orderCode, const std::string& productId) {
    if (!callbackOnPayed.empty()) {
        callbackOnPayed(orderCode, productId);
    }
    engine::Log::Info("OnPayListener_onPayed ");
}

void OnPayListener::onError(std::int32_t errorCode, const std::string& errorMsg) {
    if (!callbackOnError.empty()) {
        callbackOnError(errorCode, errorMsg);
    }
    engine::Log::Info("OnPayListener_onError ");
}

std::shared_ptr<OnPayListener> OnPayListener::instance() {
    return Last().Get();
}

void OnPayListener::onIosResult(const std::string& orderCode, const std::string& productId) {
    RunNativeEntry("OnPayListener.onIosResult", [&] {
        auto last = instance();
        if (!last) {
            return;
        }
        engine::Log::Info("onIosResult_onPayed : " + orderCode);
        // The whole text is compared: "-2" with product id "cancelled" gives onError(-2,
        // "cancelled"), and other text goes to onPayed unchanged.
        if (orderCode == "-2") {
            last->onError(-2, productId);
        } else {
            last->onPayed(orderCode, productId);
        }
    });
}

}  // namespace VerumoSDK
