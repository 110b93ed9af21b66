#include "engine/http/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/http/CurlShared.h"
#include "engine/http/HttpClient.h"

namespace engine {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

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

HttpRequest::~HttpRequest() {
    if (waitingForLibrary_) {
        http_detail::StopWaitingForLibrary(this);
    }
    if (curl_ == nullptr) {
        return;
    }
    if (curl_->inMulti) {
        http_detail::Curl().multi_remove_handle(http_detail::Multi(), curl_->easy);
        http_detail::TransferEnded();
    }
    http_detail::Curl().easy_cleanup(curl_->easy);
    http_detail::Curl().slist_free_all(curl_->headers);
    http_detail::Curl().slist_free_all(curl_->connectTo);
    delete curl_;
}

void HttpRequest::SetForm(const Fields& fields) {
    SetBody(EncodeForm(fields), "application/x-www-form-urlencoded");
}

void HttpRequest::SetBody(std::string body, std::string contentType) {
    requestBody_ = std::move(body);
    contentType_ = std::move(contentType);
    hasBody_ = true;
}

void HttpRequest::SetHeader(std::string name, std::string value) {
    for (auto& [n, v] : requestHeaders_) {
        if (EqualsNoCase(n, name)) {
            v = std::move(value);
            return;
        }
    }
    requestHeaders_.emplace_back(std::move(name), std::move(value));
}

void HttpRequest::SetTimeout(int seconds) {
    timeoutSeconds_ = seconds;
}

void HttpRequest::SetStallTimeout(int seconds) {
    stallSeconds_ = seconds;
}

void HttpRequest::SetMaxBodyBytes(std::uint64_t bytes) {
    maxBodyBytes_ = bytes;
}

void HttpRequest::SetRedirects(Redirects redirects) {
    redirects_ = redirects;
}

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
    if (!http_detail::LibraryReady()) {
        waitingForLibrary_ = true;
        http_detail::WaitForLibrary(this);
        http_detail::LoadLibrarySoon();
        return;
    }
    StartTransfer();
}

void HttpRequest::StartTransfer() {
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
    http_detail::Curl().easy_setopt(easy, CURLOPT_URL, url_.c_str());
    http_detail::Curl().easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(this));
    http_detail::Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, curl_->errorBuffer);
    http_detail::Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    http_detail::Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    http_detail::Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    http_detail::Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, redirects_ == Redirects::Follow ? 1L : 0L);
    http_detail::Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    http_detail::Curl().easy_setopt(easy, CURLOPT_PREREQFUNCTION, &HttpRequestCallbacks::Prereq);
    http_detail::Curl().easy_setopt(easy, CURLOPT_PREREQDATA, this);
    http_detail::Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequestCallbacks::Body);
    http_detail::Curl().easy_setopt(easy, CURLOPT_WRITEDATA, this);
    http_detail::Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequestCallbacks::Header);
    http_detail::Curl().easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (timeoutSeconds_ > 0) {
        http_detail::Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds_) * 1000L);
    }
    if (stallSeconds_ > 0) {
        // Below one byte a second for the whole period: nothing came at all.
        http_detail::Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        http_detail::Curl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallSeconds_));
    }
    if (maxBodyBytes_ > 0) {
        // Refuses early what announces its size; the write callback holds the line for the rest.
        http_detail::Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
    }
    switch (method_) {
        case Method::Get:
            http_detail::Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case Method::Head:
            http_detail::Curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case Method::Post:
            http_detail::Curl().easy_setopt(easy, CURLOPT_POST, 1L);
            http_detail::Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
            http_detail::Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody_.c_str());
            break;
    }

    // No "Expect: 100-continue" round trip for larger bodies.
    curl_->headers = http_detail::Curl().slist_append(curl_->headers, "Expect:");
    if (method_ == Method::Post) {
        const std::string type = hasBody_ ? contentType_ : "application/x-www-form-urlencoded";
        curl_->headers = http_detail::Curl().slist_append(curl_->headers, ("Content-Type: " + type).c_str());
    }
    for (const auto& [name, value] : requestHeaders_) {
        // A header with an empty value needs curl's "Name;" form to be sent at all.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_->headers = http_detail::Curl().slist_append(curl_->headers, line.c_str());
    }
    http_detail::Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, curl_->headers);
    for (const auto& rule : HttpClient::ConnectTo()) {
        curl_->connectTo = http_detail::Curl().slist_append(curl_->connectTo, rule.c_str());
    }
    if (curl_->connectTo != nullptr) {
        http_detail::Curl().easy_setopt(easy, CURLOPT_CONNECT_TO, curl_->connectTo);
    }

    if (http_detail::Curl().multi_add_handle(http_detail::Multi(), easy) != CURLM_OK) {
        Fail("Could not start the transfer");
        return;
    }
    curl_->inMulti = true;
    http_detail::TransferStarted();
}

void HttpRequest::Abort() {
    if (waitingForLibrary_) {
        waitingForLibrary_ = false;
        http_detail::StopWaitingForLibrary(this);
        Fail("Request aborted");
        return;
    }
    if (done_ || curl_ == nullptr) {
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

void HttpRequest::Finish(int curlResult) {
    if (curl_ != nullptr && curl_->inMulti) {
        http_detail::Curl().multi_remove_handle(http_detail::Multi(), curl_->easy);
        curl_->inMulti = false;
        http_detail::TransferEnded();
    }
    long code = 0;
    http_detail::Curl().easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &code);
    if (code != 0) {
        status_ = code;
    }
    done_ = true;
    const auto result = static_cast<CURLcode>(curlResult);
    char* redirect = nullptr;
    if (result == CURLE_OK && redirects_ == Redirects::Refuse && IsRedirectStatus(status_)) {
        http_detail::Curl().easy_getinfo(curl_->easy, CURLINFO_REDIRECT_URL, &redirect);
    }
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

void HttpRequest::OnHeaderLine(std::string_view line) {
    line = Trim(line);
    if (line.substr(0, 5) == "HTTP/") {
        answered_ = true;
        // A new response (redirect or interim answer): its headers replace the earlier ones.
        responseHeaders_.clear();
        statusLine_ = std::string(line);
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
    responseHeaders_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                  std::string(Trim(line.substr(colon + 1))));
}

bool HttpRequest::OnBodyBytes(const char* data, std::size_t size) {
    if (maxBodyBytes_ > 0 && size > maxBodyBytes_ - bytesReceived_) {
        bodyTooLarge_ = true;
        return false;
    }
    body_.append(data, size);
    bytesReceived_ += size;
    return true;
}

std::optional<std::string> HttpRequest::ResponseHeader(std::string_view name) const {
    for (const auto& [n, v] : responseHeaders_) {
        if (EqualsNoCase(n, name)) {
            return v;
        }
    }
    return std::nullopt;
}

std::string HttpRequest::TakeBody() {
    std::string out;
    out.swap(body_);
    return out;
}

std::string HttpRequest::EncodeForm(const Fields& fields) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    auto encode = [&](const std::string& text) {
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

int HttpRequestCallbacks::Prereq(void* user, char*, char*, int, int) {
    return static_cast<HttpRequest*>(user)->OnSending() ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

size_t HttpRequestCallbacks::Header(char* data, size_t size, size_t count, void* user) {
    static_cast<HttpRequest*>(user)->OnHeaderLine(std::string_view(data, size * count));
    return size * count;
}

}  // namespace engine
