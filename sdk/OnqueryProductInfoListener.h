#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/java/JavaProxy.h"
#include "sdk/ActionOrd.h"
#include "sdk/CallbackSlot.h"

namespace VerumoSDK {

// Receives the SDK's product price rows as one text, "pid|priceLocale|price" entries joined
// by "&". Reached as VerumoApp::OnqueryProductInfoListener.
class OnqueryProductInfoListener : public engine::JavaProxy {
    struct Token {};

public:
    static constexpr const char* kJavaInterface = "com.verumo.sdk.VerumoBridge$OnqueryProductInfoListener";
    using onPayedDelegate = std::function<void(const std::vector<ActionOrd>& productList)>;
    using IosResultFn = void (*)(const std::string& text);

    static std::shared_ptr<OnqueryProductInfoListener> Create(onPayedDelegate onQuery);
    OnqueryProductInfoListener(Token, onPayedDelegate onQuery);

    CallbackSlot<void(const std::vector<ActionOrd>&)> callbackonQuery;

    // Called by the SDK: parses the text and runs the slot once with the rows.
    void onQuery(const std::string& orderCode);

    // Entries are split at "&" and their parts at "|"; empty entries and entries with fewer
    // than three parts make no row, parts after the third are ignored.
    static std::vector<ActionOrd> ParseProductInfo(const std::string& text);

    static std::shared_ptr<OnqueryProductInfoListener> instance();
    static void onIosResult(const std::string& text);
};

}  // namespace VerumoSDK
