// The Bya session: the requests of the service (log-in, lists, detail, cover, news), sent through
// the page's HTTP client, with the kind of answer each one awaits, and the wait for an answer.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "bya/bya_answers.h"
#include "state/bya_state.h"

namespace Net {
class HttpClient;
}

namespace Lib_Bya {

// The options' service settings and the work folder (trailing backslash).
QString ByaBaseUrl();
QString ByaWorkFolder();

// A request's address: the base URL, the path, then the fields with their values
// percent-encoded, so that a search text or an id never adds a field of its own.
QString ByaRequestUrl(const QString& path,
                      std::initializer_list<std::pair<const char*, QString>> fields);

// Sends a GET through http for an answer of the kind, into file (the authentication keeps its
// answer in the client: no file), bounded in size and time as its kind allows. The request id is
// remembered with its kind; 0 when the client refused.
quint64 SendByaRequest(Net::HttpClient& http, ByaAnswer kind, const QString& url,
                       const QString& file);
// The kind of answer a request awaits, forgotten once asked with forget.
std::optional<ByaAnswer> RequestKind(quint64 id, bool forget);
// Forgets every request under way (their answers will be dropped by the client).
void ForgetRequests();
// Whether a request sent is still awaiting its answer or its failure.
bool RequestsUnderWay();

// The log-in request (the access key and account of the options).
quint64 SendAuthentification(Net::HttpClient& http);
// The list of the current page, rowsPerPage rows long: news, search by artist or by title.
void NewsRead(Net::HttpClient& http, const QString& rowsPerPage);
void ArtistRead(Net::HttpClient& http, const QString& rowsPerPage);
void TitleRead(Net::HttpClient& http, const QString& rowsPerPage);
// The detail (INFOS) of a title into ByaDetailFile, as the grid's click asks for it.
quint64 InfosRead(Net::HttpClient& http, const QString& detailId);
// A cover or a news text (GET) into its work file.
quint64 GetRead(Net::HttpClient& http, ByaAnswer kind, const QString& id, const QString& file);

// Waits with the event loop running until the flag is cleared, timeOutMs have passed, the
// session closes or the program closes.
void AttenteImport(bool ByaStateRecord::*flag, int32_t timeOutMs);

}  // namespace Lib_Bya
