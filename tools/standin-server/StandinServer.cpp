#include "tools/standin-server/StandinServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <httplib.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <chrono>
#include <mutex>
#include <optional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/base/Utf8.h"
#include "net/protocol/DataFolder.h"
#include "net/protocol/Protocol.h"

namespace standin {
namespace {

using VerumoFW::Json;
using VerumoFW::Params;
using VerumoFW::Protocol;

constexpr char kTextType[] = "text/plain; charset=utf-8";

// Splits "a=1&b=2" into decoded pairs in their order; empty pieces are skipped. The values are
// the exact bytes that were escaped, as the client signed them: they need not be UTF-8.
std::vector<std::pair<std::string, std::string>> ParsePairs(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos) {
                out.emplace_back(Protocol::UrlDecodeBytes(pair), "");
            } else {
                out.emplace_back(Protocol::UrlDecodeBytes(pair.substr(0, eq)),
                                 Protocol::UrlDecodeBytes(pair.substr(eq + 1)));
            }
        }
        if (amp == std::string_view::npos) {
            break;
        }
        text.remove_prefix(amp + 1);
    }
    return out;
}

// The pairs as texts the game servers' records can hold: pieces that are not UTF-8 become U+FFFD.
std::vector<std::pair<std::string, std::string>> Readable(std::vector<std::pair<std::string, std::string>> pairs) {
    for (auto& [k, v] : pairs) {
        k = engine::Utf8::Sanitize(k);
        v = engine::Utf8::Sanitize(v);
    }
    return pairs;
}

