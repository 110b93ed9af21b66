#pragma once

#include <httplib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "net/protocol/Json.h"
#include "net/protocol/Params.h"
#include "net/protocol/Protocol.h"

namespace nettest {

inline constexpr char kFormType[] = "application/x-www-form-urlencoded";

// POSTs `path` with the query of `params` plus `time`, signed with `salt`, to the stand-in as
// host `host`: the reply checked for that time, or nothing (no answer, not 200, or not signed so).
inline std::optional<VerumoFW::Json> SendSigned(httplib::Client& client, const std::string& host,
                                                const std::string& path, VerumoFW::Params params, std::int64_t time,
                                                const std::string& salt, const std::string& body = "",
                                                const std::string& type = kFormType) {
    params.Add("time", std::to_string(time));
    const auto res = client.Post((path + VerumoFW::Protocol::SignedQuery(params, nullptr, salt)).c_str(),
                                 httplib::Headers{{"Host", host}}, body, type.c_str());
    return res && res->status == 200 ? VerumoFW::Protocol::CheckReply(res->body, time, false, salt) : std::nullopt;
}

}  // namespace nettest
