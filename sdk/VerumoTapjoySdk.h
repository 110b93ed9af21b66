#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/TapjoyListeners.h"

namespace VerumoSDK {

// The offerwall (Java class com.verumo.TapjoyBridge): one static Java call per operation, the
// answers carried to the game thread through the QovSDK queue as for VerumoApp. A failed Java
// call is logged and never reaches the caller; showing the offerwall is then answered as closed.
class VerumoTapjoySdk {
public:
    static constexpr const char* kBridgeClass = "com.verumo.TapjoyBridge";

    VerumoTapjoySdk() = delete;

    static void InitSDKTapjoy(std::shared_ptr<OnInitSDKTapjoy> listener, const std::string& s);
    static void ShowOfferwallTapjoy(std::shared_ptr<OnOfferwallListenerTapjoy> listener);
    static void GetOfferwallTapjoy(std::shared_ptr<OnGetOfferwallListenerTapjoy> listener);
    static void GetOfferwallBalanceTapjoy(std::shared_ptr<OnGetOfferwallBalanceListenerTapjoy> listener);
    static void SetID(const std::string& ID);
    static void AddkeyISname(const std::string& tapjoy_key, const std::string& tapjoy_name);
    static void SetUserLevel(const std::string& level);
    static void SetUserCohortVariable(std::int32_t index, const std::string& value);

    // True once the offerwall's start answer has run on the game thread.
    static inline bool isInit = false;
};

}  // namespace VerumoSDK
