#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "net/protocol/Json.h"
#include "tools/standin-server/GameStore.h"

namespace standin {

// What the servers publish for the game rather than for one player, and the player's own saved
// levels. Endpoints (path + "?act="):
//   /servers.html?act=gameexcel  (member server)  configuration sheet `code`
//   /api/level.php?act=getpass   (SDK server)     level-data set `code`
//       both: code 1 with the set (its `updtime` and `data`) when the caller's `updtime` is
//       older, 0 when it holds this version already, -1 when there is no such set
//   /api/level.php?act=getlevel  (api server)     level records of `mode` from `start`, at most
//       `limit`: those the caller lacks (outside `laststart`..`lastend`) or holds in an older
//       version (`updtime` later than the caller's), as code 1 with `list`; -1 when none
//   /api/vade.php?act=levelconfig                 code 1 with `list`: each mode, its level count
//       and change time
//   /api/level.php?act=savelevel                  keeps `ldata` (body) and the other query
//       fields under `id`: 1, or -1 for an empty id or level
//   /api/level.php?act=loadlevel                  code 1 with the saved level of `id`, -1 when none
//   /api/vade.php?act=verlist                     code 1 with `list`: the versions whose `level`
//       is at most the caller's `level`
// Everything lives in the stand-in's store (published-*.json) and outlasts a restart; a store
// without sheets is seeded at start with the sheets "sorrelgatev101" and "updatetest" (listing the
// seed bundle), the level-data set "leveldata", the levels of mode "classic" and two versions.
// Thread-safe.
//
// Control addresses (POST /_standin/...):
//   publish  kind=sheet|leveldata, code, json   replaces a set (its `updtime` is the clock's
//            now unless it has one)
//   levels   mode, json (an array of records with `levelnum`)   replaces the mode's records
class PublishedData {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    enum class Kind { Sheet, LevelData, Levels, LevelConfig, SaveLevel, LoadLevel, Versions };

    // The bundle the seed's "updatetest" sheet lists, served at
    // /uploadfiles/<package>/<kSeedBundleName>.
    static constexpr const char* kSeedBundleName = "sorrelgate.ab";

    // `clock`: the stand-in's clock in Unix seconds. `seedBundle`: a bundle file copied to
    // <root>/files/uploadfiles/<package>/ at start when missing ("" : none).
    PublishedData(std::string root, std::function<std::int64_t()> clock, const std::string& seedBundle,
                  const std::string& package);

    // The endpoint of `target`, or nothing.
    static std::optional<Kind> Find(const std::string& target);
    // The JSON reply text of a request whose signature was checked.
    std::string Answer(Kind kind, const Pairs& query, const Pairs& body);
    // Handles the control address `what`: its HTTP status, 0 when it is not one of these.
    int Control(const std::string& what, const Pairs& form, std::string& answer);

private:
    VerumoFW::Json PublishedSet(const char* document, const Pairs& query) const;
    VerumoFW::Json Levels(const Pairs& query) const;
    VerumoFW::Json LevelConfig() const;
    VerumoFW::Json SaveLevel(const Pairs& query, const Pairs& body);
    VerumoFW::Json LoadLevel(const Pairs& query) const;
    VerumoFW::Json Versions(const Pairs& query) const;
    void Seed(const std::string& root, const std::string& seedBundle, const std::string& package);

    GameStore store_;
    std::function<std::int64_t()> clock_;
    mutable std::mutex mutex_;
};

}  // namespace standin
