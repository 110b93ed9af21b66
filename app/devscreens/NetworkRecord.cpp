/*
 * Copies selected values of the client's state into a separate record and names them for the
 * archive. One Serialize per type serves both saving and loading, so the key strings are part of
 * the stored format, and renaming one would leave an existing save without a match for it.
 */
#include "app/devscreens/NetworkRecord.h"

#include "engine/base/Archive.h"

namespace VerumoFW {

void NetworkRecord::User::Serialize(engine::Archive& ar) {
    ar.Field("sid", sid);
    ar.Field("scode", scode);
    ar.Field("username", username);
    ar.Field("kf", kf);
    ar.Field("country", country);
    ar.Field("continent", continent);
    ar.Field("serip", serip);
    ar.Field("paramsip", paramsip);
    ar.Field("nickname", nickname);
    ar.Field("uid", uid);
    ar.Field("savever", savever);
    ar.Field("icon", icon);
    ar.Field("iconk", iconk);
    ar.Field("channel", channel);
}

void NetworkRecord::Serialize(engine::Archive& ar) {
    ar.Field("Pause", Pause);
    ar.Field("userdata", userdata);
    ar.Field("cursertime", cursertime);
    ar.Field("day_end", day_end);
    ar.Field("day_end_last", day_end_last);
    ar.Field("week_end", week_end);
    ar.Field("week_end_last", week_end_last);
    ar.Field("month_end", month_end);
    ar.Field("needUpdate", needUpdate);
    ar.Field("storeid", storeid);
    ar.Field("updatelevel", updatelevel);
    ar.Field("lastGetLevelTime", lastGetLevelTime);
    ar.Field("lastGetLevelCacheTime", lastGetLevelCacheTime);
}

NetworkRecord NetworkRecord::Of(const Network& net) {
    NetworkRecord r;
    r.Pause = net.Pause;
    const Network::UserData& u = net.userdata;
    // The values go in by position, so they must follow the declaration order in User. Most are
    // strings, and two swapped ones would still compile: with username and kf exchanged, each
    // would be saved under the other's key.
    r.userdata = {u.sid,      u.scode,    u.username, u.kf,      u.country, u.continent, u.serip,
                  u.paramsip, u.nickname, u.uid,      u.savever, u.icon,    u.iconk,     u.channel};
    r.cursertime = net.cursertime;
    r.day_end = net.day_end;
    r.day_end_last = net.day_end_last;
    r.week_end = net.week_end;
    r.week_end_last = net.week_end_last;
    r.month_end = net.month_end;
    r.needUpdate = net.needUpdate;
    r.storeid = net.storeid;
    r.updatelevel = net.updatelevel;
    r.lastGetLevelTime = net.lastGetLevelTime;
    r.lastGetLevelCacheTime = net.lastGetLevelCacheTime;
    return r;
}

}  // namespace VerumoFW
