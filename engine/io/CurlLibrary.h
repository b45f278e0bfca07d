#pragma once
// CurlLibrary: libcurl's functions, from the library opened the first time a request needs it.

#include <curl/curl.h>

namespace engine::http {

// libcurl and the TLS and name-service libraries it pulls in take longer to load than the rest of the
// start-up's libraries together, and most runs make no request at all, so the game does not link it.
struct CurlApi {
    decltype(&curl_global_init) global_init;
    decltype(&curl_global_cleanup) global_cleanup;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_free) free;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_url) url;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
};

// Opened by the first call, from any thread, and kept to the end of the process; nullptr when libcurl
// cannot be loaded or lacks a function (an error saying which, logged once). Code that holds a handle
// libcurl made may take the result as non-null.
const CurlApi* Curl();

}  // namespace engine::http
