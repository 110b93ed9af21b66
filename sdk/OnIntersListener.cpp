/*
 * Runs a stored callback when an interstitial closes. Create constructs the proxy and records it
 * as the last instance, so that onIosResult, a static function with no object of its own, can find
 * it; both routes end in onClosed.
 */
#include "sdk/OnIntersListener.h"

#include "engine/base/Log.h"
#include "sdk/LastInstance.h"
#include "sdk/NativeEntry.h"

namespace VerumoSDK {
namespace {
LastInstance<OnIntersListener>& Last() {
    static LastInstance<OnIntersListener> last;
    return last;
}
}  // namespace

OnIntersListener::OnIntersListener(Token, ResultDelegate resultDelegate)
    : JavaProxy(kJavaInterface), result(std::move(resultDelegate)) {
    Bind("onClosed", &OnIntersListener::onClosed);
}

std::shared_ptr<OnIntersListener> OnIntersListener::Create(ResultDelegate result) {
    auto listener = std::make_shared<OnIntersListener>(Token{}, std::move(result));
    // Takes the place of the previous listener, which lives on only while something else still
    // owns it.
    Last().Set(listener);
    return listener;
}

void OnIntersListener::onClosed() {
    if (!result.empty()) {
        result();
    }
    engine::Log::Info("OnIntersListener_onClosed ");
}

std::shared_ptr<OnIntersListener> OnIntersListener::instance() {
    return Last().Get();
}

void OnIntersListener::onIosResult() {
    RunNativeEntry("OnIntersListener.onIosResult", [] {
        if (auto last = instance()) {
            last->onClosed();
        }
    });
}

}  // namespace VerumoSDK
