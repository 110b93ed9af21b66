/*
 * Runs one HTTP exchange from Send() to a final result, without blocking the sending thread.
 * Send() parks the request until the library is open; StartTransfer() then sets up one easy
 * handle, and Begin() prepares it for a URL and has the server's name looked up.
 * OnLookupProgress() hands the found addresses to libcurl, and Enter() puts the handle into the
 * shared multi handle. While HttpClient::Poll() drives that, the callbacks collect headers and
 * body, and Finish() either settles the result or goes back to Begin() for a redirect.
 * HttpClient's lists and libcurl hold plain pointers to the request, so each way out must take it
 * off them first.
 */
#include "engine/http/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/http/CurlShared.h"
#include "engine/http/HostResolver.h"
#include "engine/http/HttpClient.h"

namespace engine {
namespace {

// The sizes are compared first because std::equal takes its length from `a` alone and would
// otherwise read past a shorter `b`.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char above 127 may
               // have, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns a view into the caller's text, so it lives only as long as that text. Line ends are cut
// at the back only, where libcurl leaves them on a header line.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// The statuses that libcurl follows when it holds a Location.
bool IsRedirectStatus(long status) {
    // 304 is missing on purpose: it answers a conditional request and names no other place.
    return status == 300 || status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// "scheme://host:port" of an absolute URL: the place without the path and query, which may hold
// a signature.
std::string_view Origin(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return url.substr(0, url.find_first_of("/?#"));
    }
    return url.substr(0, url.find_first_of("/?#", scheme + 3));
}

// One host or port of a CONNECT_TO rule ("[::1]" keeps its brackets), up to the next colon.
std::string_view TakeRulePart(std::string_view& rule) {
    std::size_t end = rule.find(':');
    if (!rule.empty() && rule.front() == '[') {
        const std::size_t close = rule.find(']');
        // Inside brackets colons belong to the address, so the search for the separator starts at
        // the closing one. Without a closing bracket the whole rest counts as one part.
        end = close == std::string_view::npos ? std::string_view::npos : rule.find(':', close);
    }
    const std::string_view part = rule.substr(0, end);
    // The rule is moved on past the colon, so repeated calls yield its parts in order:
    // "a.test:443:[::1]:8080" gives "a.test", "443", "[::1]" and "8080". Once nothing is left,
    // further calls return empty parts.
    rule = end == std::string_view::npos ? std::string_view() : rule.substr(end + 1);
    return part;
}

// libcurl writes IPv6 hosts in brackets, while HostResolver::IsAddress() expects them without.
std::string_view Unbracketed(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        return host.substr(1, host.size() - 2);
    }
    return host;
}

// The name libcurl would look up to connect for `url` under the CONNECT_TO `rules` (the first
// rule that matches routes it); none when it needs no lookup: an address, a URL libcurl refuses
// anyway, or another scheme than http and https.
std::optional<http_detail::NameAndPort> NameToLookUp(const std::string& url, const std::vector<std::string>& rules) {
    const http_detail::CurlLibrary& curl = http_detail::Curl();
    CURLU* parsed = curl.url();
    if (parsed == nullptr) {
        return std::nullopt;
    }
    // libcurl allocates each part it returns. The text is copied and freed here, so that no return
    // further down has to release it.
    auto part = [&](CURLUPart which, unsigned int flags) -> std::optional<std::string> {
        char* text = nullptr;
        if (curl.url_get(parsed, which, &text, flags) != CURLUE_OK || text == nullptr) {
            return std::nullopt;
        }
        std::string copy(text);
        curl.free(text);
        return copy;
    };
    std::optional<std::string> scheme;
    std::optional<std::string> host;
    std::optional<std::string> port;
    // The flags libcurl itself reads a URL with.
    if (curl.url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        scheme = part(CURLUPART_SCHEME, 0);
        host = part(CURLUPART_HOST, CURLU_PUNYCODE);  // libcurl looks names up in their ASCII form
        // The default port is filled in when the URL names none (443 for https), since both the
        // rules and the entry for libcurl's cache need a number.
        port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    }
    // All parts are copies by now, so the handle can go before the first early return.
    curl.url_cleanup(parsed);
    if (!scheme || !host || !port || (!EqualsNoCase(*scheme, "http") && !EqualsNoCase(*scheme, "https"))) {
        return std::nullopt;
    }
    std::string name(Unbracketed(*host));
    std::string number = *port;
    for (const std::string& text : rules) {
        std::string_view rule(text);
        const std::string_view ruleHost = Unbracketed(TakeRulePart(rule));
        const std::string_view rulePort = TakeRulePart(rule);
        const std::string_view toHost = Unbracketed(TakeRulePart(rule));
        const std::string_view toPort = TakeRulePart(rule);
        if ((ruleHost.empty() || EqualsNoCase(ruleHost, name)) && (rulePort.empty() || rulePort == number)) {
            // An empty target keeps the URL's own host or port, so a rule may change just one of
            // the two.
            if (!toHost.empty()) {
                name = std::string(toHost);
            }
            if (!toPort.empty()) {
                number = std::string(toPort);
            }
            // Later rules are not looked at, even if this one changed nothing.
            break;
        }
    }
    // atoi gives 0 for text that is no number, which the check below turns into "no lookup".
    const int portNumber = std::atoi(number.c_str());
    if (name.empty() || HostResolver::IsAddress(name) || portNumber <= 0) {
        return std::nullopt;
    }
    return http_detail::NameAndPort{name, portNumber};
}

// Spelled out instead of std::isalnum, whose answer depends on the locale and could let bytes
// above 127 through unescaped.
bool IsAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// libcurl's C callbacks, friends of HttpRequest.
struct HttpRequestCallbacks {
    static size_t Body(char* data, size_t size, size_t count, void* user);
    static size_t Header(char* data, size_t size, size_t count, void* user);
    static int Prereq(void* user, char* primaryIp, char* localIp, int primaryPort, int localPort);
};

HttpRequest::HttpRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}

