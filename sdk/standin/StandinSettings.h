#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace standin {

// What the desktop stand-in of the native SDK answers. Read from a JSON file (see
// assets/Settings/SdkStandin.json for every key); tests set the fields directly. A text held as
// nullopt is sent to the game as a null String.
struct StandinSettings {
    enum class RewardOutcome { Reward, Close };
    enum class PayOutcome { Paid, Failed, Cancelled };
    enum class LoginOutcome { Success, Fail };
    struct Price {
        std::string priceLocale;
        std::string price;
    };

    // How the answers come: after this delay, on this many threads of the stand-in's own.
    int answerDelayMs = 200;
    int answerThreads = 2;

    // SDK start answer.
    std::optional<std::string> adid = std::string("00000000-0000-0000-0000-000000000000");
    bool isOrganic = true;
    std::optional<std::string> network = std::string("Organic");
    std::optional<std::string> adgroup = std::string();

    // Advertisements. A reward without a revenue is reported through onReward().
    bool rewardReady = true;
    RewardOutcome rewardOutcome = RewardOutcome::Reward;
    std::optional<double> rewardRevenue = 0.01;
    bool interstitialReady = true;

    // Purchases.
    PayOutcome payOutcome = PayOutcome::Paid;
    std::int32_t payFailedCode = 6;
    std::string payFailedMessage = "The payment failed";
    std::int32_t payCancelledCode = 1;
    std::string payCancelledMessage = "The user cancelled the payment";
    bool canPay = true;
    std::set<std::string> owned;            // product ids already bought (restore)
    std::map<std::string, Price> products;  // price rows by product id

    // Login.
    LoginOutcome loginOutcome = LoginOutcome::Success;
    std::int32_t loginCode = 1;
    std::string loginUid = "desktop-user";
    std::int32_t loginFailCode = 2;
    std::string loginFailMessage = "The login failed";
    bool loggedIn = false;

    // Device.
    std::string country = "US";
    // The application package's path (ApplicationInfo.sourceDir); empty: the running executable.
    std::string sourceDir;
    std::string adjustId;
    std::string fcmToken;
    std::optional<std::string> googleAdid = std::string("00000000-0000-0000-0000-000000000000");
    bool notificationPermission = true;

    // Offerwall: one onCredited per entry of `offerwallCredits`; the balance answer.
    std::vector<std::int32_t> offerwallCredits;
    std::int32_t offerwallBalance = 0;

    // SDK methods (by name) that raise a Java exception instead of answering.
    std::set<std::string> failingMethods;

    // Parses the settings; keys that are missing keep their defaults. Any key of the wrong type
    // or an unknown outcome makes the whole text an error that names the key.
    static engine::Result<StandinSettings> FromJson(const std::string& text);
    // Reads the file. A missing file gives the defaults; a damaged one gives the defaults and
    // logs why. The file is never written.
    static StandinSettings Load(const std::string& path);
};

}  // namespace standin
