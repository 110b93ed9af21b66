#pragma once

// Internal to engine/http: the libcurl handles behind HttpClient and HttpRequest.

#include <curl/curl.h>

#include "engine/http/HttpRequest.h"

namespace engine {

struct HttpRequest::Curl {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* connectTo = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool inMulti = false;
};

namespace http_detail {

// The shared multi handle, made on first use and kept for the life of the process (requests held
// by static objects may still be torn down after main returns).
CURLM* Multi();
// Running transfers, kept by HttpClient for ActiveCount().
void TransferStarted();
void TransferEnded();

}  // namespace http_detail
}  // namespace engine