std::string Lookup(const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view key) {
    for (const auto& [k, v] : pairs) {
        if (k == key) {
            return v;
        }
    }
    return {};
}

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is ill-formed.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// A request's bytes as a text the record can hold: UTF-8 comes through unchanged; otherwise
// every byte of an ill-formed piece becomes \xNN and every backslash \\, so nothing is lost.
std::string RecordText(std::string_view bytes) {
    bool valid = true;
    for (std::size_t i = 0; i < bytes.size() && valid;) {
        const std::size_t n = Utf8SequenceLength(bytes.substr(i));
        valid = n > 0;
        i += n;
    }
    if (valid) {
        return std::string(bytes);
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8SequenceLength(bytes.substr(i));
        if (n == 0) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
            ++i;
        } else if (bytes[i] == '\\') {
            out += "\\\\";
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

// The endpoints whose requests carry the fixed time 0: the client caches their replies and checks
// them, and the cache files, for that time. Everywhere else 0 is a time like any other, so a
// recorded request cannot be replayed for the whole window.
bool IsFixedTimeTarget(const std::string& target) {
    return target == "/servers.html?act=gameexcel" || target == "/api/level.php?act=getpass";
}

// The body as a record keeps it: whole when short, else its first bytes (cut where a UTF-8
// sequence starts) with its length and digest, so a record stays small whatever was sent.
void RecordBody(Json& record, std::string_view body, std::size_t keep) {
    if (body.size() <= keep) {
        record["body"] = RecordText(body);
        return;
    }
    std::size_t cut = keep;
    while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    record["body"] = RecordText(body.substr(0, cut));
    record["bodyBytes"] = body.size();
    record["bodyMd5"] = Protocol::Md5(body);
}

// The first key or value of `form` that is not UTF-8, or nullptr.
const std::string* FirstNonText(const std::vector<std::pair<std::string, std::string>>& form) {
    for (const auto& [k, v] : form) {
        if (!engine::Utf8::IsValid(k)) {
            return &k;
        }
        if (!engine::Utf8::IsValid(v)) {
            return &v;
        }
    }
    return nullptr;
}

// A request time as the servers read it: optional minus sign and decimal digits only.
std::optional<std::int64_t> ParseTime(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Closes the client's connection under httplib's feet: the peer sees the connection end
// without any answer. The socket is found by the two port numbers of the request. Other
// workers open and close theirs meanwhile; why that is safe is told by the thread sanitizer's
// suppression in SlowClientGuard.cpp.
void DropConnection(const httplib::Request& req) {
    ForEachServerSocket(req.local_port, [&req](const ServerSocket& socket) {
        if (socket.peerPort == req.remote_port) {
            shutdown(socket.fd, SHUT_RDWR);
        }
    });
}

// "bytes=a-b", "bytes=a-" or "bytes=-n" against a file of `size` bytes: the first and last byte,
// or false when the range cannot be served.
bool ParseRange(const std::string& header, std::uint64_t size, std::uint64_t& first, std::uint64_t& last) {
    if (header.rfind("bytes=", 0) != 0 || size == 0) {
        return false;
    }
    const std::string spec = header.substr(6);
    const std::size_t dash = spec.find('-');
    if (dash == std::string::npos || spec.find(',') != std::string::npos) {
        return false;
    }
    try {
        const std::string a = spec.substr(0, dash);
        const std::string b = spec.substr(dash + 1);
        if (a.empty()) {
            const std::uint64_t n = std::stoull(b);
            first = n >= size ? 0 : size - n;
            last = size - 1;
        } else {
            first = std::stoull(a);
            last = b.empty() ? size - 1 : std::min<std::uint64_t>(std::stoull(b), size - 1);
        }
    } catch (const std::exception&) {
        return false;
    }
    return first < size && first <= last;
}

}  // namespace

StandinServer::StandinServer(Settings settings)
    : settings_(std::move(settings)),
      server_(std::make_unique<httplib::Server>()),
      games_(settings_.root, settings_.salt, settings_.loginConstant),
      slowClients_({std::chrono::seconds(kRequestDeadlineSeconds), std::chrono::seconds(1), kMaxWaitingClients}) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    // Every method reaches Handle, so endpoints can refuse the ones they do not speak.
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Patch(".*", handler);
    server_->Delete(".*", handler);
    server_->Options(".*", handler);
    server_->set_keep_alive_max_count(1000);
    // Answers leave at once (no Nagle delay against the client's delayed ACKs), and enough
    // workers that kept-alive connections of many parallel requests never queue new ones; a
    // client that stops sending or reading frees its worker after the socket time-out.
    server_->set_tcp_nodelay(true);
    // The packaged httplib listens with a backlog of 5: note the socket so Bind can widen it.
    server_->set_socket_options([this](int socket) {
        httplib::default_socket_options(socket);
        listenSocket_ = socket;
    });
    server_->set_payload_max_length(kMaxBodyBytes);
    server_->set_read_timeout(kSocketTimeoutSeconds);
    server_->set_write_timeout(kSocketTimeoutSeconds);
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // Called once an answer has gone out, its body included: the connection waits for its next
    // request from here.
    server_->set_logger([this](const httplib::Request& req, const httplib::Response&) {
        slowClients_.Answered(req.remote_port);
    });
    if (!settings_.root.empty()) {
        // It holds passwords, secrets and save passwords: for the owner alone, even when an
        // older run left it readable to others.
        const std::string path = settings_.root + "/requests.jsonl";
        requestLog_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (requestLog_ < 0 || ::fchmod(requestLog_, 0600) != 0) {
            std::cerr << "standin-server: cannot keep the request log " << path << ": " << std::strerror(errno)
                      << "\n";
        }
    }
}

StandinServer::~StandinServer() {
    if (requestLog_ >= 0) {
        ::close(requestLog_);
    }
}

int StandinServer::Bind(int port) {
    const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                                : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    // A second listen() on a listening socket sets its backlog anew.
    if (bound > 0 && (listenSocket_ < 0 || ::listen(listenSocket_, kListenBacklog) != 0)) {
        return -1;
    }
    port_ = bound;
    return bound;
}

void StandinServer::AddService(Service service) {
    services_.push_back(std::move(service));
}

const StandinServer::Service* StandinServer::ServiceFor(const httplib::Request& req,
                                                       const std::string& target) const {
    std::string host = req.get_header_value("Host");
    host = host.substr(0, host.find(':'));
    const Service* first = nullptr;
    for (const Service& service : services_) {
        if (service.host == host) {
            if (service.knows(target)) {
                return &service;
            }
            first = first != nullptr ? first : &service;
        }
    }
    return first;
}

void StandinServer::Run() {
    slowClients_.Start(port_);
    server_->listen_after_bind();
    slowClients_.Stop();
}

void StandinServer::Stop() {
    server_->stop();
}

bool StandinServer::TakeFault(const std::string& target, Fault& out) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(target);
    if (it == faults_.end() || it->second.empty()) {
        return false;
    }
    Fault& fault = it->second.front();
    out = fault;
    if (fault.count > 0 && --fault.count == 0) {
        it->second.pop_front();
    }
    return true;
}

