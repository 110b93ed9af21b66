#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/protocol/Json.h"
#include "net/protocol/Params.h"
#include "tools/standin-server/GameServers.h"
#include "tools/standin-server/SlowClientGuard.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace standin {

// A local stand-in for the game's servers on 127.0.0.1: it checks the signature of every
// request, answers the framework's endpoints with signed replies, serves files with byte ranges
// from <root>/files (to GET, HEAD and POST), records every request, and plays scripted faults.
// Every request goes to <root>/requests.jsonl (owner-only: it holds passwords and secrets), one
// record a line; memory keeps the latest kRecordWindow. A body longer than kRecordedBodyBytes is
// recorded cut to that many bytes, with its full length (bodyBytes) and MD5 (bodyMd5).
// Endpoints are named by
// path plus "?act=" + act ("/api/vade.php?act=log"); files by their path ("/uploadfiles/a.bin").
//
// Like the servers, it refuses what they refuse: endpoints answer POST only (405 otherwise), a
// wrong signature gets 403, and a `time` that is not a number or lies more than the time window
// from the stand-in's clock (the one /_standin/clock sets) plus the shared offset gets the signed
// reply {"code":-100,...} (kTimeRefusedCode). The time "0" passes only on the two cacheable
// endpoints that send it (configuration sheets and level data). Recorded texts that are not
// UTF-8 keep their bytes as \xNN escapes (and their backslashes doubled).
//
// Control addresses under /_standin/ (not signed, not recorded); those that change something
// answer POST only (405 otherwise):
//   GET  /_standin/requests                 the latest recorded requests as a JSON array
//   POST /_standin/reset                    forget requests, faults and scripted replies
//   POST /_standin/fault   target, kind, [count=1, -1 for always], [ms], [bytes], [status],
//                          [location]
//        kinds: badsign (reply signature wrong), status500, delay (ms before answering),
//        drop (connection closed without an answer), truncate (half the body, then closed),
//        fullrange (a ranged file request gets the whole file with 200), nolength (no
//        Content-Length), slow (the body in 1 KiB pieces, ms apart), stall (the first 1 KiB,
//        then silence for ms, then closed), huge (a correctly signed reply padded to `bytes`),
//        redirect (answers `status`, default 302, with the header Location: `location`),
//        shiftrange (a ranged file request gets the part from byte `bytes` on, whatever it asked)
//   POST /_standin/reply   target, json, [signed=comma-separated body fields that are signed]
//   ANY  /_standin/echo                     the request itself as JSON (method, target, headers, body)
//   POST /_standin/stop                     ends the server
//   POST /_standin/clock, /_standin/account  the game servers' clock and account states (GameServers)
//
// The other control posts must be UTF-8 text (400 otherwise): what they carry is stored.
//
// Requests that no scripted reply answers go to the game servers (GameServers), by host and
// endpoint. A server parameter "&sip=" that the client puts before its signed query is not
// part of the signature.
//
// Further servers can share the port (AddService): requests whose Host names one of them are
// checked and signed with that server's own salt and answered by it. Several services may share
// a host, each answering its own endpoints, and may add control addresses.
class StandinServer {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // A server reached by its host name. Scripted replies still win over its answers; a
    // request that a scripted fault loses before it arrives (status500, drop) is not answered.
    struct Service {
        std::string host;
        std::string salt;
        std::function<bool(const std::string& target)> knows;
        // The JSON reply text for a request whose signature was checked.
        std::function<std::string(const std::string& target, const Pairs& query, const Pairs& body)> answer;
        // Optional: its control addresses under /_standin/; the HTTP status (0: not one of them)
        // and the answer text.
        std::function<int(const std::string& what, const Pairs& form, std::string& answer)> control;
    };
    // Wide enough for the zone skew of the client's clock.
    static constexpr std::int64_t kDefaultTimeWindow = 86400;
    // The `code` of the signed refusal of a request time outside the window: no endpoint gives it
    // a meaning (each uses -1 to -4 for its own answers), so the client reports it as Unknown.
    static constexpr int kTimeRefusedCode = -100;

