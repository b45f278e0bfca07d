/*
 * Turns a libcurl result code, an oversized reply or a refused download into a sentence for the
 * user of the request. DescribeFailure() picks the text by code and leaves timeouts to
 * DescribeTimeout(), which needs the request's options to tell them apart. The texts name the host
 * through HostOf(), which gives the whole address when it cannot be parsed.
 */
#include "engine/io/HttpFailure.h"

#include <fmt/format.h>

#include "engine/io/CurlLibrary.h"
#include "engine/io/HttpAddress.h"

namespace engine::http {
namespace {

// libcurl reports every kind of timeout with one code, so the order of the tests decides: no
// connection yet, then a total limit, and otherwise the low-speed limit. A limit of 30 reads
// "timed out after 30 s"; with 0 the transfer "stalled".
std::string DescribeTimeout(const FailureFacts& facts, const std::string& host) {
    if (!facts.connected) return fmt::format("timed out connecting to {}", host);
    if (facts.options.totalTimeoutSeconds > 0)
        return fmt::format("timed out after {:g} s waiting for {}", facts.options.totalTimeoutSeconds, host);
    return fmt::format("the transfer from {} stalled", host);
}

}  // namespace

std::string DescribeFailure(CURLcode code, const FailureFacts& facts) {
    const std::string host = HostOf(facts.url);
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        // Quotes the full address, since a malformed one may have no host to name.
        case CURLE_URL_MALFORMAT: return fmt::format("\"{}\" is not an http or https address", facts.url);
        case CURLE_COULDNT_RESOLVE_HOST: return fmt::format("cannot find the server {}", host);
        case CURLE_COULDNT_CONNECT: return fmt::format("cannot connect to {}", host);
        case CURLE_OPERATION_TIMEDOUT: return DescribeTimeout(facts, host);
        case CURLE_FILESIZE_EXCEEDED: return DescribeTooLarge(facts.url, facts.options.maxBodyBytes);
        case CURLE_PARTIAL_FILE:
            return fmt::format("the connection to {} closed before the reply was complete", host);
        case CURLE_GOT_NOTHING: return fmt::format("{} closed the connection without replying", host);
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR: return fmt::format("the connection to {} broke off", host);
        case CURLE_TOO_MANY_REDIRECTS: return fmt::format("{} redirected too many times", host);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE: return fmt::format("cannot make a secure connection to {}", host);
        // Curl() needs no null check here: a code from libcurl means that the library was loaded.
        default: return fmt::format("the request to {} failed: {}", host, Curl()->easy_strerror(code));
    }
}

std::string DescribeTooLarge(const std::string& url, std::size_t maxBodyBytes) {
    return fmt::format("the reply from {} is larger than {} bytes", HostOf(url), maxBodyBytes);
}

// For a reply that did arrive but with an error status, such as 404, where libcurl itself may
// report no failure.
std::string DescribeRefusedDownload(const std::string& url, int status) {
    return fmt::format("{} answered {} instead of sending the file", HostOf(url), status);
}

}  // namespace engine::http
