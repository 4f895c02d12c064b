// The options of a libcurl transfer, each one checked as it is set. A transfer that asked for an
// option runs with it or not at all: a library that refuses the protocol restriction or a bound
// (an older libcurl, built without a feature) must not send anything unrestricted or unbounded.
// Every transfer of this layer sets its options through here; the first refusal is kept with
// libcurl's reason, and the caller fails the transfer with it before anything goes out.
#pragma once

#include <curl/curl.h>

#include <QString>

#include "platform/net/curl_calls.h"

namespace Net {

class CurlOptions {
public:
    explicit CurlOptions(CURL* easy) : easy_(easy) {}

    // Sets one option, unless an earlier one was refused: nothing after a refusal is tried, so
    // the handle is only ever half set on the way to a failed transfer.
    template <class Value>
    CurlOptions& Set(CURLoption option, Value value) {
        if (code_ != CURLE_OK) return *this;
        code_ = RefusedForTest(option) ? CURLE_UNKNOWN_OPTION
                                       : Curl().curl_easy_setopt(easy_, option, value);
        if (code_ != CURLE_OK) refused_ = option;
        return *this;
    }

    // Every option so far was taken.
    bool Ok() const { return code_ == CURLE_OK; }
    // libcurl's answer to the refused option (CURLE_OK while none was), and the refusal as a
    // sentence for the log.
    CURLcode Code() const { return code_; }
    QString Error() const;

private:
    static bool RefusedForTest(CURLoption option);

    CURL* easy_;
    CURLcode code_ = CURLE_OK;
    CURLoption refused_{};
};

// Tests: the option that every handle then refuses as libcurl refuses one it does not know
// (0: none). Returns the one named before.
int SetRefusedCurlOptionForTest(int option);

}  // namespace Net
