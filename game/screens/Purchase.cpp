/*
 * Turns a product row into an SDK order and filters the store's reports before the caller's
 * callback may run.
 */
#include "game/screens/Purchase.h"

#include <memory>

#include "engine/base/Log.h"
#include "sdk/VerumoApp.h"
#include "shell/DataManager.h"
#include "shell/EventManager.h"
#include "shell/NumberText.h"

namespace screens {

void BuyProduct(const Class_PricingTable& row, bool logIds, std::function<void()> paid) {
    VerumoSDK::Order order;
    order.productId = row.itemAndID;
    order.user = DataManager::Instance().playerData.UserName;
    order.devOrderCode = VerumoSDK::VerumoApp::GenerateOrderNo();
    order.devParams = "";
    // The listener outlives this call, so it carries its own copy of the product id to compare
    // with.
    const std::string ordered = order.productId;
    auto listener = VerumoSDK::OnPayListener::Create(
        [ordered, logIds, paid = std::move(paid)](const std::string&, const std::string& productId) {
            if (logIds) {
                engine::Log::Info("paid product " + productId + ", ordered " + ordered);
            }
            // An empty `paid` is allowed: the report is then only logged, if at all.
            if (productId == ordered && paid) {
                // Queued on the event bus rather than run inside the SDK's own callback.
                EventManager::Dispatch(paid);
            }
        },
        [](std::int32_t, const std::string&) {});
    VerumoSDK::VerumoApp::Pay(order, listener);
}

std::string PriceText(double price) {
    return "$" + NumberToText(price);
}

}  // namespace screens
