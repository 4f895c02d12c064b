// The loading of curl_calls.h, from the library of the soname the layer was built against
// ("libcurl.so.4"), and libcurl's process-wide start-up, once, before any other call.
#include "platform/net/curl_calls.h"

#include <QLibrary>
#include <type_traits>

namespace Net {
namespace {

// The major version of libcurl's soname: libcurl 7 and 8 both keep their ABI under ".so.4".
constexpr int kCurlSoname = 4;

CurlCalls Load() {
    CurlCalls calls;
    // The library stays loaded for the rest of the run: its handles and threads live in it.
    QLibrary curl(QStringLiteral("curl"), kCurlSoname);
    if (!curl.load()) {
        calls.unloadedText = QStringLiteral("libcurl could not be loaded: ") + curl.errorString();
        return calls;
    }
    bool found = true;
    const auto resolve = [&curl, &found](const char* name, auto& call) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(curl.resolve(name));
        found = found && call != nullptr;
    };
    resolve("curl_global_init", calls.curl_global_init);
    resolve("curl_easy_init", calls.curl_easy_init);
    resolve("curl_easy_reset", calls.curl_easy_reset);
    resolve("curl_easy_setopt", calls.curl_easy_setopt);
    resolve("curl_easy_perform", calls.curl_easy_perform);
    resolve("curl_easy_getinfo", calls.curl_easy_getinfo);
    resolve("curl_easy_strerror", calls.curl_easy_strerror);
    resolve("curl_easy_cleanup", calls.curl_easy_cleanup);
    resolve("curl_multi_init", calls.curl_multi_init);
    resolve("curl_multi_add_handle", calls.curl_multi_add_handle);
    resolve("curl_multi_remove_handle", calls.curl_multi_remove_handle);
    resolve("curl_multi_perform", calls.curl_multi_perform);
    resolve("curl_multi_info_read", calls.curl_multi_info_read);
    resolve("curl_multi_poll", calls.curl_multi_poll);
    resolve("curl_multi_wakeup", calls.curl_multi_wakeup);
    resolve("curl_multi_cleanup", calls.curl_multi_cleanup);
    resolve("curl_share_init", calls.curl_share_init);
    resolve("curl_share_setopt", calls.curl_share_setopt);
    resolve("curl_share_cleanup", calls.curl_share_cleanup);
    resolve("curl_slist_append", calls.curl_slist_append);
    resolve("curl_slist_free_all", calls.curl_slist_free_all);
    resolve("curl_mime_init", calls.curl_mime_init);
    resolve("curl_mime_addpart", calls.curl_mime_addpart);
    resolve("curl_mime_name", calls.curl_mime_name);
    resolve("curl_mime_data", calls.curl_mime_data);
    resolve("curl_mime_filedata", calls.curl_mime_filedata);
    resolve("curl_mime_free", calls.curl_mime_free);
    if (!found) {
        calls.unloadedText =
            QStringLiteral("libcurl lacks a function the transfers need: ") + curl.fileName();
        return calls;
    }
    // Not thread-safe in libcurl itself: here it runs inside the one-time initialisation of the
    // table, which every other call goes through.
    calls.curl_global_init(CURL_GLOBAL_DEFAULT);
    calls.loaded = true;
    return calls;
}

}  // namespace

const CurlCalls& Curl() {
    static const CurlCalls calls = Load();
    return calls;
}

}  // namespace Net
