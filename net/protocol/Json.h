#pragma once

#include <nlohmann/json.hpp>

namespace VerumoFW {

// JSON documents of the game-server client: the engine's JSON type, so replies can be read
// with the engine's JSON helpers.
using Json = nlohmann::json;

}  // namespace VerumoFW
