// The Bya session of bya_session.h: the request forms of the service, the requests under way and
// the wait for an answer.
#include "bya/bya_session.h"

#include <QUrl>
#include <iterator>
#include <map>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/now.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "options/frm_setup.h"
#include "platform/net/http_client.h"
#include "shell/please_wait.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "system/ticks.h"

namespace Lib_Bya {

namespace {

// The requests under way and the kind of answer each awaits: an answer marks only its own
// request's kind as arrived.
// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::map<quint64, ByaAnswer> requests;

const FreshRun::Registration kFreshRun([] { requests.clear(); });

// The bounds of each kind of answer: its size, far above what the service sends (a page of
// fifty titles is some 100 KB, a detail a few KB), and the whole request's time, none for the
// sounds, which may be long and are bounded by the client's low-speed limit. An answer past
// them fails as a lost connection and leaves no file.
struct AnswerBounds {
    ByaAnswer kind;
    qint64 maxBytes;
    int totalMs;
};
constexpr qint64 kMiB = qint64(1) << 20;
constexpr int kTextAnswerMs = 120000;
constexpr AnswerBounds kAnswerBounds[] = {
    {ByaAnswer::Authentication, 64 * 1024, kTextAnswerMs},
    {ByaAnswer::List, 16 * kMiB, kTextAnswerMs},
    {ByaAnswer::Detail, 4 * kMiB, kTextAnswerMs},
    {ByaAnswer::ExportDetail, 4 * kMiB, kTextAnswerMs},
    {ByaAnswer::Cover, 16 * kMiB, kTextAnswerMs},
    {ByaAnswer::ExportCover, 16 * kMiB, kTextAnswerMs},
    {ByaAnswer::News, 4 * kMiB, kTextAnswerMs},
    {ByaAnswer::ExportNews, 4 * kMiB, kTextAnswerMs},
    {ByaAnswer::Sound, 2048 * kMiB, 0},
    {ByaAnswer::ExportSound, 2048 * kMiB, 0},
};

static_assert(std::size(kAnswerBounds) == size_t(ByaAnswer::ExportNews) + 1);

const AnswerBounds& BoundsOf(ByaAnswer kind) {
    for (const AnswerBounds& bounds : kAnswerBounds) {
        if (bounds.kind == kind) return bounds;
    }
    return kAnswerBounds[0];
}

// The list requests: path, the field that carries the search text (none for the news), the log
// text and the answer file's suffix.
struct ListForm {
    const char* label;
    const char* path;
    const char* searchField;  // empty: none
    const char* logText;
    const char* suffix;
};
constexpr ListForm kListForms[] = {
    {"Lib_Bya:NewsRead", "/NEWS", "", "Bya: Try to read last NEWS: Page: ", "_News"},
    {"Lib_Bya:ArtistRead", "/SEARCH", "artist", "Bya: Try to SEARCH Artist: Page: ", "_Artist"},
    {"Lib_Bya:TitleRead", "/SEARCH", "title", "Bya: Try to SEARCH Title: Page: ", "_Title"},
};

void ListRead(Net::HttpClient& http, const QString& rows, const ListForm& form) {
    const QString label = QLatin1String(form.label);
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        if (!http.ConnectionOpen()) {
            Lib_Public::ShowMessageBox(QStringLiteral("Vous devez être connecté au serveur Bya"),
                                       MsgBox::Buttons::Ok, MsgBox::Icon::Information,
                                       Program.Caption);
            return;
        }
        Lib_Public::TraceLogEncadre(
            -1, -1, -1, QLatin1String(form.logText) + QString::number(ByaState.ByaPage));
        ByaState.ByaListReady = false;
        ByaState.ByaListArrived = false;
        ByaState.ByaListPending = true;
        ByaState.ByaListFile =
            ByaWorkFolder() +
            Lib_Public::Date2StringEx(Lib_Public::Now(), QStringLiteral("YYYY-MM-DD-hh-mm-ss")) +
            QLatin1String(form.suffix) + QStringLiteral(".xml");
        Lib_Main::AfficherFrmMsg(-1, label);
        const QString page = QString::number(ByaState.ByaPage);
        const QString url =
            form.searchField[0] == '\0'
                ? ByaRequestUrl(QLatin1String(form.path), {{"page", page}, {"nb", rows}})
                : ByaRequestUrl(
                      QLatin1String(form.path),
                      {{form.searchField, ByaState.ByaSearchText}, {"page", page}, {"nb", rows}});
        if (SendByaRequest(http, ByaAnswer::List, url, ByaState.ByaListFile) == 0) {
            // Nothing went out: nothing is awaited.
            ByaState.ByaListPending = false;
            Lib_Main::AfficherFrmMsg(0, label);
            Lib_Public::ReportError(label, http.LastError(), http.LastErrorText());
        }
    });
}

}  // namespace