// The order matters: the request leaves HttpClient's lists and the multi handle first, then the
// easy handle is freed, and the string lists go last because libcurl does not copy them and the
// easy handle refers to them until its cleanup.
HttpRequest::~HttpRequest() {
    if (waitingForLibrary_) {
        http_detail::StopWaitingForLibrary(this);
    }
    if (curl_ == nullptr) {
        return;
    }
    // `lookup` is set only while a name is awaited, so it also tells whether the request may be in
    // the naming list.
    if (curl_->lookup) {
        http_detail::StopWaitingForName(this);  // the lookup ends on its own thread
    }
    if (curl_->inMulti) {
        http_detail::Curl().multi_remove_handle(http_detail::Multi(), curl_->easy);
        http_detail::TransferEnded();
    }
    http_detail::Curl().easy_cleanup(curl_->easy);
    http_detail::Curl().slist_free_all(curl_->headers);
    http_detail::Curl().slist_free_all(curl_->connectTo);
    http_detail::Curl().slist_free_all(curl_->resolve);
    delete curl_;
}

void HttpRequest::SetForm(const Fields& fields) {
    SetBody(EncodeForm(fields), "application/x-www-form-urlencoded");
}

// Only a POST sends the body. `hasBody_` tells an empty body set with its own type from no body at
// all, which goes out as an empty form.
void HttpRequest::SetBody(std::string body, std::string contentType) {
    requestBody_ = std::move(body);
    contentType_ = std::move(contentType);
    hasBody_ = true;
}

// Names match without regard to case, so setting "accept" after "Accept" replaces the value and
// keeps the first spelling; a name is never listed twice.
void HttpRequest::SetHeader(std::string name, std::string value) {
    for (auto& [n, v] : requestHeaders_) {
        if (EqualsNoCase(n, name)) {
            v = std::move(value);
            return;
        }
    }
    requestHeaders_.emplace_back(std::move(name), std::move(value));
}

// The seconds cover the whole exchange, with name lookups and redirects, counted from
// StartTransfer(); time spent waiting for the library to open is not included. Zero or less sets
// no limit.
void HttpRequest::SetTimeout(int seconds) {
    timeoutSeconds_ = seconds;
}

void HttpRequest::SetStallTimeout(int seconds) {
    stallSeconds_ = seconds;
}

// Zero means no limit.
void HttpRequest::SetMaxBodyBytes(std::uint64_t bytes) {
    maxBodyBytes_ = bytes;
}

void HttpRequest::SetRedirects(Redirects redirects) {
    redirects_ = redirects;
}

