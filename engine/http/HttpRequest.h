#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One HTTP exchange on the shared HttpClient: build it, Send() it, then look at it once per frame
// (after HttpClient::Poll()) until IsDone(). Received bytes can be read while the transfer runs.
// The platform's standard certificate validation is always on; only http and https are spoken.
// The server's name is looked up by HostResolver, on a thread of its own, before the transfer
// starts (again for every redirect): the time-out covers the lookup too, and Abort() or
// destruction never waits for a name server. Destroying a running request aborts it. Not
// copyable or movable: the client points at it.
class HttpRequest {
public:
    enum class Method { Get, Head, Post };
    enum class Redirects { Follow, Refuse };
    using Fields = std::vector<std::pair<std::string, std::string>>;

    HttpRequest(Method method, std::string url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // A POST whose body is `fields` as application/x-www-form-urlencoded UTF-8.
    void SetForm(const Fields& fields);
    // A POST body sent as it is.
    void SetBody(std::string body, std::string contentType);
    // Adds a request header ("Range", "bytes=0-99"); a later value for the same name wins.
    void SetHeader(std::string name, std::string value);
    // Limit of the whole exchange in seconds; 0 or less means no limit.
    void SetTimeout(int seconds);
    // The transfer fails with a network error when no body byte has arrived for this many
    // seconds (a connection that went silent); 0 or less means no such limit.
    void SetStallTimeout(int seconds);
    // The transfer fails with a network error as soon as its body would pass this many bytes,
    // so a hostile or broken server cannot fill the memory; 0 means no limit.
    void SetMaxBodyBytes(std::uint64_t bytes);
    // What a redirect answer (a 3xx status with a Location) does. Follow goes on to any http or
    // https address, up to 8 times, as a browser does (a POST answered with 301, 302 or 303 goes
    // on as a GET without its body). Refuse ends the request at the redirect with an HTTP error,
    // so a signed request never travels on to an address its sender did not choose. Follow is
    // the default.
    void SetRedirects(Redirects redirects);

    // Starts the transfer. A request that cannot start is done at once with a network error.
    // A request is sent once; later calls change nothing. A POST goes out on one connection
    // only: when a reused connection dies before any answer, the request fails with a network
    // error instead of being sent again behind the caller's back (the caller counts its tries).
    void Send();
    // Stops a running transfer; the request is then done with the network error "Request aborted".
    void Abort();

    bool IsSent() const { return sent_; }
    bool IsDone() const { return done_; }
    // The transfer failed: no connection, time-out, aborted, cut off.
    bool IsNetworkError() const { return networkError_; }
    // The server answered with status 400 or above, or with a redirect the request refuses.
    bool IsHttpError() const { return status_ >= 400 || redirectRefused_; }
    // Text of the failure for either kind of error; empty otherwise.
    const std::string& Error() const { return error_; }

    // Status of the last response seen so far (0 before any).
    long Status() const { return status_; }
    // Response headers of the last response, in arrival order.
    const Fields& ResponseHeaders() const { return responseHeaders_; }
    // The first response header of that name, compared without regard to case.
    std::optional<std::string> ResponseHeader(std::string_view name) const;

    // Body bytes received and not yet taken.
    const std::string& Body() const { return body_; }
    // Hands over the body bytes received since the last take, so long downloads need not
    // hold the whole file in memory.
    std::string TakeBody();
    // Every body byte received so far, taken or not.
    std::uint64_t BytesReceived() const { return bytesReceived_; }

    Method GetMethod() const { return method_; }
    const std::string& Url() const { return url_; }

    // application/x-www-form-urlencoded serialisation (space as "+", other reserved bytes as %XX).
    static std::string EncodeForm(const Fields& fields);

private:
    friend class HttpClient;
    friend struct HttpRequestCallbacks;
    struct Curl;

    static constexpr int kMaxRedirects = 8;

    // Sets up the transfer and starts it at url_; the library is open.
    void StartTransfer();
    // Starts the exchange with `url`, once the name of its server is known.
    void Begin(const std::string& url);
    // Looks at the running lookup of the server's name: true once the request has moved on (into
    // the multi handle, or done with an error).
    bool OnLookupProgress();
    // Hands the transfer to the shared multi handle.
    void Enter();
    // Starts the exchange again at a redirect's address; false, with the error set, when it
    // may not go there.
    bool FollowRedirect(const std::string& location);
    void Finish(int curlResult);
    void Fail(std::string text);
    void OnHeaderLine(std::string_view line);
    // False when the bytes would pass the body limit: the transfer is then cut off.
    bool OnBodyBytes(const char* data, std::size_t size);
    // libcurl is about to send the request on a connection; false stops a second send of a POST.
    bool OnSending();

    Method method_;
    std::string url_;
    std::string requestBody_;
    std::string contentType_;
    bool hasBody_ = false;
    Fields requestHeaders_;
    int timeoutSeconds_ = 0;
    int stallSeconds_ = 0;
    std::uint64_t maxBodyBytes_ = 0;
    bool bodyTooLarge_ = false;
    Redirects redirects_ = Redirects::Follow;
    bool redirectRefused_ = false;
    int sends_ = 0;
    bool answered_ = false;  // a status line came since the last send
    bool resendStopped_ = false;
    int redirectsFollowed_ = 0;
    bool postAsGet_ = false;  // a redirect turned the POST into a GET
    std::optional<std::chrono::steady_clock::time_point> deadline_;

    bool sent_ = false;
    bool waitingForLibrary_ = false;
    bool done_ = false;
    bool networkError_ = false;
    long status_ = 0;
    std::string statusLine_;
    std::string error_;
    Fields responseHeaders_;
    std::string body_;
    std::uint64_t bytesReceived_ = 0;

    Curl* curl_ = nullptr;
};

}  // namespace engine
