#pragma once

#include <functional>
#include <string>

#include "game/screens/PricingTable.h"

namespace screens {

// Buys a product row through the SDK: the order carries the row's store id, the player's login
// name and a new order number. When the store reports the ordered product as paid, `paid` runs
// on the game thread one event-bus pump later; a report for another product and failures change
// nothing. With `logIds` both product ids of a report are logged.
void BuyProduct(const Class_PricingTable& row, bool logIds, std::function<void()> paid);

// "${0}" with the price: 3.99 reads "$3.99".
std::string PriceText(double price);

}  // namespace screens