// Only records the result. Callers take the request off the waiting lists and the multi handle
// themselves.
void HttpRequest::Fail(std::string text) {
    done_ = true;
    networkError_ = true;
    error_ = std::move(text);
}

void HttpRequest::Send() {
    if (sent_) {
        return;  // one request, one exchange: the first result stays
    }
    sent_ = true;
    HttpClient::PollEachFrame();
    // Until the library is open no libcurl function may be called here, as that would block on the
    // load. The next Poll() that finds it open calls StartTransfer().
    if (!http_detail::LibraryReady()) {
        waitingForLibrary_ = true;
        http_detail::WaitForLibrary(this);
        http_detail::LoadLibrarySoon();
        return;
    }
    StartTransfer();
}

// Called by Send() or, after a wait for the library, by Poll(). It sets what holds for the whole
// exchange; what changes with each redirect is left to Begin().
void HttpRequest::StartTransfer() {
    // Must come before the first use of Curl(), which takes the value of this result without
    // checking it.
    if (const Result<http_detail::CurlLibrary>& curl = http_detail::LoadCurl(); !curl) {
        Fail("Could not send the request: " + curl.error());
        return;
    }
    curl_ = new Curl();
    curl_->easy = http_detail::Curl().easy_init();
    CURL* easy = curl_->easy;
    if (easy == nullptr) {
        Fail("Could not create a transfer");
        return;
    }
    if (timeoutSeconds_ > 0) {
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
    }
    // Poll() reads this pointer back from a finished handle to find the request. The callbacks get
    // the same `this`, so the object must stay at its address while the handle lives.
    http_detail::Curl().easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(this));
    http_detail::Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, curl_->errorBuffer);
    // Keeps libcurl from using signals, which do not go together with a program of several
    // threads.
    http_detail::Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    http_detail::Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, not by libcurl, so that every server name goes through the
    // lookup that no frame waits for.
    http_detail::Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    http_detail::Curl().easy_setopt(easy, CURLOPT_PREREQFUNCTION, &HttpRequestCallbacks::Prereq);
    http_detail::Curl().easy_setopt(easy, CURLOPT_PREREQDATA, this);
    http_detail::Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequestCallbacks::Body);
    http_detail::Curl().easy_setopt(easy, CURLOPT_WRITEDATA, this);
    http_detail::Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequestCallbacks::Header);
    http_detail::Curl().easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (stallSeconds_ > 0) {
        // Below one byte a second for the whole period: nothing came at all.
        http_detail::Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        http_detail::Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallSeconds_));
    }
    if (maxBodyBytes_ > 0) {
        // Refuses early what announces its size; the write callback holds the line for the rest.
        http_detail::Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
    }
    for (const auto& rule : HttpClient::ConnectTo()) {
        curl_->connectTo = http_detail::Curl().slist_append(curl_->connectTo, rule.c_str());
    }
    // libcurl keeps the pointer to this list, so it stays in `curl_` until the destructor has
    // cleaned up the handle.
    if (curl_->connectTo != nullptr) {
        http_detail::Curl().easy_setopt(easy, CURLOPT_CONNECT_TO, curl_->connectTo);
    }
    Begin(url_);
}

