/*
 * Sends a login outcome to one of two stored callbacks. The bound onSuccess and onFail each serve
 * their own slot, while onIosResult receives both outcomes through one function, takes the last
 * created listener and picks the method by code. Create must have run first, or onIosResult
 * returns without doing anything.
 */
#include "sdk/OnLoginListener.h"

#include "engine/base/Log.h"
#include "sdk/LastInstance.h"
#include "sdk/NativeEntry.h"

namespace VerumoSDK {
namespace {
// Built on first use, and the language makes that initialisation thread-safe, so a native thread
// may be the first to arrive.
LastInstance<OnLoginListener>& Last() {
    static LastInstance<OnLoginListener> last;
    return last;
}
}  // namespace

OnLoginListener::OnLoginListener(Token, onSuccessDel sucessCallback, onFailDel failCallback)
    : JavaProxy(kJavaInterface),
      callbackOnSucess(std::move(sucessCallback)),
      callbackOnFail(std::move(failCallback)) {
    Bind("onSuccess", &OnLoginListener::onSuccess);
    Bind("onFail", &OnLoginListener::onFail);
}

std::shared_ptr<OnLoginListener> OnLoginListener::Create(onSuccessDel sucessCallback,
                                                         onFailDel failCallback) {
    auto listener =
        std::make_shared<OnLoginListener>(Token{}, std::move(sucessCallback), std::move(failCallback));
    Last().Set(listener);
    return listener;
}

void OnLoginListener::onSuccess(std::int32_t code, const std::string& uid) {
    if (!callbackOnSucess.empty()) {
        callbackOnSucess(code, uid);
    }
    // Logged after the callback, so a callback that throws leaves no such line.
    engine::Log::Info("OnLoginListener_onSuccess ");
}

void OnLoginListener::onFail(std::int32_t code, const std::string& error) {
    if (!callbackOnFail.empty()) {
        callbackOnFail(code, error);
    }
    engine::Log::Info("OnLoginListener_onFail ");
}

std::shared_ptr<OnLoginListener> OnLoginListener::instance() {
    return Last().Get();
}

void OnLoginListener::onIosResult(std::int32_t code, const std::string& uid) {
    RunNativeEntry("OnLoginListener.onIosResult", [&] {
        auto last = instance();
        if (!last) {
            return;
        }
        engine::Log::Info("onIosResult : " + std::to_string(code) + " " + uid);
        if (code == 1) {
            last->onSuccess(1, uid);
        } else {
            // The text changes meaning here: code 0 with "timeout" becomes onFail(0, "timeout").
            last->onFail(code, uid);
        }
    });
}

}  // namespace VerumoSDK
