#pragma once

#include "net/protocol/ErrorCode.h"

namespace VerumoSDK {

// Error values of the SDK server client: the same names and values as the game-server client's.
struct ErrorCode : VerumoFW::ErrorCode {};

}  // namespace VerumoSDK
