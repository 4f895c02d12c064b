// The loading of curl_calls.h, from the library of the soname the layer was built against
// ("libcurl.so.4"), and libcurl's process-wide start-up, once, before any other call.
#include "platform/net/curl_calls.h"

#include "platform/libraries/loaded_library.h"

namespace Net {
namespace {

// The major version of libcurl's soname: libcurl 7 and 8 both keep their ABI under ".so.4".
constexpr int kCurlSoname = 4;

void ResolveAll(Libraries::Library& curl, CurlCalls& calls) {
    curl.Resolve("curl_global_init", calls.curl_global_init);
    curl.Resolve("curl_easy_init", calls.curl_easy_init);
    curl.Resolve("curl_easy_reset", calls.curl_easy_reset);
    curl.Resolve("curl_easy_pause", calls.curl_easy_pause);
    curl.Resolve("curl_easy_setopt", calls.curl_easy_setopt);
    curl.Resolve("curl_easy_perform", calls.curl_easy_perform);
    curl.Resolve("curl_easy_getinfo", calls.curl_easy_getinfo);
    curl.Resolve("curl_easy_strerror", calls.curl_easy_strerror);
    curl.Resolve("curl_easy_cleanup", calls.curl_easy_cleanup);
    curl.Resolve("curl_multi_init", calls.curl_multi_init);
    curl.Resolve("curl_multi_add_handle", calls.curl_multi_add_handle);
    curl.Resolve("curl_multi_remove_handle", calls.curl_multi_remove_handle);
    curl.Resolve("curl_multi_perform", calls.curl_multi_perform);
    curl.Resolve("curl_multi_info_read", calls.curl_multi_info_read);
    curl.Resolve("curl_multi_poll", calls.curl_multi_poll);
    curl.Resolve("curl_multi_wakeup", calls.curl_multi_wakeup);
    curl.Resolve("curl_multi_cleanup", calls.curl_multi_cleanup);
    curl.Resolve("curl_share_init", calls.curl_share_init);
    curl.Resolve("curl_share_setopt", calls.curl_share_setopt);
    curl.Resolve("curl_share_cleanup", calls.curl_share_cleanup);
    curl.Resolve("curl_slist_append", calls.curl_slist_append);
    curl.Resolve("curl_slist_free_all", calls.curl_slist_free_all);
    curl.Resolve("curl_mime_init", calls.curl_mime_init);
    curl.Resolve("curl_mime_addpart", calls.curl_mime_addpart);
    curl.Resolve("curl_mime_name", calls.curl_mime_name);
    curl.Resolve("curl_mime_data", calls.curl_mime_data);
    curl.Resolve("curl_mime_filedata", calls.curl_mime_filedata);
    curl.Resolve("curl_mime_free", calls.curl_mime_free);
}

CurlCalls Load() {
    CurlCalls calls;
    // The library stays loaded for the rest of the run: its handles and threads live in it.
    Libraries::Library curl("curl", kCurlSoname);
    if (curl.Load()) ResolveAll(curl, calls);
    if (curl.Usable()) {
        // Not thread-safe in libcurl itself: here it runs inside the one-time initialisation of
        // the table, which every other call goes through. A library that cannot start is as
        // unusable as one that cannot be loaded.
        const CURLcode started = calls.curl_global_init(CURL_GLOBAL_DEFAULT);
        if (started != CURLE_OK) {
            curl.Fail(QStringLiteral("curl_global_init: ") +
                      QString::fromUtf8(calls.curl_easy_strerror(started)));
        }
    }
    calls.loaded = curl.Usable();
    if (!calls.loaded) calls.unloadedText = Libraries::TechnicalText(curl.Failure());
    return calls;
}

}  // namespace

const CurlCalls& Curl() {
    static const CurlCalls calls = Load();
    return calls;
}

}  // namespace Net
