#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// Looks host names up on threads of its own, so that no frame ever waits for a name server: a
// lookup nobody wants any more is left behind and ends on its thread whenever the name server
// answers or the system gives up. Answers are kept for a minute, as libcurl's own cache keeps
// them. Start() on one thread only (the game thread); a Lookup may be read on that thread while
// its own thread works.
class HostResolver {
public:
    // Numeric addresses ("192.0.2.7", "2001:db8::7"), or the text of the failure.
    using Addresses = Result<std::vector<std::string>>;
    // Blocks until it knows; runs on a lookup's thread.
    using Function = std::function<Addresses(const std::string& host, int port)>;

    class Lookup {
    public:
        bool Done() const;
        // Only once Done().
        Addresses Answer() const;

    private:
        friend class HostResolver;
        void Set(Addresses answer);

        mutable std::mutex mutex_;
        std::optional<Addresses> answer_;
    };

    // Starts looking `host` up for a connection to `port`; a cached answer is done at once.
    static std::shared_ptr<Lookup> Start(const std::string& host, int port);

    // Replaces the system's resolver (getaddrinfo) for the lookups started from now on and
    // forgets the cached answers; an empty function brings the system's back. For tests and
    // benchmarks.
    static void SetFunction(Function function);

    // A numeric IPv4 or IPv6 address (without brackets), which needs no lookup.
    static bool IsAddress(std::string_view host);
};

}  // namespace engine
