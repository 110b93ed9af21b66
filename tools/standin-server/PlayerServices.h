#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/protocol/Json.h"
#include "tools/standin-server/GameStore.h"

namespace standin {

class StandinServer;

// The stand-in's answers to the player-facing endpoints of the game servers, by the host's first
// label ("api", "member", "sN", or "" for the order server on the bare domain):
//   sN   /zl.html?act=uploadpm2        keeps each sid's best ceng per kind and period `end`
//   sN   /zl.html?act=getpm2           the board of the first period still ahead
//   sN   /zl.html?act=getpmhist2       the board of the period that ended at `end`
//   sN   /zl.html?act=getmatch         the `count` rows nearest `ceng`, the caller left out
//   sN   /nickname.html?act=setnickname  nicknames per server: -1 taken, -2 no name or account
//   api  /api/mail.php?act=check       the player's mail after `lasttime` (mail ids)
//   api  /api/mail.php?act=gonggao     the notices after `lasttime`
//   member /servers.html?act=huodongv2 the events after `last`; -1 when there is none
//   api  /api/ddl_card.php?act=use3    gift codes: -4 unknown, -2 used, else 1 with the `cid` sent
//   api  /api/feedback.php?act=feedback  stores the message; -1 when it is empty
//   api  /api/vade.php?act=uploadlog   appends the records of the body's "data" to the action log;
//                                      -1 when malformed or nested deeper than GameStore::kMaxDepth
//   ""   /order.html?act=add           orders by order number (the seventh value of `ext`):
//                                      -1 repeated, -3 malformed
// Boards rank by ceng (ties: the earlier upload first) and answer code 1 with `list` (rows
// from `start`, at most `count`, each with its `rank`) and, when asked, `sum`; a request
// without its numbers gets -1. A scope is the country (when given) and the continent (when
// given). Everything lives in the GameStore and outlasts a restart; a change that cannot be stored
// answers code 0 (a control post 500) and is not kept. Thread-safe.
//
// Control addresses (under /_standin/), answering the new item's id:
//   POST mail      userid, [scode], title, content, [lang]   mail to one player ("all": everyone)
//   POST notice    title, content, [lang]
//   POST event     name, content
//   POST giftcode  code, [reward]
class PlayerServices {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // `clock`: the stand-in's clock in Unix seconds.
    PlayerServices(std::string root, std::function<std::int64_t()> clock);

    // Whether a request to `target` on a host of first label `label` is one of these endpoints.
    static bool Knows(const std::string& label, const std::string& target);
    // The JSON reply text of a request whose signature was checked.
    std::string Answer(const std::string& label, const std::string& target, const Pairs& query, const Pairs& body);
    // The HTTP status of control address `what` (0: not one of these), with its answer text.
    int Control(const std::string& what, const Pairs& form, std::string& answer);

    // Adds a service for each host these endpoints live on under `domain` ("qov.verumo.example").
    static void AddTo(StandinServer& server, PlayerServices& services, const std::string& domain,
                      const std::string& salt);

private:
    VerumoFW::Json UploadPM(const std::string& server, const Pairs& query);
    VerumoFW::Json Board(const std::string& server, const Pairs& query, bool history);
    VerumoFW::Json Match(const std::string& server, const Pairs& query);
    VerumoFW::Json SetNickname(const std::string& server, const Pairs& query);
    VerumoFW::Json Mail(const Pairs& query, bool notices);
    VerumoFW::Json Events(const Pairs& query);
    VerumoFW::Json GiftCode(const Pairs& query);
    VerumoFW::Json Keep(const std::string& name, VerumoFW::Json entry);
    VerumoFW::Json UploadLog(const Pairs& query, const Pairs& body);
    VerumoFW::Json Order(const Pairs& query);

    // The rows of one period's board in rank order, scoped to the query.
    std::vector<VerumoFW::Json> Ranked(const VerumoFW::Json& rows, const Pairs& query) const;
    // A stored document, read once and then kept; Save writes it back.
    VerumoFW::Json& Doc(const std::string& name);
    // False when the document could not be stored: it is then dropped from memory, and
    // references from Doc no longer hold.
    bool Save(const std::string& name);
    // Appends `item` to the list of document `name` with the next id; that id, or nothing when
    // it could not be stored.
    std::optional<std::int64_t> Post(const std::string& name, VerumoFW::Json item);

    GameStore store_;
    std::function<std::int64_t()> clock_;
    std::mutex mutex_;
    std::map<std::string, VerumoFW::Json> docs_;
};

}  // namespace standin
