/*
 * Wraps an operation's callback so that it receives either the verified reply or an error object,
 * with the reply's `code` translated through the table.
 */
#include "net/ReplyCodes.h"

#include <algorithm>

#include "engine/base/Json.h"

namespace VerumoFW {

Network::Callback ReplyCodes::Answer(Network::Callback callback) const {
    // The table is copied into the closure, which may therefore run after the ReplyCodes object is
    // gone.
    return [table = *this, callback = std::move(callback)](bool ok, const Network::Reply& reply) {
        if (!callback) {
            return;
        }
        if (!ok) {
            callback(false, Network::error_msg(ErrorCode::NoNetwork));
            return;
        }
        if (!reply) {
            callback(false, Network::error_msg(ErrorCode::Fail));
            return;
        }
        const auto code = engine::Json::FindInt(*reply, "code");
        // The first entry wins if a code is listed twice. With codes {{1, OK}}, code 1 passes the
        // reply on and code 2 answers `otherwise`.
        const auto it = std::find_if(table.codes.begin(), table.codes.end(),
                                     [&](const auto& entry) { return code == entry.first; });
        const int answer = it == table.codes.end() ? table.otherwise : it->second;
        if (answer == ErrorCode::OK) {
            callback(true, reply);
        } else {
            callback(false, Network::error_msg(answer));
        }
    };
}

}  // namespace VerumoFW
