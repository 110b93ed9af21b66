/*
 * Turns host names into address text on background threads, so that the caller does not block on
 * DNS. Start answers from a cache when it can; otherwise a detached thread runs the current lookup
 * function, caches a success and fills the shared Lookup, which the caller polls with Done before
 * reading Answer. One mutex guards the function, generation and cache, and it is not held while a
 * lookup runs, so a slow name does not hold up other calls.
 */
#include "engine/http/HostResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kCacheTime = std::chrono::seconds(60);

// Keeps the order getaddrinfo gives, IPv4 and IPv6 mixed. The stream hint avoids one entry per
// socket type, and the search below drops duplicates that still come.
HostResolver::Addresses SystemLookup(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0) {
        return HostResolver::Addresses::Failure("Could not resolve host: " + host + " (" + gai_strerror(rc) + ")");
    }
    std::vector<std::string> addresses;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* bytes = nullptr;
        if (a->ai_family == AF_INET) {
            bytes = &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
        } else if (a->ai_family == AF_INET6) {
            bytes = &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr;
        }
        if (bytes != nullptr && inet_ntop(a->ai_family, bytes, text, sizeof text) != nullptr &&
            std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
            addresses.emplace_back(text);
        }
    }
    freeaddrinfo(found);
    if (addresses.empty()) {
        return HostResolver::Addresses::Failure("Could not resolve host: " + host + " (no address)");
    }
    return addresses;
}

struct Cached {
    Clock::time_point until;
    std::vector<std::string> addresses;
};

// Shared with the lookup threads, which may outlive main: never destroyed.
struct ResolverState {
    std::mutex mutex;
    HostResolver::Function function = SystemLookup;
    std::uint64_t generation = 0;  // moves on with every SetFunction, so late answers stay out
    std::map<std::string, Cached> cache;
};

ResolverState& State() {
    static ResolverState* state = new ResolverState();
    return *state;
}

// Host names ignore case, so "LocalHost" and "localhost" with port 80 share the key
// "localhost:80". Only ASCII letters are folded, whatever the locale.
std::string CacheKey(const std::string& host, int port) {
    std::string key;
    for (const char c : host) {
        key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return key + ":" + std::to_string(port);
}

}  // namespace

bool HostResolver::Lookup::Done() const {
    std::lock_guard lock(mutex_);
    return answer_.has_value();
}

// Gives a failure until Set has run; only Done tells that apart from a lookup that failed.
HostResolver::Addresses HostResolver::Lookup::Answer() const {
    std::lock_guard lock(mutex_);
    return answer_.value_or(Addresses::Failure("the lookup has not ended"));
}

void HostResolver::Lookup::Set(Addresses answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
}

std::shared_ptr<HostResolver::Lookup> HostResolver::Start(const std::string& host, int port) {
    auto lookup = std::make_shared<Lookup>();
    ResolverState& state = State();
    const std::string key = CacheKey(host, port);
    Function function;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(state.mutex);
        const auto it = state.cache.find(key);
        if (it != state.cache.end() && it->second.until > Clock::now()) {
            lookup->Set(it->second.addresses);
            return lookup;
        }
        // Copied under the lock, so the thread keeps a valid function even if SetFunction replaces
        // it meanwhile.
        function = state.function;
        generation = state.generation;
    }
    try {
        // Detached: nobody waits for it. It holds only what it owns and the state that is never
        // destroyed, so it may still be running when the process ends.
        std::thread([lookup, function, generation, host, port, key] {
            Addresses answer = function(host, port);
            // Failures are not cached, so the next Start for the name tries again.
            if (answer) {
                ResolverState& shared = State();
                std::lock_guard lock(shared.mutex);
                // An answer begun in generation 3 that ends after SetFunction made it 4 still
                // reaches its own caller, but not the cache.
                if (shared.generation == generation) {
                    shared.cache[key] = Cached{Clock::now() + kCacheTime, answer.value()};
                }
            }
            lookup->Set(std::move(answer));
        }).detach();
    } catch (const std::system_error&) {
        lookup->Set(Addresses::Failure("Could not resolve host: " + host + " (no thread for the lookup)"));
    }
    return lookup;
}

// An empty function restores the system lookup. Clearing the cache drops answers the previous
// function gave.
void HostResolver::SetFunction(Function function) {
    ResolverState& state = State();
    std::lock_guard lock(state.mutex);
    state.function = function ? std::move(function) : Function(SystemLookup);
    ++state.generation;
    state.cache.clear();
}

// inet_pton needs a terminated string, hence the copy. The 16 bytes of in6_addr hold a result of
// either family. A bracketed "[::1]" does not count as an address.
bool HostResolver::IsAddress(std::string_view host) {
    const std::string text(host);
    in6_addr bytes{};
    return inet_pton(AF_INET, text.c_str(), &bytes) == 1 || inet_pton(AF_INET6, text.c_str(), &bytes) == 1;
}

}  // namespace engine
