#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net/protocol/Json.h"

namespace standin {

// The stand-in's lasting state: one JSON document per name in <root>/store/, each replaced
// atomically, so a restarted server on the same root finds what it had, and append-only logs of
// one JSON value a line (<name>.jsonl). Not locked: the caller serialises access, and each name
// has one owner.
//
// A document that is there but does not parse is moved aside to <name>.json.damaged-N (never
// written over; the error names it) and the name starts afresh. One that cannot be read or moved
// aside is never replaced: writes to it fail until it reads again.
class GameStore {
public:
    // The deepest nesting of arrays and objects a document, or outside JSON bound for one, may
    // have: deeper values would overflow the stack when written or compared.
    static constexpr int kMaxDepth = 512;

    explicit GameStore(std::string root);

    // The folder of the documents and logs of a store on `root`.
    static std::string Folder(const std::string& root);

    // Before any store of the root writes: removes the temporaries of writes that a killed
    // process left in <root>/store/ and cuts a log's last line that such a write left torn.
    static void Tidy(const std::string& root);

    // The stored document, or an empty object when there is none (or it is unreadable).
    VerumoFW::Json Read(const std::string& name) const;
    // Replaces the document; false when it could not be written (the old one then stays).
    bool Write(const std::string& name, const VerumoFW::Json& document) const;
    // Adds the entries to the end of log `name`, on the disk before it returns; false when they
    // could not all be written (the log then ends as it did).
    bool Append(const std::string& name, const std::vector<VerumoFW::Json>& entries) const;
    // A number of series `series` never handed out before and at least `floor` (the next one by
    // the caller's own document), recorded before it is returned; nothing when it could not be.
    std::optional<std::int64_t> TakeId(const std::string& series, std::int64_t floor) const;

private:
    std::string Path(const std::string& name) const;
    // Moves a document that does not parse aside; its new path, or "" when it stayed.
    static std::string SetAside(const std::string& path);

    std::string folder_;
    // Names whose file is there but could not be read or moved aside: never written over.
    mutable std::set<std::string> blocked_;
};

}  // namespace standin
