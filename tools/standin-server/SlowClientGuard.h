#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace standin {

// Keeps slow clients from holding the server's workers. httplib's time-out is per read, so a
// client that sends one byte of its request every few seconds keeps a worker forever, and as
// many such clients as there are workers keep every other request waiting. The guard watches
// the server's open connections (by their sockets, twice a second) and closes:
//   - a connection whose request has not arrived whole `deadline` after it opened or after its
//     last answer was sent;
//   - past `maxWaiting` connections that have waited longer than `slowAfter` for their request,
//     the ones that have waited longest, so the other workers stay free for requests that
//     arrive promptly.
// A connection whose request is being answered is never closed. The server reports requests
// by the client's port: Arrived when one has been read, Answered when its answer has gone out.
// Both are lock-free.
class SlowClientGuard {
public:
    struct Limits {
        std::chrono::milliseconds deadline{10000};
        std::chrono::milliseconds slowAfter{1000};
        int maxWaiting = 16;
    };

    explicit SlowClientGuard(Limits limits);
    ~SlowClientGuard();
    SlowClientGuard(const SlowClientGuard&) = delete;
    SlowClientGuard& operator=(const SlowClientGuard&) = delete;

    // Watches connections accepted on the local `port` until Stop().
    void Start(int port);
    void Stop();

    void Arrived(int clientPort);
    void Answered(int clientPort);

private:
    static constexpr std::size_t kPorts = 65536;
    struct Seen {
        std::uint64_t socket = 0;  // the socket's inode: tells a new connection on a reused port
        std::int64_t opened = 0;   // when it was first seen, ms
    };

    void Watch(int port);
    // Closes the connections over the limits; `now` in ms.
    void Sweep(int port, std::int64_t now);
    static std::int64_t NowMs();

    Limits limits_;
    // Per client port: kAnswering, or the ms of the last answer sent (0: none yet).
    std::unique_ptr<std::atomic<std::int64_t>[]> marks_;
    std::unique_ptr<Seen[]> seen_;  // the watcher's own
    std::int64_t lastSweep_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread watcher_;
};

// One connected IPv4 socket of this process, as /proc/self/fd lists it.
struct ServerSocket {
    int fd = -1;
    std::uint64_t inode = 0;  // tells a socket apart from a later one on the same descriptor
    int peerPort = 0;
};

// Calls `visit` for every connected socket of this process whose local port is `localPort`:
// the server's connections, found without help from the HTTP library that owns them.
void ForEachServerSocket(int localPort, const std::function<void(const ServerSocket&)>& visit);

}  // namespace standin
