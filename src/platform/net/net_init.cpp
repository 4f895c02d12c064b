// libcurl's process-wide start-up, done once before the first transfer of any kind.
#include "platform/net/net_init.h"

#include <curl/curl.h>

#include <mutex>

namespace Net {

void EnsureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace Net
