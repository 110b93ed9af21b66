/*
 * Passes the SDK's bought-or-not answer to a stored callback. Create builds the listener and
 * publishes it in this file's Last() slot; the answer then arrives either through the bound
 * onResult or through onIosResult, which looks up that last listener and calls onResult on it.
 */
#include "sdk/OnGetPurchasedListener.h"

#include "engine/base/Log.h"
#include "sdk/LastInstance.h"
#include "sdk/NativeEntry.h"

namespace VerumoSDK {
namespace {
LastInstance<OnGetPurchasedListener>& Last() {
    static LastInstance<OnGetPurchasedListener> last;
    return last;
}
}  // namespace

OnGetPurchasedListener::OnGetPurchasedListener(Token, ResultDelegate resultDelegate)
    : JavaProxy(kJavaInterface), result(std::move(resultDelegate)) {
    Bind("onResult", &OnGetPurchasedListener::onResult);
}

std::shared_ptr<OnGetPurchasedListener> OnGetPurchasedListener::Create(ResultDelegate result) {
    auto listener = std::make_shared<OnGetPurchasedListener>(Token{}, std::move(result));
    Last().Set(listener);
    return listener;
}

void OnGetPurchasedListener::onResult(bool isok) {
    if (!result.empty()) {
        result(isok);
    }
    engine::Log::Info(std::string("GetPurchasedListener_onResult: isok=") + FlagText(isok));
}

std::shared_ptr<OnGetPurchasedListener> OnGetPurchasedListener::instance() {
    return Last().Get();
}

void OnGetPurchasedListener::onIosResult(bool isok) {
    RunNativeEntry("OnGetPurchasedListener.onIosResult", [&] {
        // The local shared_ptr keeps the listener alive through the callback even if another
        // Create replaces it meanwhile.
        if (auto last = instance()) {
            last->onResult(isok);
        }
    });
}

}  // namespace VerumoSDK