// Prepares the same easy handle for one hop, the first URL or a redirect's target. The handle must
// be outside the multi handle here, because Enter() adds it again.
void HttpRequest::Begin(const std::string& url) {
    CURL* easy = curl_->easy;
    http_detail::Curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
    // `method_` keeps what the caller asked for; `postAsGet_` overrides it for the hops after a
    // redirect that turned the POST into a GET.
    const Method method = postAsGet_ ? Method::Get : method_;
    switch (method) {
        case Method::Get:
            http_detail::Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case Method::Head:
            http_detail::Curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case Method::Post:
            http_detail::Curl().easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets a body with zero bytes in it go out whole; without it libcurl
            // would measure the text up to the first one.
            http_detail::Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
            // libcurl does not copy the body but reads it from `requestBody_`, which must
            // therefore stay unchanged until the transfer has ended.
            http_detail::Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody_.c_str());
            break;
    }

    curl_slist* headers = nullptr;
    // No "Expect: 100-continue" round trip for larger bodies.
    headers = http_detail::Curl().slist_append(headers, "Expect:");
    // A hop that has become a GET has no body, so it sends no type either.
    if (method == Method::Post) {
        const std::string type = hasBody_ ? contentType_ : "application/x-www-form-urlencoded";
        headers = http_detail::Curl().slist_append(headers, ("Content-Type: " + type).c_str());
    }
    for (const auto& [name, value] : requestHeaders_) {
        // A header with an empty value needs curl's "Name;" form to be sent at all.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        headers = http_detail::Curl().slist_append(headers, line.c_str());
    }
    http_detail::Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // The old list is freed only after the handle has been given the new one, as it pointed to the
    // old one until then.
    http_detail::Curl().slist_free_all(curl_->headers);
    curl_->headers = headers;

    const std::optional<http_detail::NameAndPort> name = NameToLookUp(url, HttpClient::ConnectTo());
    if (!name) {
        Enter();  // an address, or a URL that libcurl refuses by itself
        return;
    }
    curl_->name = *name;
    curl_->lookup = HostResolver::Start(name->host, name->port);
    // Asked once right away, so a cached answer starts the transfer in this same call. Only a
    // request still waiting joins the list that Poll() goes through.
    if (!OnLookupProgress()) {
        http_detail::WaitForName(this);
    }
}

// Returns true when the wait is over, whether the transfer was entered or the request failed, and
// false to be asked again at the next Poll().
bool HttpRequest::OnLookupProgress() {
    if (curl_->lookup->Done()) {
        const HostResolver::Addresses answer = curl_->lookup->Answer();
        // Dropped before going on, because the destructor and Abort() take a set `lookup` to mean
        // that the request still waits for a name.
        curl_->lookup.reset();
        if (!answer) {
            Fail(answer.error());
            return true;
        }
        // libcurl takes the addresses from its cache and never looks the name up itself.
        std::string entry = curl_->name.host + ":" + std::to_string(curl_->name.port) + ":";
        // Builds "host:443:first,[second]" for two addresses, the second being IPv6. The brackets
        // keep its colons apart from those that separate the entry's fields.
        for (std::size_t i = 0; i < answer.value().size(); ++i) {
            const std::string& address = answer.value()[i];
            entry += (i > 0 ? "," : "") + (address.find(':') != std::string::npos ? "[" + address + "]" : address);
        }
        curl_slist* resolve = http_detail::Curl().slist_append(nullptr, entry.c_str());
        http_detail::Curl().easy_setopt(curl_->easy, CURLOPT_RESOLVE, resolve);
        http_detail::Curl().slist_free_all(curl_->resolve);
        curl_->resolve = resolve;
        Enter();
        return true;
    }
    // libcurl's own timeout does not run yet, as the handle is not in the multi handle, so the
    // deadline is checked here.
    if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) {
        curl_->lookup.reset();  // left to end on its own thread
        Fail("Resolving timed out after " + std::to_string(timeoutSeconds_ * 1000) + " milliseconds");
        return true;
    }
    return false;
}

