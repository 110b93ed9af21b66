#pragma once

#include <string>

#include "net/protocol/Json.h"

namespace standin {

// The stand-in's lasting state: one JSON document per name in <root>/store/, each replaced
// atomically, so a restarted server on the same root finds what it had. Not locked: the caller
// serialises access.
class GameStore {
public:
    explicit GameStore(std::string root);

    // The stored document, or an empty object when there is none (or it is unreadable).
    VerumoFW::Json Read(const std::string& name) const;
    // Replaces the document; false when it could not be written (the old one then stays).
    bool Write(const std::string& name, const VerumoFW::Json& document) const;

private:
    std::string Path(const std::string& name) const;

    std::string folder_;
};

}  // namespace standin
