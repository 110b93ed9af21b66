#pragma once

#include <string>

namespace VerumoFW {

// Paths on the chosen game server, appended to `cur_serverurl`, which server login fills in.
struct ServerConfig {
    static inline std::string serloginurl = "server.html?act=login";
    static inline std::string savedataurl = "data.html?act=save4";
    static inline std::string loaddataurl = "data.html?act=load3";
    static inline std::string setnickname = "nickname.html?act=setnickname";
    static inline std::string uploadpm = "zl.html?act=uploadpm2";
    static inline std::string getpm = "zl.html?act=getpm2";
    static inline std::string getpmhist = "zl.html?act=getpmhist2";
    static inline std::string getmatch = "zl.html?act=getmatch";
    // Base address of the chosen game server; empty until server login.
    static inline std::string cur_serverurl;
};

}  // namespace VerumoFW