void StandinServer::Record(Json record) {
    if (requestLog_ >= 0) {
        // One write a line on a file opened for appending: lines of workers writing at once
        // never mix, and no lock is needed.
        const std::string line = record.dump() + '\n';
        std::string_view rest = line;
        while (!rest.empty()) {
            const ssize_t n = ::write(requestLog_, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                if (!logFailed_.exchange(true)) {
                    std::cerr << "standin-server: cannot write the request log: " << std::strerror(errno) << "\n";
                }
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    std::lock_guard lock(recordsMutex_);
    records_.push_back(std::move(record));
    if (records_.size() > kRecordWindow) {
        records_.pop_front();
    }
}

bool StandinServer::TimeAccepted(const VerumoFW::Params& query, const std::string& target) const {
    const std::string* text = query.Find("time");
    if (text == nullptr) {
        return false;
    }
    const auto time = ParseTime(*text);
    if (!time) {
        return false;
    }
    if (settings_.timeWindow <= 0) {
        return true;
    }
    if (*text == "0" && IsFixedTimeTarget(target)) {
        return true;  // the fixed time of cacheable requests, whose replies are signed for 0
    }
    // The settable clock, read without a lock: workers check times side by side.
    const std::int64_t now = Now() + settings_.timeOffset;
    // Compared as a distance that cannot overflow whatever the client sent.
    const std::int64_t distance = *time >= now ? static_cast<std::int64_t>(static_cast<std::uint64_t>(*time) -
                                                                           static_cast<std::uint64_t>(now))
                                               : static_cast<std::int64_t>(static_cast<std::uint64_t>(now) -
                                                                           static_cast<std::uint64_t>(*time));
    return distance >= 0 && distance <= settings_.timeWindow;
}

int StandinServer::ServiceControl(const std::string& what, const Pairs& form, std::string& answer) const {
    for (const Service& service : services_) {
        if (service.control) {
            if (const int status = service.control(what, form, answer); status != 0) {
                return status;
            }
        }
    }
    return 0;
}

void StandinServer::HandleControl(const httplib::Request& req, httplib::Response& res) {
    const auto form = ParsePairs(req.body);
    const std::string what = req.path.substr(std::string("/_standin/").size());
    // Reading the records and the echo take any method; everything else changes the stand-in.
    if (what != "requests" && what != "echo" && req.method != "POST") {
        res.status = 405;
        res.set_header("Allow", "POST");
        res.set_content("control addresses that change the stand-in answer POST only", kTextType);
        return;
    }
    if (what == "requests") {
        Json records = Json::array();
        {
            std::lock_guard lock(recordsMutex_);
            records.get_ref<Json::array_t&>().assign(records_.begin(), records_.end());
        }
        res.set_content(records.dump(), "application/json");
    } else if (what == "reset") {
        {
            std::lock_guard lock(recordsMutex_);
            records_.clear();
        }
        std::lock_guard lock(mutex_);
        faults_.clear();
        endpoints_.clear();
        games_.Reset();
        res.set_content("ok", kTextType);
    } else if (what == "fault") {
        Fault fault;
        fault.kind = Lookup(form, "kind");
        const std::string count = Lookup(form, "count");
        const std::string ms = Lookup(form, "ms");
        const std::string bytes = Lookup(form, "bytes");
        fault.count = count.empty() ? 1 : std::atoi(count.c_str());
        fault.ms = ms.empty() ? 0 : std::atoi(ms.c_str());
        fault.bytes = bytes.empty() ? 0 : static_cast<std::size_t>(std::strtoull(bytes.c_str(), nullptr, 10));
        const std::string status = Lookup(form, "status");
        fault.status = status.empty() ? 302 : std::atoi(status.c_str());
        fault.location = Lookup(form, "location");
        std::lock_guard lock(mutex_);
        faults_[Lookup(form, "target")].push_back(fault);
        res.set_content("ok", kTextType);
    } else if (what == "reply") {
        Endpoint endpoint;
        endpoint.reply = Lookup(form, "json");
        std::string fields = Lookup(form, "signed");
        while (!fields.empty()) {
            const std::size_t comma = fields.find(',');
            endpoint.signedBody.push_back(fields.substr(0, comma));
            fields = comma == std::string::npos ? "" : fields.substr(comma + 1);
        }
        std::lock_guard lock(mutex_);
        endpoints_[Lookup(form, "target")] = endpoint;
        res.set_content("ok", kTextType);
    } else if (what == "echo") {
        Json echo = {{"method", req.method}, {"target", RecordText(req.target)}, {"body", RecordText(req.body)}};
        Json headers = Json::object();
        for (const auto& [name, value] : req.headers) {
            headers[RecordText(name)] = RecordText(value);
        }
        echo["headers"] = headers;
        res.set_content(echo.dump(), "application/json");
    } else if (const std::string* bad = FirstNonText(form)) {
        // Scripted replies and faults may carry any bytes; what the others carry is stored.
        res.status = 400;
        res.set_content("not UTF-8 text: " + RecordText(*bad), kTextType);
    } else if (std::string answer; games_.Control(what, form, answer)) {
        res.set_content(answer, kTextType);
    } else if (what == "clock" || what == "account") {
        res.status = 400;
        res.set_content(answer, kTextType);
    } else if (const int status = ServiceControl(what, form, answer); status != 0) {
        res.status = status;
        res.set_content(answer, kTextType);
    } else if (what == "stop") {
        res.set_content("ok", kTextType);
        std::thread([this] { Stop(); }).detach();
    } else {
        res.status = 404;
        res.set_content("unknown control address", kTextType);
    }
}

void StandinServer::Handle(const httplib::Request& req, httplib::Response& res) {
    slowClients_.Arrived(req.remote_port);
    // Ranges are served here, byte-exact; httplib must not cut the answer again.
    const_cast<httplib::Request&>(req).ranges.clear();
    if (req.path.rfind("/_standin/", 0) == 0) {
        HandleControl(req, res);
        return;
    }

    const std::size_t question = req.target.find('?');
    const auto pairs = ParsePairs(question == std::string::npos ? "" : req.target.substr(question + 1));
    const std::string act = Lookup(pairs, "act");
    const std::string target = act.empty() ? req.path : req.path + "?act=" + act;

    Json record = {{"method", RecordText(req.method)},
                   {"host", RecordText(req.get_header_value("Host"))},
                   {"path", RecordText(req.path)},
                   {"target", RecordText(target)},
                   {"url", RecordText(req.target)},
                   {"range", RecordText(req.get_header_value("Range"))},
                   {"host", RecordText(req.get_header_value("Host"))}};
    RecordBody(record, req.body, kRecordedBodyBytes);
    Json query = Json::object();
    for (const auto& [k, v] : pairs) {
        query[RecordText(k)] = RecordText(v);
    }
    record["query"] = query;

    Fault fault;
    const bool faulted = TakeFault(target, fault);
    if (faulted) {
        record["fault"] = fault.kind;
    }
    if (faulted && fault.kind == "redirect") {
        // Answered before files and endpoints: the address has moved, whatever it held.
        Record(record);
        res.status = fault.status;
        res.set_header("Location", fault.location);
        res.set_content("moved", kTextType);
        return;
    }

    // Files answer POSTs too, as a plain web site does for a page.
    if (req.method == "GET" || req.method == "HEAD" || req.method == "POST") {
        const auto filePath = VerumoFW::DataFolder::Join(settings_.root + "/files", req.path.substr(1));
        std::error_code ec;
        if (filePath && std::filesystem::is_regular_file(*filePath, ec)) {
            record["kind"] = "file";
            Record(record);
            ServeFile(req, res, *filePath, faulted ? &fault : nullptr);
            return;
        }
    }

    Endpoint endpoint;
    bool known = false;
    {
        std::lock_guard lock(mutex_);
        auto it = endpoints_.find(target);
        if (it != endpoints_.end()) {
            endpoint = it->second;
            known = true;
        }
    }
    if (!known && target == "/api/vade.php?act=log") {
        endpoint.reply = R"({"code":1})";
        known = true;
    } else if (!known && target == "/api/gameinit.php?act=init") {
        endpoint.reply = R"({"code":1,"update":0})";
        known = true;
    }
    const Service* service = ServiceFor(req, target);
    const bool served = !known && service != nullptr && service->knows(target);
    known = known || served;
    const std::string host = req.get_header_value("Host");
    const GameServers::Route* route = known ? nullptr : games_.Find(host, target);
    if (route != nullptr) {
        endpoint.signedBody = route->signedBody;
        known = true;
    }
    record["kind"] = "endpoint";
    if (!known) {
        record["known"] = false;
        Record(record);
        res.status = 404;
        res.set_content("no such endpoint", kTextType);
        return;
    }
    if (req.method != "POST") {
        record["refused"] = "method";
        Record(record);
        res.status = 405;
        res.set_header("Allow", "POST");
        res.set_content("endpoints answer POST only", kTextType);
        return;
    }

    // The signature covers every query value but act, sign and the server parameter sip, plus
    // the body fields the endpoint signs, in key order.
    Params signedParams;
    bool wellFormed = true;
    try {
        for (const auto& [k, v] : pairs) {
            if (k != "act" && k != "sign" && k != "sip") {
                signedParams.Add(k, v);
            }
        }
        const auto body = ParsePairs(req.body);
        for (const auto& field : endpoint.signedBody) {
            signedParams.Add(field, Lookup(body, field));
        }
    } catch (const std::invalid_argument&) {
        wellFormed = false;
    }
    signedParams.Sort();
    const std::string sign = Lookup(pairs, "sign");
    const std::string& salt = service != nullptr ? service->salt : settings_.salt;
    const bool signOk = wellFormed && !sign.empty() && Protocol::Signature(signedParams, salt) == sign;
    record["signOk"] = signOk;
    const bool timeOk = signOk && TimeAccepted(signedParams, target);
    if (signOk) {
        record["timeOk"] = timeOk;
    }
    Record(record);
    if (!signOk) {
        res.status = 403;
        res.set_content("sign error", kTextType);
        return;
    }
    if (!timeOk) {
        // A stale, replayed or malformed time: signed, with a code no endpoint gives a meaning to, so
        // a client with a skewed clock does not read it as one of the endpoint's own answers.
        const Json refusal = {{"code", kTimeRefusedCode}, {"error", "request time outside the accepted window"}};
        Answer(req, res, refusal.dump(), signedParams, nullptr, salt);
        return;
    }
    // A request that fails before the server sees it changes nothing.
    const bool lost = faulted && (fault.kind == "status500" || fault.kind == "drop");
    std::string reply = endpoint.reply;
    if (route != nullptr && !lost) {
        reply = games_.Answer(*route, host, Readable(pairs), Readable(ParsePairs(req.body)));
    } else if (served && !lost) {
        reply = service->answer(target, Readable(pairs), Readable(ParsePairs(req.body)));
    }
    Answer(req, res, reply, signedParams, faulted ? &fault : nullptr, salt);
}

void StandinServer::Answer(const httplib::Request& req, httplib::Response& res, const std::string& reply,
                           const VerumoFW::Params& query, const Fault* fault, const std::string& salt) {
    std::int64_t time = 0;
    if (const std::string* t = query.Find("time")) {
        time = ParseTime(*t).value_or(0);
    }
    const std::string kind = fault != nullptr ? fault->kind : "";
    if (kind == "huge") {
        // A reply that is correct in every way but its size: the reply padded with a text field.
        std::string padded = reply;
        const std::string field = R"(,"pad":")";
        if (padded.size() >= 2 && padded.back() == '}' && fault->bytes > padded.size() + field.size() + 1) {
            padded.pop_back();
            const std::size_t fill = fault->bytes - padded.size() - field.size() - 2;
            padded += field;
            padded.append(fill, 'x');
            padded += "\"}";
        }
        res.set_content(Protocol::SignReply(padded, time, salt), kTextType);
        return;
    }
    std::string body = Protocol::SignReply(reply, time, salt);
    if (kind == "delay") {
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->ms));
    } else if (kind == "status500") {
        res.status = 500;
        res.set_content("scripted failure", kTextType);
        return;
    } else if (kind == "drop") {
        DropConnection(req);
        return;
    } else if (kind == "badsign") {
        body = Protocol::SignReply(reply, time, salt + "x");
    } else if (kind == "truncate") {
        auto shared = std::make_shared<std::string>(std::move(body));
        res.set_content_provider(shared->size(), kTextType,
                                 [shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset > 0 || shared->size() < 2) {
                                         return false;
                                     }
                                     sink.write(shared->data(), shared->size() / 2);
                                     return true;
                                 });
        return;
    }
    res.set_content(body, kTextType);
}

