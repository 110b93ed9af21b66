#pragma once

// Internal to engine/http: the libcurl handles behind HttpClient and HttpRequest.

#include <curl/curl.h>

#include <memory>
#include <string>

#include "engine/base/Result.h"
#include "engine/http/HostResolver.h"
#include "engine/http/HttpRequest.h"

namespace engine {
namespace http_detail {

// A server name and the port a connection to it goes to.
struct NameAndPort {
    std::string host;
    int port = 0;
};

}  // namespace http_detail

struct HttpRequest::Curl {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* connectTo = nullptr;
    curl_slist* resolve = nullptr;  // the looked-up addresses, handed to libcurl's cache
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool inMulti = false;
    // While the server's name is being looked up; the transfer enters the multi handle after.
    std::shared_ptr<HostResolver::Lookup> lookup;
    http_detail::NameAndPort name;
};

namespace http_detail {

// libcurl is opened with the first request, not linked: a run that never goes online never loads
// it and the twenty-odd libraries it brings (see engine/base/SharedLibrary.h).
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_free) free = nullptr;
};

// Opens libcurl and starts it once; the error names the file or the missing functions.
const Result<CurlLibrary>& LoadCurl();
// Only where LoadCurl succeeded: a request that holds a transfer, or a started client.
const CurlLibrary& Curl();
// True once LoadCurl has its answer. Never waits.
bool LibraryReady();
// Starts LoadCurl on a thread of its own, unless it runs or ran already.
void LoadLibrarySoon();
// Requests sent before the library was open; HttpClient::Poll starts them once it is.
void WaitForLibrary(HttpRequest* request);
void StopWaitingForLibrary(HttpRequest* request);
// Requests whose server name is being looked up; HttpClient::Poll moves them on.
void WaitForName(HttpRequest* request);
void StopWaitingForName(HttpRequest* request);

// The shared multi handle, made with the first request and kept for the life of the process
// (requests held by static objects may still be torn down after main returns).
CURLM* Multi();
// Running transfers, kept by HttpClient for ActiveCount().
void TransferStarted();
void TransferEnded();

}  // namespace http_detail
}  // namespace engine