void HttpRequest::Enter() {
    if (deadline_) {
        // libcurl counts its timeout anew for each hop, so it gets only what is left: with a limit
        // of 10 seconds and 3 spent on the lookup, it is given about 7000 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline_ - std::chrono::steady_clock::now());
        // Zero must fail here and not be passed on, since libcurl reads a timeout of 0 as no
        // timeout.
        if (left.count() <= 0) {
            Fail("Operation timed out after " + std::to_string(timeoutSeconds_ * 1000) + " milliseconds");
            return;
        }
        http_detail::Curl().easy_setopt(curl_->easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    }
    if (http_detail::Curl().multi_add_handle(http_detail::Multi(), curl_->easy) != CURLM_OK) {
        Fail("Could not start the transfer");
        return;
    }
    // Marked and counted only once the handle is really in; each place that removes it again
    // checks this flag, so the active count goes down once per entry.
    curl_->inMulti = true;
    http_detail::TransferStarted();
}

// Returns false when the redirect is refused, with the error set but `done_` left to Finish().
// True means that Begin() has taken over, which may itself have ended the request already, for
// example on a failed cached lookup.
bool HttpRequest::FollowRedirect(const std::string& location) {
    if (++redirectsFollowed_ > kMaxRedirects) {
        networkError_ = true;
        error_ = "Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed";
        return false;
    }
    // libcurl gives the target as an absolute URL. Text without "://" would be taken whole as the
    // scheme and refused.
    const std::string scheme = location.substr(0, location.find("://"));
    if (!EqualsNoCase(scheme, "http") && !EqualsNoCase(scheme, "https")) {
        networkError_ = true;
        error_ = "Redirect to " + std::string(Origin(location)) + " refused: only http and https are spoken";
        return false;
    }
    // As browsers and libcurl do: the answers that mean "fetch it there" turn a POST into a GET.
    if (method_ == Method::Post && (status_ == 301 || status_ == 302 || status_ == 303)) {
        postAsGet_ = true;
    }
    // Otherwise the text of an earlier hop could be reported as the error of this one.
    curl_->errorBuffer[0] = '\0';
    Begin(location);
    return true;
}

// Ends the request in whichever stage it is: waiting for the library, waiting for a name, or in
// the multi handle. A finished request keeps its result.
void HttpRequest::Abort() {
    if (waitingForLibrary_) {
        waitingForLibrary_ = false;
        http_detail::StopWaitingForLibrary(this);
        Fail("Request aborted");
        return;
    }
    if (!done_ && curl_ != nullptr && curl_->lookup) {
        // The lookup is left to end on its own thread.
        http_detail::StopWaitingForName(this);
        curl_->lookup.reset();
        Fail("Request aborted");
        return;
    }
    if (done_ || curl_ == nullptr) {
        // Aborted before Send(): marking it as sent makes a later Send() do nothing.
        if (!sent_) {
            sent_ = true;
            Fail("Request aborted");
        }
        return;
    }
    if (curl_->inMulti) {
        http_detail::Curl().multi_remove_handle(http_detail::Multi(), curl_->easy);
        curl_->inMulti = false;
        http_detail::TransferEnded();
    }
    Fail("Request aborted");
}

// Called by Poll() when libcurl reports the end of a transfer. It either starts the next hop and
// leaves `done_` false, or settles the final result.
void HttpRequest::Finish(int curlResult) {
    if (curl_ != nullptr && curl_->inMulti) {
        // Taken out first, because a redirect adds the same handle again and libcurl refuses one
        // that is still in.
        http_detail::Curl().multi_remove_handle(http_detail::Multi(), curl_->easy);
        curl_->inMulti = false;
        http_detail::TransferEnded();
    }
    long code = 0;
    http_detail::Curl().easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &code);
    // The code is 0 when no answer came; the status already held is kept then.
    if (code != 0) {
        status_ = code;
    }
    const auto result = static_cast<CURLcode>(curlResult);
    char* redirect = nullptr;
    // Without a Location `redirect` stays null, and a 3xx status falls through as an ordinary
    // answer.
    if (result == CURLE_OK && !resendStopped_ && IsRedirectStatus(status_)) {
        http_detail::Curl().easy_getinfo(curl_->easy, CURLINFO_REDIRECT_URL, &redirect);
    }
    if (redirect != nullptr && redirects_ == Redirects::Follow) {
        // The call makes a std::string of libcurl's text, so the target no longer depends on the
        // handle that Begin() changes.
        if (!FollowRedirect(redirect)) {
            done_ = true;
        }
        return;
    }
    done_ = true;
    // The causes known here come before the general check of `result`: a stopped resend and a body
    // over the limit both reach libcurl as a callback's refusal, and its own text would hide the
    // real reason.
    if (resendStopped_) {
        networkError_ = true;
        error_ = "The connection closed before any answer; the request was not sent again";
    } else if (redirect != nullptr) {
        redirectRefused_ = true;
        error_ = "Redirect to " + std::string(Origin(redirect)) + " refused (status " + std::to_string(status_) + ")";
    } else if (bodyTooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        networkError_ = true;
        error_ = "The answer is larger than " + std::to_string(maxBodyBytes_) + " bytes";
    } else if (result != CURLE_OK) {
        networkError_ = true;
        error_ = curl_->errorBuffer[0] != '\0' ? std::string(curl_->errorBuffer) : http_detail::Curl().easy_strerror(result);
    } else if (status_ >= 400) {
        error_ = statusLine_.empty() ? "HTTP/1.1 " + std::to_string(status_) : statusLine_;
    }
}