QString ByaBaseUrl() {
    FrmSetup* setup = FrmSetup::Instance();
    return setup != nullptr ? setup->TexteBya(0).trimmed() : QString();
}

QString ByaWorkFolder() {
    FrmSetup* setup = FrmSetup::Instance();
    return setup != nullptr ? Lib_Public::CheckRep(setup->TexteDossier(0)) : QString();
}

QString ByaRequestUrl(const QString& path,
                      std::initializer_list<std::pair<const char*, QString>> fields) {
    QString url = ByaBaseUrl();
    while (url.endsWith(u'/')) url.chop(1);
    url += path;
    QChar separator = u'?';
    for (const auto& [name, value] : fields) {
        url += separator + QLatin1String(name) + u'=' +
               QString::fromLatin1(QUrl::toPercentEncoding(value));
        separator = u'&';
    }
    return url;
}

quint64 SendByaRequest(Net::HttpClient& http, ByaAnswer kind, const QString& url,
                       const QString& file) {
    const AnswerBounds& bounds = BoundsOf(kind);
    http.SetMaxBodyBytes(bounds.maxBytes);
    http.SetTotalTimeout(bounds.totalMs);
    const quint64 id =
        kind == ByaAnswer::Authentication ? http.GetKept(url) : http.GetToFile(url, file);
    if (id != 0) {
        requests[id] = kind;
        // The client's send event comes from its worker a moment later; a click in between must
        // already find the request under way.
        ByaState.ByaRequestRunning = true;
    }
    return id;
}

std::optional<ByaAnswer> RequestKind(quint64 id, bool forget) {
    const auto found = requests.find(id);
    if (found == requests.end()) return std::nullopt;
    const ByaAnswer kind = found->second;
    if (forget) requests.erase(found);
    return kind;
}

void ForgetRequests() {
    requests.clear();
}

bool RequestsUnderWay() {
    return !requests.empty();
}

quint64 SendAuthentification(Net::HttpClient& http) {
    FrmSetup* setup = FrmSetup::Instance();
    if (setup == nullptr) return 0;
    return SendByaRequest(
        http, ByaAnswer::Authentication,
        ByaRequestUrl(QStringLiteral("/AUTHENTIFICATION"),
                      {{"key", setup->TexteBya(1)}, {"userid", setup->TexteBya(2)}}),
        QString());
}

void NewsRead(Net::HttpClient& http, const QString& rowsPerPage) {
    ListRead(http, rowsPerPage, kListForms[0]);
}

void ArtistRead(Net::HttpClient& http, const QString& rowsPerPage) {
    ListRead(http, rowsPerPage, kListForms[1]);
}

void TitleRead(Net::HttpClient& http, const QString& rowsPerPage) {
    ListRead(http, rowsPerPage, kListForms[2]);
}

quint64 InfosRead(Net::HttpClient& http, const QString& detailId) {
    return SendByaRequest(http, ByaAnswer::Detail,
                          ByaRequestUrl(QStringLiteral("/INFOS"), {{"id", detailId}}),
                          ByaState.ByaDetailFile);
}

quint64 GetRead(Net::HttpClient& http, ByaAnswer kind, const QString& id, const QString& file) {
    return SendByaRequest(http, kind, ByaRequestUrl(QStringLiteral("/GET"), {{"id", id}}), file);
}

void AttenteImport(bool ByaStateRecord::*flag, int32_t timeOutMs) {
    Lib_Public::EntryTrace(QStringLiteral("Lib_Bya:AttenteImport"));
    Lib_Systeme::PumpUntil(
        [flag] { return !(ByaState.*flag) || !ByaState.ByaConnected || Program.ProgramClosing; },
        timeOutMs);
}

}  // namespace Lib_Bya
