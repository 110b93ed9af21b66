#pragma once

// The rules that decide what a screen offers: whether a paid action goes ahead, whether a board
// shows advertisements, whether the rating prompt opens.
namespace screens {

// Price of a restart, a hint and a skip.
inline constexpr int kActionPrice = 100;
// Coins of the level-pass pop-up's next button, and the extra of its rewarded advertisement.
inline constexpr int kPassCoins = 10;
inline constexpr int kDoubleExtraCoins = 20;
// From this level on the rating prompt may open.
inline constexpr double kRatingFromLevel = 5;

// A paid action goes ahead only with at least its price in coins.
constexpr bool CanAfford(int coins, int price) {
    return coins >= price;
}

// VIP players see neither the banner nor the interstitials.
constexpr bool ShowsAds(bool isVip) {
    return !isVip;
}

// Installs from a paid source are asked to rate from level 5 on until they have rated once.
constexpr bool AsksForRating(double level, bool isOrganic, bool isAppReviewed) {
    return level >= kRatingFromLevel && !isOrganic && !isAppReviewed;
}

}  // namespace screens
