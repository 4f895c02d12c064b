// The put-backs the FTP component of ftp_client.h tries again on its own: an earlier file that a
// repair left under its aside name (the server refused the connection, or closed it) is tried
// again on the component's timer, while nothing else uses the connection, with the login of the
// operation that left it or, after a restart, the one the caller's finder knows; each try logs
// what it did, and what stays until when. A try runs on a worker of its own without a local
// loop, so that the program goes on meanwhile; an operation asked during it stops it first.
#include <QDateTime>
#include <QTimer>
#include <algorithm>

#include "platform/net/ftp_client.h"
#include "platform/net/ftp_repair.h"
#include "platform/net/ftp_session.h"

namespace Net {

namespace {

constexpr int kStopCutMs = 2000;

qint64 NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

QString Clock(qint64 msSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toString(QStringLiteral("HH:mm:ss"));
}

// "user@host:port" read back.
bool ReadKey(const QString& key, QString& user, QString& host, int32_t& port) {
    const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
    const qsizetype at = key.lastIndexOf(QLatin1Char('@'), colon);
    if (colon < 0 || at < 0) return false;
    bool number = false;
    port = key.mid(colon + 1).toInt(&number);
    user = key.left(at);
    host = key.mid(at + 1, colon - at - 1);
    return number && !host.isEmpty();
}

bool WaitsAside(const FtpJournal& journal, const QString& server) {
    const std::vector<FtpJournalEntry> entries = journal.Entries(server);
    return std::any_of(entries.begin(), entries.end(),
                       [](const FtpJournalEntry& e) { return e.PutsBack(); });
}

}  // namespace

void FtpClient::Aside(const QString& server, const QString& aside, const QString&,
                      const QString& reason) {
    auto plan = retries_.find(server);
    if (plan == retries_.end()) {
        FtpLogin login = lastLogin_;
        QString user;
        QString host;
        int32_t port = 0;
        const bool known =
            login.Key() == server || (finder_ && ReadKey(server, user, host, port) &&
                                      finder_(host, port, user, login) && login.Key() == server);
        if (session_->held || !known) {
            emit OnRecovery(QStringLiteral("The earlier file stays under ") + aside +
                            QStringLiteral(" until the next connection to this server: ") + reason);
            return;
        }
        plan = retries_.emplace(server, RetryPlan{login, NowMs() + RetryWindowMs, 0}).first;
    }
    if (!retryTimer_->isActive()) retryTimer_->start(RetryIntervalMs);
    const qint64 next = NowMs() + retryTimer_->remainingTime();
    const QString until = next <= plan->second.untilMs
                              ? QStringLiteral("the next try, at ") + Clock(next) +
                                    QStringLiteral(" (every ") +
                                    QString::number(RetryIntervalMs / 1000.0) +
                                    QStringLiteral(" s until ") + Clock(plan->second.untilMs) +
                                    QStringLiteral(", then at each connection to this server)")
                              : QStringLiteral("the next connection to this server");
    emit OnRecovery(QStringLiteral("The earlier file stays under ") + aside +
                    QStringLiteral(" until ") + until + QStringLiteral(": ") + reason);
}

void FtpClient::RepairAtStart() {
    for (const QString& server : journal_->Servers()) {
        FtpLogin login;
        QString user;
        QString host;
        int32_t port = 0;
        if (!finder_ || !ReadKey(server, user, host, port) || !finder_(host, port, user, login)) {
            emit OnRecovery(QStringLiteral("What this program left on ") + server +
                            QStringLiteral(" is put right at the next connection to it: no "
                                           "login for it is known here"));
            continue;
        }
        retries_[server] = RetryPlan{login, NowMs() + RetryWindowMs, 0};
    }
    if (retries_.empty()) return;
    retryTimer_->start(RetryIntervalMs);
    QTimer::singleShot(0, this, &FtpClient::RetryTick);
}

void FtpClient::RetryTick() {
    if (session_->held) {
        retryTimer_->stop();
        return;
    }
    // The connection is the caller's while it uses it; its own connect puts the server right.
    if (busy_ || connected_) return;
    const qint64 now = NowMs();
    std::erase_if(retries_, [now](const auto& plan) { return plan.second.untilMs < now; });
    if (retries_.empty()) {
        retryTimer_->stop();
        return;
    }
    const auto next = std::min_element(
        retries_.begin(), retries_.end(),
        [](const auto& a, const auto& b) { return a.second.tries < b.second.tries; });
    StartRetry(next->first);
}

void FtpClient::StartRetry(const QString& server) {
    RetryPlan& plan = retries_[server];
    ++plan.tries;
    emit OnRecovery(QStringLiteral("Try ") + QString::number(plan.tries) +
                    QStringLiteral(" to put right what this program left on ") + server);
    if (retryWorker_.joinable()) retryWorker_.join();
    const std::shared_ptr<FtpSession> session = session_;
    Prepare(*session, plan.login);
    busy_ = true;
    retrying_ = true;
    retryWorker_ = std::thread([session, server] {
        FtpSession& s = *session;
        QString entry;
        const FtpOutcome in = s.LogIn(entry);
        if (in.code == FtpResult::Ok) {
            RepairServer(s, RepairTime::Retry);
        } else if (s.journal != nullptr) {
            TellAside(s, s.journal->Entries(s.serverKey), in.description);
        }
        // A connection of the component's own: nobody waits for the server's answer to QUIT.
        s.Drop();
        s.Post([server](FtpClient* owner) { owner->RetryEnded(server); });
    });
}

void FtpClient::RetryEnded(const QString& server) {
    if (retryWorker_.joinable()) retryWorker_.join();
    busy_ = false;
    retrying_ = false;
    const auto plan = retries_.find(server);
    if (plan != retries_.end() &&
        (!WaitsAside(*journal_, server) || NowMs() + RetryIntervalMs > plan->second.untilMs)) {
        retries_.erase(plan);
    }
    if (retries_.empty()) retryTimer_->stop();
    emit Idle();
}

bool FtpClient::StopRetry() {
    if (!retrying_) return true;
    session_->cancel = true;
    QTimer::singleShot(kStopCutMs, this, [session = session_] { session->Cut(); });
    return WaitIdle();
}

}  // namespace Net
