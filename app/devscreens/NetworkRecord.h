#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Archive.h"
#include "net/Network.h"

namespace VerumoFW {

// The game-server client's plain state as a cloud-save record, for the network test screen: the
// value fields of Network in their declared order, with the session record's values. The
// secrets are left out (the token, the account password, the session secret and the save
// password), so the record never carries them to the server. Reading one back fills a record of
// its own and never touches the client.
struct NetworkRecord {
    static constexpr std::string_view kTypeName = "Network";

    struct User {
        static constexpr std::string_view kTypeName = "UserData";
        std::string sid;
        std::string scode;
        std::string username;
        std::string kf;
        std::string country;
        std::string continent;
        std::string serip;
        std::string paramsip;
        std::string nickname;
        std::string uid;
        std::int32_t savever = 0;
        std::int32_t icon = 0;
        std::int32_t iconk = 0;
        std::string channel;

        void Serialize(engine::Archive& ar);
    };

    bool Pause = false;
    User userdata;
    std::int64_t cursertime = 0;
    std::int64_t day_end = 0;
    std::int64_t day_end_last = 0;
    std::int64_t week_end = 0;
    std::int64_t week_end_last = 0;
    std::int64_t month_end = 0;
    bool needUpdate = false;
    std::string storeid;
    std::int32_t updatelevel = 0;
    std::int64_t lastGetLevelTime = 0;
    std::int64_t lastGetLevelCacheTime = 0;

    // The record of the client's present state.
    static NetworkRecord Of(const Network& net);

    void Serialize(engine::Archive& ar);
};

}  // namespace VerumoFW