    struct Settings {
        std::string salt;
        std::string root;
        // The login constant whose MD5 account logins must send.
        std::string loginConstant;
        // Seconds the client adds to its clock to form a request's time.
        std::int64_t timeOffset = 0;
        // How far a request's time may lie from the stand-in's clock; 0 turns the check off.
        std::int64_t timeWindow = kDefaultTimeWindow;
    };
    // Connections served at the same time, and how long a silent one may hold its worker.
    static constexpr int kWorkers = 64;
    // Connections waiting to be accepted: enough that many clients connecting at once never
    // wait for a second try of their connection request.
    static constexpr int kListenBacklog = 128;
    static constexpr int kSocketTimeoutSeconds = 5;
    // httplib's time-out is per read: beyond it, a request must arrive whole within this much of
    // its connection's opening or last answer, and at most kMaxWaitingClients connections may
    // wait longer than a second for theirs (SlowClientGuard), so that slow clients cannot hold
    // every worker.
    static constexpr int kRequestDeadlineSeconds = 10;
    static constexpr int kMaxWaitingClients = kWorkers / 4;
    // Largest request body taken (413 above).
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024 * 1024;
    // Records kept in memory, as the SDK stand-in keeps its latest calls; the file keeps all.
    static constexpr std::size_t kRecordWindow = 1000;
    // Body bytes a record keeps; the rest is only measured.
    static constexpr std::size_t kRecordedBodyBytes = 16 * 1024;

    explicit StandinServer(Settings settings);
    ~StandinServer();

    // Binds 127.0.0.1 on `port` (0 picks a free one); the bound port, or -1.
    int Bind(int port);
    // Before Run().
    void AddService(Service service);
    // The stand-in's clock in Unix seconds (set through /_standin/clock, else the real one).
    std::int64_t Now() const { return games_.Now(); }
    // Serves until Stop().
    void Run();
    void Stop();

private:
    struct Fault {
        std::string kind;
        int count = 1;
        int ms = 0;
        std::size_t bytes = 0;
        int status = 0;
        std::string location;
    };
    struct Endpoint {
        std::string reply;                    // JSON text, signed on the way out
        std::vector<std::string> signedBody;  // POST fields that are part of the signature
    };

    void Handle(const httplib::Request& req, httplib::Response& res);
    void HandleControl(const httplib::Request& req, httplib::Response& res);
    // Hands /_standin/<what> to the first service that takes it; false when none does.
    bool ServiceControl(const std::string& what, const Pairs& form, httplib::Response& res);
    bool ServeFile(const httplib::Request& req, httplib::Response& res, const std::string& filePath,
                   const Fault* fault);
    // Sends `reply` signed for the request's time, or plays the scripted fault.
    void Answer(const httplib::Request& req, httplib::Response& res, const std::string& reply,
                const VerumoFW::Params& query, const Fault* fault, const std::string& salt);
    // The service for the request's Host that knows `target` (several may share a host), else
    // the first for that Host, or nullptr.
    const Service* ServiceFor(const httplib::Request& req, const std::string& target) const;
    // The status of the services' control address `what` (0 when none has it), with its answer.
    int ServiceControl(const std::string& what, const Pairs& form, std::string& answer) const;
    // Takes one use of the first fault scripted for `target`; false when there is none.
    bool TakeFault(const std::string& target, Fault& out);
    // Writes the record to the request log and the window; takes no lock of the server's.
    void Record(VerumoFW::Json record);
    // Whether a request's `time` passes the window check on the endpoint `target`.
    bool TimeAccepted(const VerumoFW::Params& query, const std::string& target) const;

    Settings settings_;
    std::unique_ptr<httplib::Server> server_;
    int listenSocket_ = -1;
    int port_ = -1;
    GameServers games_;
    SlowClientGuard slowClients_;
    std::mutex mutex_;
    std::map<std::string, std::deque<Fault>> faults_;
    std::map<std::string, Endpoint> endpoints_;
    std::vector<Service> services_;
    std::mutex recordsMutex_;             // the window alone
    std::deque<VerumoFW::Json> records_;  // the latest kRecordWindow records
    int requestLog_ = -1;                 // <root>/requests.jsonl, appended one whole line a write
    std::atomic<bool> logFailed_{false};  // a failed log write is reported once
};

}  // namespace standin
