// The libcurl functions the transfers call, taken from libcurl at their first use instead of
// being linked: linked, libcurl and the forty-odd libraries it needs (TLS, Kerberos, LDAP, SSH,
// ...) would be loaded at every start of the main program, whether anything is ever sent or not.
#pragma once

#include <curl/curl.h>

#include <QString>

namespace Net {

struct CurlCalls {
    decltype(&::curl_global_init) curl_global_init = nullptr;
    decltype(&::curl_easy_init) curl_easy_init = nullptr;
    decltype(&::curl_easy_reset) curl_easy_reset = nullptr;
    decltype(&::curl_easy_pause) curl_easy_pause = nullptr;
    decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
    decltype(&::curl_easy_perform) curl_easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) curl_easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
    decltype(&::curl_multi_init) curl_multi_init = nullptr;
    decltype(&::curl_multi_add_handle) curl_multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) curl_multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) curl_multi_perform = nullptr;
    decltype(&::curl_multi_info_read) curl_multi_info_read = nullptr;
    decltype(&::curl_multi_poll) curl_multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) curl_multi_wakeup = nullptr;
    decltype(&::curl_multi_cleanup) curl_multi_cleanup = nullptr;
    decltype(&::curl_share_init) curl_share_init = nullptr;
    decltype(&::curl_share_setopt) curl_share_setopt = nullptr;
    decltype(&::curl_share_cleanup) curl_share_cleanup = nullptr;
    decltype(&::curl_slist_append) curl_slist_append = nullptr;
    decltype(&::curl_slist_free_all) curl_slist_free_all = nullptr;
    decltype(&::curl_mime_init) curl_mime_init = nullptr;
    decltype(&::curl_mime_addpart) curl_mime_addpart = nullptr;
    decltype(&::curl_mime_name) curl_mime_name = nullptr;
    decltype(&::curl_mime_data) curl_mime_data = nullptr;
    decltype(&::curl_mime_filedata) curl_mime_filedata = nullptr;
    decltype(&::curl_mime_free) curl_mime_free = nullptr;
    // Every call was found in the library of the major version the layer was built with, and
    // the library's process-wide start-up has run. When not, none may be made: every transfer
    // fails at its start with unloadedText, the library's technical account, as its error.
    bool loaded = false;
    QString unloadedText;
};

// The calls, loaded at the first use from whatever thread comes first, libcurl's process-wide
// start-up done before any of them is handed out; they stay loaded for the rest of the run.
const CurlCalls& Curl();

}  // namespace Net
