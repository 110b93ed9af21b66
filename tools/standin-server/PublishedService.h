#pragma once

#include "net/protocol/QovFWSettings.h"
#include "tools/standin-server/PublishedData.h"
#include "tools/standin-server/StandinServer.h"

namespace standin {

// Puts the published data on the stand-in's port: sheets on the member server, level-data sets on
// the SDK base address of `settings`, the rest on the api server, all with the game servers' salt.
// `data` must outlive `server`.
void AddPublishedService(StandinServer& server, PublishedData& data, const VerumoFW::QovFWSettings& settings);

}  // namespace standin
