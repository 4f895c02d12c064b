// The Bya session: the main window's controls and HTTP client that it drives, the requests of the
// service (log-in, lists, detail, cover, news) with the kind of answer each one awaits, the state
// of the bar's buttons and the wait for an answer.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "bya/bya_answers.h"
#include "state/bya_state.h"

class QComboBox;
class QLabel;
class QPushButton;
namespace Net {
class HttpClient;
}

namespace Lib_Bya {

// What the main window lends the session; it registers them once created and empties them
// before they go.
struct ByaSessionLinks {
    Net::HttpClient* http = nullptr;
    std::array<QPushButton*, 5> buttons{};
    QLabel* timing = nullptr;
    QLabel* page = nullptr;
    QComboBox* rowsPerPage = nullptr;
};
void RegisterSession(const ByaSessionLinks& links);
const ByaSessionLinks& Session();

// The options' service settings and the work folder (trailing backslash).
QString ByaBaseUrl();
QString ByaWorkFolder();

// A request's address: the base URL, the path, then the fields with their values
// percent-encoded, so that a search text or an id never adds a field of its own.
QString ByaRequestUrl(const QString& path,
                      std::initializer_list<std::pair<const char*, QString>> fields);

// Sends a GET for an answer of the kind, into file (the authentication keeps its answer in the
// client: no file). The request id is remembered with its kind; 0 when the client refused.
quint64 SendByaRequest(ByaAnswer kind, const QString& url, const QString& file);
// The kind of answer a request awaits, forgotten once asked with forget.
std::optional<ByaAnswer> RequestKind(quint64 id, bool forget);
// Forgets every request under way (their answers will be dropped by the client).
void ForgetRequests();

// The log-in request (the access key and account of the options).
quint64 SendAuthentification();
// The list of the current page: news, search by artist or by title.
void NewsRead();
void ArtistRead();
void TitleRead();
// The detail (INFOS) of a title into ByaDetailFile, as the grid's click asks for it.
quint64 InfosRead(const QString& detailId);
// A cover or a news text (GET) into its work file.
quint64 GetRead(ByaAnswer kind, const QString& id, const QString& file);

// Enables or disables buttons 1 to 4 and shows or hides the time and page labels; false also
// resets ByaState (the session's end set to now, the pre-listening status 3, the cookie and the
// last pre-listened file kept).
void EtatBouton(bool state);

// Waits with the event loop running until the flag is cleared, timeOutMs have passed, the
// session closes or the program closes.
void AttenteImport(bool ByaStateRecord::*flag, int32_t timeOutMs);

}  // namespace Lib_Bya
