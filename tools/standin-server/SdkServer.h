#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Result.h"
#include "net/protocol/Json.h"
#include "tools/standin-server/GameStore.h"
#include <functional>

namespace standin {

// The stand-in's SDK server, on the host of the SDK settings' 正式服地址 and signed with their
// salt (andAdjustToken):
//   /api/cfgdate.php                  the stand-in's clock: systime, dend, wend, mend (next UTC midnight,
//                                     Monday and first of the month)
//   /api/cfgpm.php?act=uploadpm3      keeps the best ceng of each sid per kind and end time
//   /api/cfgpm.php?act=getpm2         the boards whose end is still ahead
//   /api/cfgpm.php?act=getpmhist2     the boards that ended at `end`
//   /api/cfgfeedback.php?act=feedback stores the feedback with data1 and data2 from the body
// Board queries pick rows by kind, group (0: every group), period and scope (country and
// continent when given), rank them by ceng, and answer code 1 with `list` ("pm_" keys, from
// `start`, at most `count`), `data` (the caller's own row) and, when asked, `sum`; code -1 when
// no row matches. Boards and feedback live in a GameStore of their own, <root>/sdk/store/
// (boards.json, feedback.jsonl), and outlast a restart. An upload or feedback that could not be
// stored answers code -1 with msg "not stored" (the protocol's one code for "not taken", which
// the SDK client reports as such) and changes nothing. Thread-safe.
class SdkServer {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // What the stand-in needs of the SDK settings asset.
    struct Settings {
        std::string host;  // of 正式服地址
        std::string salt;  // andAdjustToken
        // Reads the asset file; an error for a file that is not one.
        static engine::Result<Settings> LoadFile(const std::string& path);
    };

    // `clock`: the stand-in's clock in Unix seconds. Tidies what a killed run left in the store
    // and takes over the files that runs before the store kept in <root>/sdk/.
    SdkServer(std::string root, std::function<std::int64_t()> clock);

    bool Knows(const std::string& target) const;
    // The JSON reply text of a request to `target` whose signature was checked.
    std::string Answer(const std::string& target, const Pairs& query, const Pairs& body);

private:
    struct Row {
        std::string sid;
        std::int64_t ceng = 0;
        std::int64_t group = 0;
        std::string icon, iconk, nickname, ext1, ext2, country, continent;
        std::int64_t time = 0;
        std::int32_t pmType = 0;
        std::int64_t end = 0;
    };

    VerumoFW::Json Date() const;
    VerumoFW::Json Upload(const Pairs& query);
    VerumoFW::Json Board(const Pairs& query, bool history) const;
    VerumoFW::Json Feedback(const Pairs& query, const Pairs& body);
    // The boards of the store; on a root whose boards a run before the store kept in
    // <root>/sdk/boards.json, those, moved into the store.
    void Load(const std::string& folder);
    // False when the rows could not be stored.
    bool Save() const;
    static Row RowOf(const VerumoFW::Json& row);
    static VerumoFW::Json RowJson(const Row& row, std::int64_t rank);

    GameStore store_;
    std::function<std::int64_t()> clock_;
    mutable std::mutex mutex_;
    std::vector<Row> rows_;
};

}  // namespace standin
