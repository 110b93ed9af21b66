/*
 * Turns offerwall operations into static calls on one Java class, with exceptions logged instead
 * of reaching the game. An operation with a listener hands Java a wrapper that shares ownership of
 * it; when Java answers, the wrapper queues the real call on QovSDK, so the game's code does not
 * run inside the Java callback. A null listener is accepted and its answer dropped.
 */
#include "sdk/VerumoTapjoySdk.h"

#include <exception>
#include <functional>

#include "engine/base/Log.h"
#include "engine/java/JavaClass.h"
#include "sdk/QovSDK.h"

namespace VerumoSDK {
namespace {

engine::JavaClass Bridge() {
    return engine::JavaClass(VerumoTapjoySdk::kBridgeClass);
}

// Runs one offerwall call; a failure is logged and reported as false.
bool CallOfferwall(const char* operation, const std::function<void()>& call) {
    // Kept when something not derived from std::exception is thrown, as that carries no readable
    // message.
    std::string what = "unknown failure";
    try {
        // Runs before this function returns, so callers may capture their parameters by reference.
        call();
        return true;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    engine::Log::Error(std::string("VerumoTapjoySdk.") + operation + ": the offerwall call failed: " + what);
    return false;
}

}  // namespace

void VerumoTapjoySdk::InitSDKTapjoy(std::shared_ptr<OnInitSDKTapjoy> listener, const std::string& s) {
    auto wrapper = std::make_shared<OnInitSDKTapjoy>([listener] {
        QovSDK::AddCallBack([listener] {
            // Set before onReady, so a listener that reads isInit already sees true.
            isInit = true;  // even without a listener
            if (listener) {
                listener->onReady();
            }
        });
    });
    // The result is ignored: after a throw nothing here calls the wrapper, and isInit keeps its
    // value.
    CallOfferwall("InitSDKTapjoy", [&] { Bridge().CallStatic("initSDK", wrapper, s); });
}

void VerumoTapjoySdk::ShowOfferwallTapjoy(std::shared_ptr<OnOfferwallListenerTapjoy> listener) {
    auto wrapper = std::make_shared<OnOfferwallListenerTapjoy>([listener] {
        QovSDK::AddCallBack([listener] {
            if (listener) {
                listener->onClosed();
            }
        });
    });
    if (!CallOfferwall("ShowOfferwallTapjoy", [&] { Bridge().CallStatic("ShowOfferwall", wrapper); })) {
        // Going through the wrapper queues this close like one reported by Java.
        wrapper->onClosed();  // nothing was shown: the game goes on as after a closed one
    }
}

void VerumoTapjoySdk::GetOfferwallTapjoy(std::shared_ptr<OnGetOfferwallListenerTapjoy> listener) {
    auto wrapper = std::make_shared<OnGetOfferwallListenerTapjoy>([listener](std::int32_t credits) {
        // The credits are copied into the queued task, which can outlive this callback's
        // parameter.
        QovSDK::AddCallBack([listener, credits] {
            if (listener) {
                listener->onCredited(credits);
            }
        });
    });
    // A failed query is logged without an invented amount, so this path gives the listener no
    // answer.
    CallOfferwall("GetOfferwallTapjoy", [&] { Bridge().CallStatic("GetOfferwall", wrapper); });
}

void VerumoTapjoySdk::GetOfferwallBalanceTapjoy(
    std::shared_ptr<OnGetOfferwallBalanceListenerTapjoy> listener) {
    auto wrapper = std::make_shared<OnGetOfferwallBalanceListenerTapjoy>([listener](std::int32_t credits) {
        QovSDK::AddCallBack([listener, credits] {
            if (listener) {
                listener->onCredited(credits);
            }
        });
    });
    CallOfferwall("GetOfferwallBalanceTapjoy", [&] { Bridge().CallStatic("GetOfferwallBalance", wrapper); });
}

void VerumoTapjoySdk::SetID(const std::string& ID) {
    CallOfferwall("SetID", [&] { Bridge().CallStatic("setID", ID); });
}

void VerumoTapjoySdk::AddkeyISname(const std::string& tapjoy_key, const std::string& tapjoy_name) {
    CallOfferwall("AddkeyISname", [&] { Bridge().CallStatic("AddkeyISname", tapjoy_key, tapjoy_name); });
}

void VerumoTapjoySdk::SetUserLevel(const std::string& level) {
    CallOfferwall("SetUserLevel", [&] { Bridge().CallStatic("setUserLevel", level); });
}

void VerumoTapjoySdk::SetUserCohortVariable(std::int32_t index, const std::string& value) {
    CallOfferwall("SetUserCohortVariable",
                  [&] { Bridge().CallStatic("setUserCohortVariable", index, value); });
}

}  // namespace VerumoSDK
