#pragma once

#include <string>

namespace VerumoSDK {

// The SDK server's signing salt and endpoint addresses, read from the settings asset
// (VerumoSettings) at every use, so a changed setting applies to the next request. The paths
// are appended to the base address directly: the base address ends in "/".
class Config {
public:
    // The settings field andAdjustToken.
    static std::string Key();
    // The settings field 正式服地址.
    static std::string serverUrl();

    static std::string getdate();
    static std::string uploadpm();
    static std::string getpm();
    static std::string getpmhist();
    static std::string feedback();
    // Addresses of the SDK server that nothing calls.
    static std::string log();
    static std::string uploadlog();
    static std::string setnickname();
};

}  // namespace VerumoSDK
