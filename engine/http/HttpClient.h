#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The one shared transfer engine behind every HttpRequest. All transfers run on a single
// non-blocking multi handle that the frame loop advances once per frame with Poll() (hooked by
// the first Send() under each frame loop, whoever sends); no call here ever waits on the
// network except Wait(), which tools and tests use between polls.
// The HTTP library is opened by the first Send(), on a thread of its own, so the frame that sends
// does not wait for it; requests sent meanwhile start at the first Poll() after it is open.
// Server names are looked up by HostResolver, never by the HTTP library: a name server that does
// not answer holds up only the requests that need it, and aborting or destroying them never
// waits for it.
// Use from one thread only (the game thread).
class HttpClient {
public:
    // Advances every running transfer and finishes those that ended. Never blocks.
    static void Poll();
    // Makes the frame loop call Poll() at the start of every frame's early update, unless it
    // does already. HttpRequest::Send() calls it, so transfers move on without any host object;
    // a new frame loop (which starts without systems) is hooked again by its first send.
    static void PollEachFrame();

    // Blocks until some transfer has activity or `max` has passed, then polls. For tools, tests
    // and benchmarks that drive transfers in a loop; never call it on the game thread.
    static void Wait(std::chrono::milliseconds max);

    // Number of transfers currently running, waiting for the library to open or for their
    // server's name.
    static std::size_t ActiveCount();

    // Routes connections of new requests elsewhere without changing their URLs or Host headers,
    // in libcurl's CONNECT_TO form "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT" (empty HOST and
    // PORT match every host and port: "::127.0.0.1:8080"). Lets tests and local tools point the
    // game's fixed server names at a server on loopback. An empty list restores normal routing.
    static void SetConnectTo(std::vector<std::string> rules);
    static const std::vector<std::string>& ConnectTo();
};

}  // namespace engine
