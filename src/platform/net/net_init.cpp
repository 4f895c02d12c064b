// libcurl's process-wide start-up, done once before the first transfer of any kind, and the
// address check shared by the transfers.
#include "platform/net/net_init.h"

#include <curl/curl.h>

#include <QUrl>
#include <mutex>

namespace Net {

void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

}  // namespace Net
