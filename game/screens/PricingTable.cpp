/*
 * Holds the product rows in a map built in code and looks them up by id.
 */
#include "game/screens/PricingTable.h"

#include <stdexcept>

#include "shell/NumberText.h"

namespace {

// Fields not set here keep the struct's defaults, so this row's Rewards stays 0.
std::map<double, Class_PricingTable> MakeRows() {
    std::map<double, Class_PricingTable> rows;
    Class_PricingTable noAds;
    noAds.Id = 51000;
    noAds.Name = "NO ADS";
    noAds.Price = 3.99;
    noAds.Price_HKD = 28;
    noAds.itemIosID = "com.ios.dunmarrow.iap1";
    noAds.itemAndID = "com.and.dunmarrow.iap1";
    rows.emplace(noAds.Id, noAds);
    return rows;
}

}  // namespace

const std::map<double, Class_PricingTable>& PricingTable::list() {
    // Built on the first call and kept for the program's life, so returned references stay valid.
    static const std::map<double, Class_PricingTable> rows = MakeRows();
    return rows;
}

const Class_PricingTable& PricingTable::Get(double id) {
    // The double key must match exactly: 51000 is found, 51000.5 throws.
    auto it = list().find(id);
    if (it == list().end()) {
        throw std::out_of_range("PricingTable: no product " + NumberToText(id));
    }
    return it->second;
}
