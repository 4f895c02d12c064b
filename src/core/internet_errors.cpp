// The texts of a failed web navigation: the HTTP statuses and the URL moniker codes as data, and
// their lookup.
#include "core/internet_errors.h"

#include "core/error_reporter.h"

namespace Lib_Public {
namespace {

// A URL moniker code, written as its hexadecimal value; it is negative as a 32-bit signed integer.
constexpr int32_t Moniker(uint32_t code) {
    // The cast wraps modulo 2^32 and keeps the bit pattern: 0x800C0005 is 2148270085, and less
    // 4294967296 that gives -2146697211. Without it the table would not compile, as a brace
    // initialiser rejects a constant too large for int32_t.
    return static_cast<int32_t>(code);
}

// HTTP statuses are positive and moniker codes negative, so both families share one table without
// clashing. The order of rows does not matter while each code appears once; of two rows with the
// same code, the later would never be reached.
struct ErrorRow {
    int32_t code;
    // Must end in a zero character, because the lookup converts it without passing a length.
    const char16_t* text;
};

// clang-format off
constexpr ErrorRow kRows[] = {
    // HTTP statuses
    {400, u"Invalid syntax"},
    {401, u"Access denied"},
    {402, u"Payment required"},
    {403, u"Request forbidden"},
    {404, u"Object not found"},
    {405, u"Method is not allowed"},
    {406, u"No response acceptable to client found"},
    {407, u"Proxy authentication required"},
    {408, u"Server timed out waiting for request"},
    {409, u"User should resubmit with more info"},
    {410, u"Resource is no longer available"},
    {411, u"Server refused to accept request without a length"},
    {412, u"Precondition given in request failed"},
    {413, u"Request entity was too large"},
    {414, u"Request Uniform Resource Identifier (URI) too long"},
    {415, u"Unsupported media type"},
    {449, u"Retry after doing the appropriate action"},
    {500, u"Internal server error"},
    {501, u"Server does not support the functionality required to fulfill the request"},
    {502, u"Error response received from gateway"},
    {503, u"Temporarily overloaded"},
    {504, u"Timed out waiting for gateway"},
    {505, u"HTTP version not supported"},
    // URL moniker codes (INET_E_...)
    {Moniker(0x800C0002), u"URL string is not valid"},  // -2146697214
    {Moniker(0x800C0003), u"No session found"},  // -2146697213
    {Moniker(0x800C0004), u"Unable to connect to server"},  // -2146697212
    {Moniker(0x800C0005), u"Requested resource is not found"},  // -2146697211
    {Moniker(0x800C0006), u"Requested object is not found"},  // -2146697210
    {Moniker(0x800C0007), u"Requested data is not available"},  // -2146697209
    {Moniker(0x800C0008), u"Failure occurred during download"},  // -2146697208
    {Moniker(0x800C0009), u"Requested navigation requires authentication"},  // -2146697207
    {Moniker(0x800C000A), u"Required media not available or valid"},  // -2146697206
    {Moniker(0x800C000B), u"Connection timed out"},  // -2146697205
    {Moniker(0x800C000C), u"Request is invalid"},  // -2146697204
    {Moniker(0x800C000D), u"Protocol is not recognized"},  // -2146697203
    {Moniker(0x800C000E), u"Navigation request has encountered a security issue"},  // -2146697202
    {Moniker(0x800C000F), u"Unable to load data from the server"},  // -2146697201
    {Moniker(0x800C0010), u"Unable to create an instance of the object"},  // -2146697200
    {Moniker(0x800C0014), u"Attempt to redirect the navigation failed"},  // -2146697196
    {Moniker(0x800C0015), u"Navigation redirected to a directory"},  // -2146697195
    {Moniker(0x800C0016), u"Unable to lock request with the server"},  // -2146697194
    {Moniker(0x800C0017), u"Reissue request with extended binding"},  // -2146697193
    {Moniker(0x800C0018), u"Binding is terminated"},  // -2146697192
    {Moniker(0x800C0100), u"Permission to download is declined"},  // -2146696960
    {Moniker(0x800C0200), u"Result is dispatched"},  // -2146696704
    {Moniker(0x800C0300), u"Cannot replace a protected System File Protection (SFP) file"},  // -2146696448
};
// clang-format on

}  // namespace

// Scans the table from the front and compares whole codes, with no ranges or nearest match: 404
// gives "Object not found", while 418 has no row and gives "Err: 418".
QString LibErreurConnexionInternet(int32_t code) {
    static const QString label = QStringLiteral("Lib_Public:LibErreurConnexionInternet");
    EntryTrace(label);
    // Set before the search, so a code without a row needs no branch of its own. The number stays
    // signed: 0x800C0011, which has no row, arrives as -2146697199 and gives "Err: -2146697199".
    QString result = QStringLiteral("Err: %1").arg(code);
    // The step writes to result by reference; result is declared outside it so that the fallback
    // or the text found is still there for the return.
    TrapStep(label, [&] {
        for (const ErrorRow& row : kRows) {
            if (row.code == code) {
                // Replaces the whole fallback, so a known code's text carries neither the "Err: "
                // prefix nor the number.
                result = QString::fromUtf16(row.text);
                break;
            }
        }
    });
    return result;
}

}  // namespace Lib_Public
