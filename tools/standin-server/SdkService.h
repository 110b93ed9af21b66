#pragma once

#include "tools/standin-server/SdkServer.h"
#include "tools/standin-server/StandinServer.h"

namespace standin {

// Puts the SDK server on the stand-in's port, under the host and salt of the SDK settings. The
// SDK server must outlive `server`.
void AddSdkService(StandinServer& server, SdkServer& sdk, const SdkServer::Settings& settings);

}  // namespace standin
