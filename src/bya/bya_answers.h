// The Bya service's answers as the session reads them: the status of a status line whatever its
// HTTP version, the session cookie of a header line, the French texts of the statuses, the flags
// each kind of answer moves on its arrival, and the session clock's text.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace Lib_Bya {

// The kinds of answers the session waits for, one set of flags each. The export's detail, cover
// and news are kinds of their own: their arrival readies the export's copies, not the display of
// the current title.
enum class ByaAnswer {
    Authentication,
    List,
    Detail,
    Cover,
    News,
    Sound,
    ExportSound,
    ExportDetail,
    ExportCover,
    ExportNews
};

// The status of a status line ("HTTP/1.0 200 OK", "HTTP/2 404"): the number after the version,
// 0 when the line holds none. Any version counts: an HTTP/1.0 server answers with its own, and
// the client speaks HTTP/2 to an https service, so reading only "HTTP/1.1" would take a 200 of
// either for a failure and refuse the log-in.
int32_t HttpStatusOf(const QString& statusLine);

// The "name=value" of a "Set-Cookie:" header line (letter case ignored): what stands before the
// first ";", trimmed. Nothing for another header.
std::optional<QString> CookieOf(const QString& headerLine);

// The box a status gives: empty for the statuses that need none (200, 204, 205, 206).
QString StatusMessage(int32_t status, const QString& statusLine);

// The answer of a kind has come (a 200): its pending flag is cleared, its arrived flag set and
// what its handler waits for marked ready.
void MarkArrived(ByaAnswer kind);
// The answer of a kind will not come (another status, or no answer at all): its pending flag is
// cleared so that nothing keeps waiting for it.
void ClearPending(ByaAnswer kind);
// Whether an answer of the kind is awaited.
bool Pending(ByaAnswer kind);

// The session's time left as "mm:ss".
QString SessionClockText(int64_t seconds);

// The URL as it may be logged: the values of the access key and the account number masked.
QString MaskedUrl(const QString& url);

}  // namespace Lib_Bya
