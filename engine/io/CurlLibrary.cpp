/*
 * Fills a table of libcurl function pointers at run time and hands out one shared copy of it.
 * Curl() runs Open() on its first call, and Open() has SharedLibrary look up each function by its
 * exported name. Nothing here calls libcurl itself, so curl_global_init is still up to the user of
 * the table.
 */
#include "engine/io/CurlLibrary.h"

#include <optional>

#include "engine/io/SharedLibrary.h"

namespace engine::http {
namespace {

// libcurl's ABI has kept this name since 2006.
constexpr const char* kLibrary = "libcurl.so.4";

// Each field takes its type from curl.h, but the compiler cannot check that the name in the string
// belongs to the field, so the two must be kept in step by hand.
std::optional<CurlApi> Open() {
    return SharedLibrary::Table<CurlApi>(kLibrary, "every HTTP request will fail",
                                         [](CurlApi& api, auto find) {
                                             find(api.global_init, "curl_global_init");
                                             find(api.global_cleanup, "curl_global_cleanup");
                                             find(api.easy_init, "curl_easy_init");
                                             find(api.easy_cleanup, "curl_easy_cleanup");
                                             find(api.easy_setopt, "curl_easy_setopt");
                                             find(api.easy_getinfo, "curl_easy_getinfo");
                                             find(api.easy_strerror, "curl_easy_strerror");
                                             find(api.free, "curl_free");
                                             find(api.multi_init, "curl_multi_init");
                                             find(api.multi_cleanup, "curl_multi_cleanup");
                                             find(api.multi_add_handle, "curl_multi_add_handle");
                                             find(api.multi_remove_handle, "curl_multi_remove_handle");
                                             find(api.multi_perform, "curl_multi_perform");
                                             find(api.multi_poll, "curl_multi_poll");
                                             find(api.multi_wakeup, "curl_multi_wakeup");
                                             find(api.multi_info_read, "curl_multi_info_read");
                                             find(api.url, "curl_url");
                                             find(api.url_cleanup, "curl_url_cleanup");
                                             find(api.url_set, "curl_url_set");
                                             find(api.url_get, "curl_url_get");
                                         });
}

}  // namespace

// The static is initialised once even when several threads call at the same time. A failed load is
// remembered as well: later calls return nullptr without trying again.
const CurlApi* Curl() {
    static const std::optional<CurlApi> api = Open();
    return api ? &*api : nullptr;
}

}  // namespace engine::http
