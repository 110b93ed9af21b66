#pragma once

#include <string>

namespace VerumoSDK {

class QovSDK;

// Log forwarders for code that holds an SDK host; the host itself is not used.
struct Debugger {
    static void Log(QovSDK* host, const std::string& message);
    static void LogError(QovSDK* host, const std::string& message);
};

}  // namespace VerumoSDK
