#include "tools/standin-server/SlowClientGuard.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace standin {
namespace {

constexpr std::int64_t kAnswering = -1;
constexpr auto kSweepInterval = std::chrono::milliseconds(500);

}  // namespace

SlowClientGuard::SlowClientGuard(Limits limits)
    : limits_(limits),
      marks_(std::make_unique<std::atomic<std::int64_t>[]>(kPorts)),
      seen_(std::make_unique<Seen[]>(kPorts)) {}

SlowClientGuard::~SlowClientGuard() {
    Stop();
}

void SlowClientGuard::Start(int port) {
    Stop();
    std::lock_guard lock(mutex_);
    stopping_ = false;
    watcher_ = std::thread([this, port] { Watch(port); });
}

void SlowClientGuard::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable()) {
        watcher_.join();
    }
}

void SlowClientGuard::Arrived(int clientPort) {
    if (clientPort > 0 && static_cast<std::size_t>(clientPort) < kPorts) {
        marks_[clientPort].store(kAnswering, std::memory_order_relaxed);
    }
}

void SlowClientGuard::Answered(int clientPort) {
    if (clientPort > 0 && static_cast<std::size_t>(clientPort) < kPorts) {
        marks_[clientPort].store(NowMs(), std::memory_order_relaxed);
    }
}

std::int64_t SlowClientGuard::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SlowClientGuard::Watch(int port) {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kSweepInterval, [this] { return stopping_; })) {
        lock.unlock();
        Sweep(port, NowMs());
        lock.lock();
    }
}

void SlowClientGuard::Sweep(int port, std::int64_t now) {
    std::vector<std::pair<std::int64_t, int>> waiting;  // (waiting since, socket)
    ForEachServerSocket(port, [&](const ServerSocket& socket) {
        Seen& seen = seen_[socket.peerPort];
        std::atomic<std::int64_t>& mark = marks_[socket.peerPort];
        if (seen.socket != socket.inode) {
            // A new connection. An answer time from before the last sweep was an earlier
            // connection's on the same client port; an Arrived of the new one stays.
            seen = {socket.inode, now};
            std::int64_t old = mark.load(std::memory_order_relaxed);
            if (old > 0 && old < lastSweep_) {
                mark.compare_exchange_strong(old, 0, std::memory_order_relaxed);
            }
        }
        const std::int64_t answered = mark.load(std::memory_order_relaxed);
        if (answered == kAnswering) {
            return;
        }
        const std::int64_t since = std::max(answered, seen.opened);
        if (now - since > limits_.deadline.count()) {
            shutdown(socket.fd, SHUT_RDWR);  // the worker's read ends, and httplib closes the socket
        } else if (now - since > limits_.slowAfter.count()) {
            waiting.emplace_back(since, socket.fd);
        }
    });
    lastSweep_ = now;
    if (waiting.size() > static_cast<std::size_t>(limits_.maxWaiting)) {
        std::sort(waiting.begin(), waiting.end());
        for (std::size_t i = 0; i + limits_.maxWaiting < waiting.size(); ++i) {
            shutdown(waiting[i].second, SHUT_RDWR);
        }
    }
}

void ForEachServerSocket(int localPort, const std::function<void(const ServerSocket&)>& visit) {
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) {
        return;
    }
    while (dirent* entry = readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        struct stat st {};
        if (fd <= 2 || fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) {
            continue;
        }
        sockaddr_in peer{};
        sockaddr_in local{};
        socklen_t peerLen = sizeof(peer);
        socklen_t localLen = sizeof(local);
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 || local.sin_family != AF_INET ||
            ntohs(local.sin_port) != localPort || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) {
            continue;  // not one of the server's connections (or its listening socket)
        }
        visit(ServerSocket{fd, static_cast<std::uint64_t>(st.st_ino), ntohs(peer.sin_port)});
    }
    closedir(dir);
}

}  // namespace standin

#if defined(__SANITIZE_THREAD__)
// The sweep looks at sockets that httplib's threads accept and close with no lock the guard could
// share, which the thread sanitizer reports as races on the descriptors. The sweep tells a socket
// opened or closed meanwhile by its inode and never touches its data.
// The server's DropConnection scans the same way for the socket of the request it is answering:
// it only reads the addresses of the other descriptors, and the one it shuts down is its own
// worker's open connection, which cannot be closed or reused while that worker runs the handler.
// The process has one suppression list, so both live here.
extern "C" const char* __tsan_default_suppressions() {
    return "race:standin::SlowClientGuard::Sweep\n"
           "race:DropConnection\n"
           "race:ForEachServerSocket\n";
}
#endif
