#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "net/protocol/Json.h"
#include "tools/standin-server/GameStore.h"

namespace standin {

// The stand-in's game servers: accounts on the member server, the list of game servers s1-s4,
// server login, the server clock and one cloud save per account and server. Requests reach it
// after their signature was checked, routed by the Host header's first label ("member", "api",
// "s1".."sN") and the endpoint (path + "?act="). Accounts, sessions and saves live in a
// GameStore and outlast a restart on the same root; bans, busy servers and the clock are set
// through control addresses and last until a reset. Thread-safe.
//
// Control addresses (under /_standin/):
//   POST clock    systime=N   the server clock stands at N (Unix seconds); empty: the real clock
//   POST account  mname, state=ban|busy|ok, [server=sN]   server login of that account is
//                 refused (-3 ban, -1 busy) on that server, or on every server without one
class GameServers {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    enum class Kind { Login, Register, ServerList, Date, ServerLogin, Save, Load };
    struct Route {
        Kind kind;
        // Body fields that are part of the request's signature.
        std::vector<std::string> signedBody;
    };

    GameServers(std::string root, std::string salt, std::string loginConstant);

    // The endpoint a request to `host` and `target` reaches, or nullptr.
    const Route* Find(const std::string& host, const std::string& target) const;
    // The JSON reply text of a request whose signature was checked. A malformed request gets
    // its error code and changes nothing.
    std::string Answer(const Route& route, const std::string& host, const Pairs& query, const Pairs& body);
    // Handles the control address `what`; false when it is not one of these.
    bool Control(const std::string& what, const Pairs& form, std::string& answer);
    // Forgets bans, busy states and the set clock; the store stays.
    void Reset();

    // The servers' clock in Unix seconds: the one set through /_standin/clock, else the real one.
    std::int64_t Now() const;

    // The game servers' codes and addresses.
    static const std::vector<std::pair<std::string, std::string>>& Servers();

private:
    VerumoFW::Json Login(const Pairs& query);
    VerumoFW::Json Register(const Pairs& query);
    VerumoFW::Json ServerList() const;
    VerumoFW::Json Date() const;
    VerumoFW::Json ServerLogin(const std::string& server, const Pairs& query);
    VerumoFW::Json Save(const std::string& server, const Pairs& query, const Pairs& body);
    VerumoFW::Json Load(const std::string& server, const Pairs& query);

    std::string Hash(const std::string& text) const;
    std::string NewSecret();
    static std::string PlayerFile(const std::string& name);

    GameStore store_;
    std::string salt_;
    std::string loginConstant_;
    std::mutex mutex_;
    std::atomic<std::int64_t> clock_{0};  // 0: the real clock; read without the lock
    std::map<std::string, std::string> states_;  // "name" or "name|sN" -> ban or busy
    std::uint64_t counter_ = 0;
};

}  // namespace standin
