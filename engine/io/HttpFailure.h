#pragma once
// HttpFailure: a failed transfer described in plain words, naming the server.

#include <cstddef>
#include <string>

#include <curl/curl.h>

#include "engine/io/Http.h"

namespace engine::http {

struct FailureFacts {
    const std::string& url;
    const HttpOptions& options;
    bool connected = false;  // whether a connection was made before it failed: tells the timeouts apart
};

// A libcurl failure code (never CURLE_OK). When the transfer's own callbacks stopped it, the transfer
// knows better and describes the failure itself.
std::string DescribeFailure(CURLcode code, const FailureFacts& facts);

std::string DescribeTooLarge(const std::string& url, std::size_t maxBodyBytes);

// What a download reports when the server answered something other than the file.
std::string DescribeRefusedDownload(const std::string& url, int status);

}  // namespace engine::http
