#pragma once

#include "net/Network.h"
#include "net/protocol/ErrorCode.h"

namespace VerumoFW {

// The caller's callback, or one that does nothing when the caller gave none: every operation
// may be called without one.
template <typename Callback>
Callback OrIgnore(Callback callback) {
    if (!callback) {
        callback = [](auto&&...) {};
    }
    return callback;
}

// Answers a failed exchange (with the chain's error object) or one without a verified reply
// (Fail); true when the reply is there to read.
inline bool Answered(bool ok, const Network::Reply& reply, const Network::Callback& callback) {
    if (!ok) {
        callback(false, reply);
        return false;
    }
    if (!reply) {
        callback(false, Network::error_msg(ErrorCode::Fail));
        return false;
    }
    return true;
}

}  // namespace VerumoFW
