// libcurl's loading and process-wide start-up, done once before the first transfer of any kind,
// and the address check shared by the transfers.
#include "platform/net/net_init.h"

#include <QUrl>

#include "platform/net/curl_calls.h"

namespace Net {

bool EnsureCurl() {
    return Curl().loaded;
}

bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

}  // namespace Net
