#pragma once

#include <utility>
#include <vector>

#include "net/Network.h"
#include "net/protocol/ErrorCode.h"

namespace VerumoFW {

// How an operation reads the `code` of a verified reply: each listed code maps to the error
// value it answers with, ErrorCode::OK meaning (true, the reply); any other code answers
// `otherwise`. A failed exchange answers NoNetwork and an unverified reply Fail. A missing
// callback is allowed.
struct ReplyCodes {
    std::vector<std::pair<int, int>> codes;
    int otherwise = ErrorCode::Unknown;

    Network::Callback Answer(Network::Callback callback) const;
};

}  // namespace VerumoFW
