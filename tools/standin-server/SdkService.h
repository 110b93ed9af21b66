#pragma once

#include <memory>

#include "tools/standin-server/SdkServer.h"
#include "tools/standin-server/StandinClock.h"
#include "tools/standin-server/StandinServer.h"

namespace standin {

// Puts the SDK server on the stand-in's port, under the host and salt of the SDK settings, with
// the stand-in's clock behind /_standin/clock. The clock and the SDK server must outlive `server`.
void AddSdkService(StandinServer& server, SdkServer& sdk, StandinClock& clock,
                   const SdkServer::Settings& settings);

}  // namespace standin
