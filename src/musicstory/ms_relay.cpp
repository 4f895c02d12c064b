// The Music Story relay requests and cache files of ms_relay.h.
#include "musicstory/ms_relay.h"

#include <QAction>

#include "core/error_reporter.h"
#include "core/internet_errors.h"
#include "core/log_secrets.h"
#include "core/text_cleaning.h"
#include "options/frm_setup.h"
#include "platform/net/http_client.h"
#include "platform/paths/path_mapper.h"
#include "shell/frm_menu.h"
#include "shell/please_wait.h"
#include "shell/window_helpers.h"
#include "state/fresh_run.h"
#include "state/musicstory_state.h"
#include "system/ticks.h"
#include "system/whole_file.h"

namespace Lib_MusicStory {

namespace {

const QString kFetchLabel = QStringLiteral("Lib_MusicStory:FetchToCache");

// The relay's two scripts, under its base URL.
const QString kTokenScript = QStringLiteral("/recuperer-jetons.php");
const QString kExecuteScript = QStringLiteral("/execute.php");

// The bounds of the relay's answers: a token pair is a line of a few dozen bytes, a page of the
// service some hundred KB; far past that an answer is not the service's. Either request ends once
// its time is up, so that a relay that trickles cannot hold the Music Story tab.
constexpr qint64 kTokenAnswerMaxBytes = 64 * 1024;
constexpr qint64 kQueryAnswerMaxBytes = qint64(16) << 20;
constexpr int kRequestTotalMs = 120000;
// The token line is read only this far: a pair is short, and a long line is no pair.
constexpr qsizetype kTokenLineMax = 4096;

// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
int loadDepth = 0;

const FreshRun::Registration kFreshRun([] { loadDepth = 0; });

// The settings' texts, empty while the options dialog is not there.
QString Setting(QString (FrmSetup::*read)(int) const, int index) {
    const FrmSetup* setup = FrmSetup::Instance();
    return setup != nullptr ? (setup->*read)(index).trimmed() : QString();
}

QString RelayUrl(const QString& script) {
    QString base = Setting(&FrmSetup::TexteMSRelais, 0);
    while (base.endsWith(u'/')) base.chop(1);
    return base + script;
}

QString ApiBaseUrl() {
    QString base = Setting(&FrmSetup::TexteMSRelais, 1);
    if (!base.endsWith(u'/')) base += u'/';
    return base;
}

bool Is2xx(int status) {
    return status >= 200 && status < 300;
}

// The answer of the request just made on the client, which is then closed.
RelayAnswer Outcome(Net::HttpClient& http) {
    RelayAnswer answer;
    answer.status = http.LastStatus();
    answer.body = http.LastBody();
    if (http.LastError() != Net::HttpError::None || answer.status == 0) {
        answer.outcome = RelayOutcome::Lost;
        answer.error = http.LastErrorText();
        answer.body.clear();
    } else {
        answer.outcome = Is2xx(answer.status) ? RelayOutcome::Answered : RelayOutcome::Refused;
    }
    http.Close();
    return answer;
}

void Bound(Net::HttpClient& http, qint64 maxBytes) {
    http.SetMaxBodyBytes(maxBytes);
    http.SetTotalTimeout(kRequestTotalMs);
}

RelayAnswer BusyAnswer() {
    RelayAnswer answer;
    answer.outcome = RelayOutcome::Busy;
    return answer;
}

}  // namespace

// The client goes with the window it is made for, which outlives this record.
RelayClient::RelayClient(QWidget* window)
    : window_(window),
      clHttpMS_(new Net::HttpClient(window)),
      clHttpRequestMS_(std::make_unique<Net::HttpRequest>()) {}

RelayClient::~RelayClient() = default;

bool RelayClient::Busy() const {
    return clHttpMS_ != nullptr && clHttpMS_->Busy();
}

ConsumerPair ConsumerKeyPair() {
    ConsumerPair pair{Setting(&FrmSetup::TexteMS, 0), Setting(&FrmSetup::TexteMS, 1)};
    if (pair.key.isEmpty() || pair.secret.isEmpty()) {
        pair = {Setting(&FrmSetup::TexteMSRelais, 2), Setting(&FrmSetup::TexteMSRelais, 3)};
    }
    return pair;
}

QString MusicStoryWorkFolder() {
    const FrmSetup* setup = FrmSetup::Instance();
    return setup != nullptr ? Lib_Public::CheckRep(setup->TexteDossier(1)) : QString();
}

bool RegenerateRequests() {
    const QAction* item = FrmMenu::Instance().Mnu01GenererRequetes;
    return item != nullptr && item->isChecked();
}

RelayAnswer RequestTokens(RelayClient& relay, const ConsumerPair& pair) {
    if (relay.Busy()) return BusyAnswer();
    Net::HttpRequest& request = relay.Request();
    request.Clear();
    request.AddFormField(QStringLiteral("consumer_public_key"), pair.key);
    request.AddFormField(QStringLiteral("consumer_private_key"), pair.secret);
    request.AddFormField(QStringLiteral("submit"), QStringLiteral("submit"));
    // Events run while the answer is awaited: a close waits for this call to return.
    const Lib_Systeme::WaitDepthScope waiting;
    Bound(relay.Http(), kTokenAnswerMaxBytes);
    relay.Http().PostBody(RelayUrl(kTokenScript), request);
    return Outcome(relay.Http());
}

std::optional<TokenPair> TokenPairOf(const RelayAnswer& answer) {
    if (answer.outcome != RelayOutcome::Answered) return std::nullopt;
    // A line end after the pair is the relay's, not the secret's. Only the first line counts, and
    // only as far as a pair can go, so that an answer of any size costs no more than a pair.
    const QByteArray body = answer.body.trimmed();
    const qsizetype end = body.indexOf('\n');
    const QByteArray line = body.left(end < 0 ? body.size() : end).trimmed();
    if (line.size() > kTokenLineMax) return std::nullopt;
    const QList<QByteArray> parts = line.split('|');
    if (parts.size() < 2) return std::nullopt;
    TokenPair pair{QString::fromUtf8(parts[0]).trimmed(), QString::fromUtf8(parts[1]).trimmed()};
    if (pair.token.isEmpty() || pair.secret.isEmpty()) return std::nullopt;
    if (pair.token == u"0" && pair.secret == u"0") return std::nullopt;
    return pair;
}

RelayAnswer RelayQuery(RelayClient& relay, const QString& queryPath) {
    if (relay.Busy()) return BusyAnswer();
    Net::HttpRequest& request = relay.Request();
    request.Clear();
    request.AddFormField(QStringLiteral("token_secret"), MusicStoryState.MsTokenSecret);
    request.AddFormField(QStringLiteral("token"), MusicStoryState.MsToken);
    request.AddFormField(QStringLiteral("consumer_secret"), ConsumerKeyPair().secret);
    Lib_Public::SablierOn(relay.Window());
    // The pump of the hourglass may have let another request start.
    if (relay.Busy()) return BusyAnswer();
    request.AddFormField(QStringLiteral("query"), ApiBaseUrl() + queryPath);
    const Lib_Systeme::WaitDepthScope waiting;
    Bound(relay.Http(), kQueryAnswerMaxBytes);
    relay.Http().GetBody(RelayUrl(kExecuteScript), request);
    return Outcome(relay.Http());
}

bool WriteCacheFile(const QString& path, const QByteArray& bytes, QString* error) {
    return Lib_Systeme::SaveWholeFile(Paths::ToNative(path), bytes + "\r\n", error);
}

RelayAnswer FetchToCache(RelayClient& relay, const QString& queryPath, const QString& cachePath) {
    RelayAnswer answer = RelayQuery(relay, queryPath);
    QString error;
    if (answer.outcome == RelayOutcome::Answered &&
        !WriteCacheFile(cachePath, answer.body, &error)) {
        Lib_Public::ReportError(
            kFetchLabel, ErrNo::PathAccess,
            QStringLiteral("Cannot write the file: ") + cachePath + QStringLiteral(": ") + error);
        answer.outcome = RelayOutcome::Refused;
    }
    Lib_Public::SablierOff(relay.Window());
    return answer;
}

QString RefusedText(const RelayAnswer& answer) {
    return QStringLiteral("La requête Music Story a échoué: HTTP ") +
           QString::number(answer.status) + QStringLiteral(" (") +
           Lib_Public::LibErreurConnexionInternet(answer.status) + QStringLiteral(").");
}

void ConnectionLost(RelayClient& relay, const QString& callerLabel) {
    Lib_Public::TrapStep(callerLabel, [&] { relay.Http().Close(); });
    MusicStoryState.MsConnected = false;
    MusicStoryState.MsConnecting = false;
    Lib_Public::TrapStep(callerLabel, [&] { Lib_Public::SablierOff(relay.Window()); });
    Lib_Public::TrapStep(callerLabel, [&] { Lib_Main::AfficherFrmMsg(0, callerLabel); });
}

QString Masked(const QString& secret) {
    return secret.isEmpty() ? QString() : Lib_Public::MaskedSecret();
}

bool LoadRunning() {
    return loadDepth > 0;
}

LoadScope::LoadScope() {
    ++loadDepth;
}

LoadScope::~LoadScope() {
    --loadDepth;
}

}  // namespace Lib_MusicStory
