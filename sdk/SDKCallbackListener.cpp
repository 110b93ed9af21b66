/*
 * Turns the SDK's start answer into a call of the stored delegate, whether it arrives through the
 * bound Java method or the static native entry. Create records the new listener as the last
 * instance, which is where the native entry looks for its target, so with no such instance the
 * entry does nothing.
 */
#include "sdk/SDKCallbackListener.h"

#include "engine/base/Log.h"
#include "sdk/LastInstance.h"
#include "sdk/NativeEntry.h"

namespace VerumoSDK {
namespace {
LastInstance<SDKCallbackListener>& Last() {
    static LastInstance<SDKCallbackListener> last;
    return last;
}
}  // namespace

SDKCallbackListener::SDKCallbackListener(Token, ResultDelegate resultDelegate)
    : JavaProxy(kJavaInterface), result(std::move(resultDelegate)) {
    Bind("onResult", &SDKCallbackListener::onResult);
}

std::shared_ptr<SDKCallbackListener> SDKCallbackListener::Create(ResultDelegate result) {
    auto listener = std::make_shared<SDKCallbackListener>(Token{}, std::move(result));
    Last().Set(listener);
    return listener;
}

void SDKCallbackListener::onResult(const std::string& adid, bool is_organic, const std::string& network,
                                   const std::string& adgroup) {
    if (!result.empty()) {
        result(adid, is_organic, network, adgroup);
    }
    // Written after the delegate has run; the line carries the flag but leaves out the id, network
    // and ad group.
    engine::Log::Info(std::string("SDKCallbackListener_onResult: is_organic=") + FlagText(is_organic));
}

std::shared_ptr<SDKCallbackListener> SDKCallbackListener::instance() {
    return Last().Get();
}

void SDKCallbackListener::onIosResult(const std::string& adid, bool is_organic, const std::string& network,
                                      const std::string& adgroup) {
    RunNativeEntry("SDKCallbackListener.onIosResult", [&] {
        // The shared_ptr held here keeps the listener alive until its onResult returns.
        if (auto last = instance()) {
            last->onResult(adid, is_organic, network, adgroup);
        }
    });
}

}  // namespace VerumoSDK
