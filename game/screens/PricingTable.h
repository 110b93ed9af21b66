#pragma once

#include <map>
#include <string>

// One in-app product as the price sheet lists it.
struct Class_PricingTable {
    double Id = 0;
    std::string Name;
    std::string Name_EN;
    std::string Type;
    std::string Fron;
    double FristDouble = 0;
    double reset = 0;
    double Limit = 0;
    double Rewards = 0;
    double Price = 0;
    double Price_HKD = 0;
    double OriginalPrice = 0;
    double Sale = 0;
    std::string itemIosID;
    std::string itemAndID;
};

// The in-app products by id, generated from the price sheet. Only the no-ads product exists.
class PricingTable {
public:
    // Id of the no-ads product.
    static constexpr double kNoAdsId = 51000;

    static const std::map<double, Class_PricingTable>& list();
    // The row of `id`; std::out_of_range when the sheet has none.
    static const Class_PricingTable& Get(double id);
};
