/*
 * Forwards each message unchanged to the engine log, so a null host does no harm.
 */
#include "sdk/Debugger.h"

#include "engine/base/Log.h"

namespace VerumoSDK {

void Debugger::Log(QovSDK*, const std::string& message) {
    engine::Log::Info(message);
}

void Debugger::LogError(QovSDK*, const std::string& message) {
    engine::Log::Error(message);
}

}  // namespace VerumoSDK
