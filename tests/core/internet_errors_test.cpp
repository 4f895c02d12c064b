// The Internet error texts: the HTTP statuses, the URL moniker codes (compared as
// negative 32-bit signed integers), the "Err: " form of every other code, and the entry traces.
#include "core/internet_errors.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/entry_traces.h"
#include "support/temp_site.h"

namespace {

// One row for each status that has a text of its own: 400 to 415, then 449, then 500 to 505, 23 in
// all.
TEST(InternetErrors, HttpStatuses) {
    const std::pair<int32_t, QString> cases[] = {
        {400, "Invalid syntax"},
        {401, "Access denied"},
        {402, "Payment required"},
        {403, "Request forbidden"},
        {404, "Object not found"},
        {405, "Method is not allowed"},
        {406, "No response acceptable to client found"},
        {407, "Proxy authentication required"},
        {408, "Server timed out waiting for request"},
        {409, "User should resubmit with more info"},
        {410, "Resource is no longer available"},
        {411, "Server refused to accept request without a length"},
        {412, "Precondition given in request failed"},
        {413, "Request entity was too large"},
        {414, "Request Uniform Resource Identifier (URI) too long"},
        {415, "Unsupported media type"},
        {449, "Retry after doing the appropriate action"},
        {500, "Internal server error"},
        {501, "Server does not support the functionality required to fulfill the request"},
        {502, "Error response received from gateway"},
        {503, "Temporarily overloaded"},
        {504, "Timed out waiting for gateway"},
        {505, "HTTP version not supported"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(Lib_Public::LibErreurConnexionInternet(code), text) << code;
    }
}

// These codes have their top bit set, so as written they exceed the int32_t range and reach the
// function as negative numbers. 0x800C0002 is 2148270082; less 2^32 (4294967296) it is
// -2146697214, the value in the first row.
TEST(InternetErrors, UrlMonikerCodes) {
    struct Case {
        uint32_t hex;
        int32_t signedValue;
        QString text;
    };
    const Case cases[] = {
        {0x800C0002u, -2146697214, "URL string is not valid"},
        {0x800C0003u, -2146697213, "No session found"},
        {0x800C0004u, -2146697212, "Unable to connect to server"},
        {0x800C0005u, -2146697211, "Requested resource is not found"},
        {0x800C0006u, -2146697210, "Requested object is not found"},
        {0x800C0007u, -2146697209, "Requested data is not available"},
        {0x800C0008u, -2146697208, "Failure occurred during download"},
        {0x800C0009u, -2146697207, "Requested navigation requires authentication"},
        {0x800C000Au, -2146697206, "Required media not available or valid"},
        {0x800C000Bu, -2146697205, "Connection timed out"},
        {0x800C000Cu, -2146697204, "Request is invalid"},
        {0x800C000Du, -2146697203, "Protocol is not recognized"},
        {0x800C000Eu, -2146697202, "Navigation request has encountered a security issue"},
        {0x800C000Fu, -2146697201, "Unable to load data from the server"},
        {0x800C0010u, -2146697200, "Unable to create an instance of the object"},
        {0x800C0014u, -2146697196, "Attempt to redirect the navigation failed"},
        {0x800C0015u, -2146697195, "Navigation redirected to a directory"},
        {0x800C0016u, -2146697194, "Unable to lock request with the server"},
        {0x800C0017u, -2146697193, "Reissue request with extended binding"},
        {0x800C0018u, -2146697192, "Binding is terminated"},
        {0x800C0100u, -2146696960, "Permission to download is declined"},
        {0x800C0200u, -2146696704, "Result is dispatched"},
        {0x800C0300u, -2146696448, "Cannot replace a protected System File Protection (SFP) file"},
    };
    for (const Case& c : cases) {
        // Checks the row before the function: both columns must name the same 32 bits, so a slip
        // in either one shows up here and not as a puzzling text mismatch.
        EXPECT_EQ(static_cast<int32_t>(c.hex), c.signedValue);
        EXPECT_EQ(Lib_Public::LibErreurConnexionInternet(c.signedValue), c.text) << c.signedValue;
    }
}

TEST(InternetErrors, EveryOtherCodeGivesItsNumber) {
    // Neighbours of the known codes mark where the tables stop: 416 follows 415, 448 and 450
    // enclose 449, and 0x800C0011 to 0x800C0013 fill the gap between 0x800C0010 and 0x800C0014.
    // -404 shows that the sign is kept and not dropped to find the 404 text, and the two int32_t
    // limits show that the number is written out in full at either end.
    const std::pair<int32_t, QString> cases[] = {
        {416, "Err: 416"},
        {0, "Err: 0"},
        {200, "Err: 200"},
        {399, "Err: 399"},
        {448, "Err: 448"},
        {450, "Err: 450"},
        {499, "Err: 499"},
        {506, "Err: 506"},
        {-404, "Err: -404"},
        {static_cast<int32_t>(0x800C0001u), "Err: -2146697215"},
        {static_cast<int32_t>(0x800C0011u), "Err: -2146697199"},
        {static_cast<int32_t>(0x800C0012u), "Err: -2146697198"},
        {static_cast<int32_t>(0x800C0013u), "Err: -2146697197"},
        {static_cast<int32_t>(0x800C0019u), "Err: -2146697191"},
        {static_cast<int32_t>(0x800C0101u), "Err: -2146696959"},
        {static_cast<int32_t>(0x800C0301u), "Err: -2146696447"},
        {0x000C0002, "Err: 786434"},  // the moniker code's low bits alone are not that code
        {std::numeric_limits<int32_t>::min(), "Err: -2147483648"},
        {std::numeric_limits<int32_t>::max(), "Err: 2147483647"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(Lib_Public::LibErreurConnexionInternet(code), text) << code;
    }
}

TEST(InternetErrors, TheTablesHoldFortySixCodes) {
    int rows = 0;
    // Counts the codes whose text differs from the plain "Err: " form, which is how a table row is
    // told from any other code. This stretch should add 23, the HTTP statuses of the first test.
    for (int32_t code = -1000; code <= 1000; ++code) {
        if (Lib_Public::LibErreurConnexionInternet(code) != QStringLiteral("Err: %1").arg(code)) {
            ++rows;
        }
    }
    // The moniker codes are walked as unsigned values, so that the bounds can be written in hex,
    // and cast just for the call. The stretch starts below 0x800C0002 and ends above 0x800C0300,
    // and should add the other 23.
    for (uint32_t hex = 0x800BFF00u; hex <= 0x800C0400u; ++hex) {
        const int32_t code = static_cast<int32_t>(hex);
        if (Lib_Public::LibErreurConnexionInternet(code) != QStringLiteral("Err: %1").arg(code)) {
            ++rows;
        }
    }
    // A new text inside either stretch changes this sum, so the number has to move with the
    // tables; a code outside both stretches would go unnoticed.
    EXPECT_EQ(rows, 46);
}

TEST(InternetErrors, WritesBothEntryTraces) {
    const Traces traces = TracesOf(QStringLiteral("Lib_Public:LibErreurConnexionInternet"),
                                   [] { Lib_Public::LibErreurConnexionInternet(404); });
    EXPECT_TRUE(traces.log);
    EXPECT_TRUE(traces.screen);
}

TEST(InternetErrors, NothingElseIsLogged) {
    TempSite site;
    // One code with a text and one without, so that both outcomes are seen to leave the log lines
    // empty.
    Lib_Public::LibErreurConnexionInternet(404);
    Lib_Public::LibErreurConnexionInternet(416);
    EXPECT_TRUE(site.LogLines().isEmpty());
}

}  // namespace