bool StandinServer::ServeFile(const httplib::Request& req, httplib::Response& res,
                              const std::string& filePath, const Fault* fault) {
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(filePath, ec);
    if (ec) {
        res.status = 500;
        return false;
    }
    const std::string kind = fault != nullptr ? fault->kind : "";
    const int ms = fault != nullptr ? fault->ms : 0;
    if (kind == "status500") {
        res.status = 500;
        res.set_content("scripted failure", kTextType);
        return true;
    }
    if (kind == "drop") {
        DropConnection(req);
        return true;
    }
    if (kind == "delay") {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    std::uint64_t first = 0;
    std::uint64_t last = size == 0 ? 0 : size - 1;
    const std::string range = req.get_header_value("Range");
    if (!range.empty() && kind != "fullrange") {
        if (!ParseRange(range, size, first, last)) {
            res.status = 416;
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            res.set_content("", kTextType);
            return true;
        }
        if (kind == "shiftrange") {
            first = std::min<std::uint64_t>(fault->bytes, last);
        }
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
                                            std::to_string(size));
    } else {
        res.status = 200;
    }
    res.set_header("Accept-Ranges", "bytes");
    const std::uint64_t length = size == 0 ? 0 : last - first + 1;
    const std::size_t piece = kind == "slow" || kind == "stall" ? 1024 : 64 * 1024;
    auto file = std::make_shared<std::ifstream>(filePath, std::ios::binary);

    // Writes up to one piece from `first + offset`; false ends the transfer.
    auto write = [file, first, length, piece, ms, kind](std::size_t offset, httplib::DataSink& sink) {
        if (kind == "truncate" && offset >= length / 2) {
            return false;
        }
        if (offset >= length) {
            sink.done();
            return true;
        }
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(piece, length - offset));
        if (kind == "truncate") {
            n = std::min<std::size_t>(n, length / 2 - offset);
        }
        std::string buffer(n, '\0');
        file->seekg(static_cast<std::streamoff>(first + offset));
        file->read(buffer.data(), static_cast<std::streamsize>(n));
        if (file->gcount() != static_cast<std::streamsize>(n)) {
            return false;
        }
        if (kind == "slow" && ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        if (kind == "stall" && offset > 0) {
            // The connection stays open but nothing more comes, then it is closed.
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return false;
        }
        return sink.write(buffer.data(), n);
    };
    const char* type = "application/octet-stream";
    if (length == 0 && kind != "nolength") {
        // An empty body says so: httplib gives a content provider of no bytes no Content-Length,
        // and a HEAD without one leaves the client without the file's size.
        res.set_header("Content-Length", "0");
        res.set_content("", type);
    } else if (kind == "nolength") {
        res.set_chunked_content_provider(type, write);
    } else {
        res.set_content_provider(static_cast<std::size_t>(length), type,
                                 [write](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     return write(offset, sink);
                                 });
    }
    return true;
}

}  // namespace standin
