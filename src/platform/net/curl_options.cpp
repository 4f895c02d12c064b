// The checked options of curl_options.h. The test's refused option is read by the transfers'
// worker threads while the test's thread may set it, hence atomic.
#include "platform/net/curl_options.h"

#include <atomic>

namespace Net {
namespace {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::atomic<int> refusedForTest{0};

}  // namespace

QString CurlOptions::Error() const {
    if (code_ == CURLE_OK) return QString();
    return QStringLiteral("libcurl refused option %1 (%2): the transfer was not started")
        .arg(int(refused_))
        .arg(QString::fromUtf8(Curl().curl_easy_strerror(code_)));
}

bool CurlOptions::RefusedForTest(CURLoption option) {
    const int refused = refusedForTest.load();
    return refused != 0 && refused == int(option);
}

int SetRefusedCurlOptionForTest(int option) {
    return refusedForTest.exchange(option);
}

}  // namespace Net