// Asked before each sending of the request. The first passes with `sends_` at 0; a second passes
// for a POST only if a status line came in between, so the server does not get the same POST
// twice. Other methods may be repeated.
bool HttpRequest::OnSending() {
    // libcurl sends again, without asking, when a reused connection closes before any answer.
    // A redirect that libcurl follows comes after an answer and is a new exchange of its own.
    if (method_ == Method::Post && sends_ > 0 && !answered_) {
        resendStopped_ = true;
        return false;
    }
    ++sends_;
    answered_ = false;
    return true;
}

// Gets one header line at a time. The empty line that ends the headers has no colon and is dropped
// below.
void HttpRequest::OnHeaderLine(std::string_view line) {
    line = Trim(line);
    if (line.substr(0, 5) == "HTTP/") {
        answered_ = true;
        // A new response (redirect or interim answer): its headers replace the earlier ones.
        responseHeaders_.clear();
        statusLine_ = std::string(line);
        // From "HTTP/1.1 404 Not Found" the text behind the first space is read, and the number
        // stops at the next one: 404.
        const auto space = line.find(' ');
        if (space != std::string_view::npos) {
            long code = 0;
            if (std::sscanf(std::string(line.substr(space + 1)).c_str(), "%ld", &code) == 1) {
                status_ = code;
            }
        }
        return;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return;
    }
    // Repeated names are all kept, in the order they came.
    responseHeaders_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                  std::string(Trim(line.substr(colon + 1))));
}

bool HttpRequest::OnBodyBytes(const char* data, std::size_t size) {
    if (redirects_ == Redirects::Follow && IsRedirectStatus(status_) && ResponseHeader("Location")) {
        return true;  // the page of a redirect that is followed is no part of the answer
    }
    // Written as a subtraction so that no sum can overflow; the bytes taken so far do not exceed
    // the limit they were checked against. With a limit of 100 and 90 received, a piece of 10 is
    // taken and one of 11 refused whole.
    if (maxBodyBytes_ > 0 && size > maxBodyBytes_ - bytesReceived_) {
        bodyTooLarge_ = true;
        return false;
    }
    body_.append(data, size);
    bytesReceived_ += size;
    return true;
}

// Gives a copy of the first match; after redirects only the latest response's headers are there.
std::optional<std::string> HttpRequest::ResponseHeader(std::string_view name) const {
    for (const auto& [n, v] : responseHeaders_) {
        if (EqualsNoCase(n, name)) {
            return v;
        }
    }
    return std::nullopt;
}

// Moves the body out without copying it, so a second call returns an empty string.
// `bytesReceived_` is not lowered, and the size limit still counts what was taken.
std::string HttpRequest::TakeBody() {
    std::string out;
    out.swap(body_);
    return out;
}

// Form encoding: a field "a b" with the value "1&2" becomes "a+b=1%262". Text is escaped byte by
// byte, so a UTF-8 character of two bytes turns into two escapes.
std::string HttpRequest::EncodeForm(const Fields& fields) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    auto encode = [&](const std::string& text) {
        // Unsigned, so that bytes above 127 give an index from 0 to 15 into `hex` and not a
        // negative one.
        for (unsigned char c : text) {
            if (IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '*') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    };
    for (const auto& [name, value] : fields) {
        if (!out.empty()) {
            out += '&';
        }
        encode(name);
        out += '=';
        encode(value);
    }
    return out;
}

size_t HttpRequestCallbacks::Body(char* data, size_t size, size_t count, void* user) {
    // Returning fewer bytes than given makes libcurl end the transfer with a write error.
    return static_cast<HttpRequest*>(user)->OnBodyBytes(data, size * count) ? size * count : 0;
}

// libcurl calls this once the connection stands and before the request goes out on it, which is
// the last moment to stop a repeated POST.
int HttpRequestCallbacks::Prereq(void* user, char*, char*, int, int) {
    return static_cast<HttpRequest*>(user)->OnSending() ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

// The line is not zero-terminated, so its length comes from the two counts. Returning any other
// number than the one given would end the transfer.
size_t HttpRequestCallbacks::Header(char* data, size_t size, size_t count, void* user) {
    static_cast<HttpRequest*>(user)->OnHeaderLine(std::string_view(data, size * count));
    return size * count;
}

}  // namespace engine
