/*
 * Delivers one SDK text to a callback slot by two routes. The bound Java method runs the slot of
 * its own object, while the static native entry has no object and runs the slot of the listener
 * created last.
 */
#include "sdk/GetStringListener.h"

#include "sdk/LastInstance.h"
#include "sdk/NativeEntry.h"

namespace VerumoSDK {
namespace {
LastInstance<GetStringListener>& Last() {
    static LastInstance<GetStringListener> last;
    return last;
}
}  // namespace

GetStringListener::GetStringListener(Token, ResultDelegate resultDelegate)
    : JavaProxy(kJavaInterface), rd(std::move(resultDelegate)) {
    // The name is matched as text, so it must stay equal to the Java method's name.
    Bind("onResult", &GetStringListener::onResult);
}

std::shared_ptr<GetStringListener> GetStringListener::Create(ResultDelegate rd) {
    auto listener = std::make_shared<GetStringListener>(Token{}, std::move(rd));
    // From here on native results go to this listener instead of the one before.
    Last().Set(listener);
    return listener;
}

void GetStringListener::onResult(const std::string& result) {
    if (!rd.empty()) {
        rd(result);
    }
}

std::shared_ptr<GetStringListener> GetStringListener::instance() {
    return Last().Get();
}

void GetStringListener::onIosResult(const std::string& result) {
    RunNativeEntry("GetStringListener.onIosResult", [&] {
        // This shared pointer keeps the listener alive while its slot runs, even if a subscriber
        // creates a new one.
        auto last = instance();
        if (last && !last->rd.empty()) {
            last->rd(result);
        }
    });
}

}  // namespace VerumoSDK
