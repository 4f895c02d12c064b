// The put-backs the FTP component of ftp_client.h tries again on its own: an earlier file that a
// repair left under its aside name, or a file of this program's that it could not remove (the
// server refused the connection, or closed it), is tried again on the component's timer while
// nothing else uses the connection: often at first, then further and further apart, for as long
// as anything of it stays. A try logs in with each login known for that server in turn (the one
// of the operation that left it, then those the caller's finder knows) and keeps the one let in
// for the next tries; it logs what it did, and what stays until when. The tries are timed on a
// steady clock, so that a change of the time of day neither ends them nor holds them off. A try
// runs on a worker of its own without a local loop, so that the program goes on meanwhile; an
// operation asked during it stops it first.
#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "platform/ftp/ftp_client.h"
#include "platform/ftp/ftp_repair.h"
#include "platform/ftp/ftp_session.h"
#include "platform/ftp/ftp_steps.h"

namespace Net {

namespace {

int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a test hook
RetryClock retryClock = &SteadyMs;

qint64 Now() {
    return retryClock();
}

// The time of day at a moment of the steady clock, now being now on it.
QString Clock(qint64 steadyMs, qint64 now) {
    return QDateTime::currentDateTime()
        .addMSecs(steadyMs - now)
        .toString(QStringLiteral("HH:mm:ss"));
}

QString Seconds(qint64 ms) {
    return QString::number(double(ms) / 1000.0) + QStringLiteral(" s");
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

bool SameLogin(const FtpLogin& a, const FtpLogin& b) {
    return a.Key() == b.Key() && a.password == b.password && a.passive == b.passive &&
           a.timeout == b.timeout;
}

void AddLogin(std::vector<FtpLogin>& logins, const FtpLogin& login) {
    if (std::none_of(logins.begin(), logins.end(),
                     [&](const FtpLogin& known) { return SameLogin(known, login); })) {
        logins.push_back(login);
    }
}

}  // namespace

RetryClock SetRetryClock(RetryClock clock) {
    return std::exchange(retryClock, clock != nullptr ? clock : &SteadyMs);
}

std::vector<FtpLogin> FtpClient::FoundLogins(const QString& server) const {
    std::vector<FtpLogin> found;
    QString user;
    QString host;
    int32_t port = 0;
    if (!finder_ || !ReadKey(server, user, host, port)) return found;
    for (const FtpLogin& login : finder_(host, port, user)) {
        if (login.Key() == server) AddLogin(found, login);
    }
    return found;
}

FtpClient::RetryPlan* FtpClient::PlanFor(const QString& server) {
    if (session_->held) return nullptr;
    const auto known = retries_.find(server);
    if (known != retries_.end()) return &known->second;
    std::vector<FtpLogin> logins;
    if (lastLogin_.Key() == server) logins.push_back(lastLogin_);
    for (const FtpLogin& login : FoundLogins(server)) AddLogin(logins, login);
    if (logins.empty()) return nullptr;
    const qint64 now = Now();
    RetryPlan& plan = retries_[server];
    plan.logins = std::move(logins);
    plan.sinceMs = now;
    plan.pauseMs = RetryIntervalMs;
    plan.dueMs = now + RetryIntervalMs;
    return &plan;
}

void FtpClient::Aside(const QString& server, const QString& aside, const QString&,
                      const QString& reason) {
    Stays(server, aside, QStringLiteral("The earlier file stays under ") + aside, reason);
}

void FtpClient::Leftover(const QString& server, const QString& path, const QString& reason) {
    Stays(server, path,
          QStringLiteral("The leftover ") + path + QStringLiteral(" stays on the server"), reason);
}

void FtpClient::Stays(const QString& server, const QString& path, const QString& what,
                      const QString& reason) {
    RetryPlan* plan = PlanFor(server);
    if (plan == nullptr) {
        emit OnRecovery(what + QStringLiteral(" until the next connection to this server: ") +
                        reason);
        return;
    }
    const qint64 now = Now();
    if (plan->trying) {
        // A try tells what it could not settle, and then what it leaves: once is enough.
        if (plan->told.contains(path)) return;
        plan->told << path;
        if (!plan->rescheduled) Reschedule(*plan, now);
        plan->rescheduled = true;
    }
    ScheduleRetry();
    emit OnRecovery(what + QStringLiteral(" until ") + NextTry(*plan, now) + QStringLiteral(": ") +
                    reason);
}

void FtpClient::Reschedule(RetryPlan& plan, qint64 now) const {
    // Often while the failure is recent; then further apart, so that an outage of hours costs a
    // few tries an hour, and never fewer.
    plan.pauseMs = now - plan.sinceMs < RetryWindowMs
                       ? RetryIntervalMs
                       : std::max<qint64>(std::min<qint64>(plan.pauseMs * 2, RetryLongestPauseMs),
                                          RetryIntervalMs);
    plan.dueMs = now + plan.pauseMs;
}

QString FtpClient::NextTry(const RetryPlan& plan, qint64 now) const {
    const qint64 windowEnd = plan.sinceMs + RetryWindowMs;
    const QString apart = QStringLiteral("further apart, up to ") + Seconds(RetryLongestPauseMs) +
                          QStringLiteral(" apart");
    QString after;
    if (plan.dueMs < windowEnd) {
        after = QStringLiteral("every ") + Seconds(RetryIntervalMs) + QStringLiteral(" until ") +
                Clock(windowEnd, now) + QStringLiteral(", then ") + apart;
    } else if (plan.pauseMs < RetryLongestPauseMs) {
        after = QStringLiteral("then ") + apart;
    } else {
        after = QStringLiteral("then every ") + Seconds(RetryLongestPauseMs);
    }
    return QStringLiteral("the next try, at ") + Clock(plan.dueMs, now) + QStringLiteral(" (in ") +
           Seconds(std::max<qint64>(plan.dueMs - now, 0)) + QStringLiteral("; ") + after +
           QStringLiteral(", for as long as anything of it stays)");
}

QString FtpClient::PutBackWhen() const {
    const auto plan = retries_.find(ServerKey());
    if (plan == retries_.end()) return QStringLiteral("the next connection to this server");
    return NextTry(plan->second, Now());
}

void FtpClient::RepairAtStart() {
    const qint64 now = Now();
    for (const QString& server : journal_->Servers()) {
        std::vector<FtpLogin> logins = FoundLogins(server);
        if (logins.empty()) {
            emit OnRecovery(QStringLiteral("What this program left on ") + server +
                            QStringLiteral(" is put right at the next connection to it: no "
                                           "login for it is known here"));
            continue;
        }
        RetryPlan& plan = retries_[server];
        plan = RetryPlan{};
        plan.logins = std::move(logins);
        plan.sinceMs = now;
        plan.pauseMs = RetryIntervalMs;
        plan.dueMs = now;
        plan.atStart = true;
    }
    ScheduleRetry();
}

void FtpClient::ScheduleRetry() {
    qint64 due = std::numeric_limits<qint64>::max();
    for (const auto& [server, plan] : retries_) {
        if (!plan.trying) due = std::min(due, plan.dueMs);
    }
    if (session_->held || due == std::numeric_limits<qint64>::max()) {
        retryTimer_->stop();
        return;
    }
    // A long pause is waited in steps of the interval, so that the clock (which tests move) is
    // read again that often.
    retryTimer_->start(int(std::clamp<qint64>(due - Now(), 0, RetryIntervalMs)));
}

void FtpClient::RetryTick() {
    if (session_->held) {
        retryTimer_->stop();
        return;
    }
    // The connection is the caller's while it uses it; its own connect puts the server right.
    if (busy_ || connected_) {
        retryTimer_->start(RetryIntervalMs);
        return;
    }
    // What a connection of the caller's has put right needs no more tries.
    std::erase_if(retries_,
                  [this](const auto& plan) { return journal_->Entries(plan.first).empty(); });
    const qint64 now = Now();
    auto next = retries_.end();
    for (auto plan = retries_.begin(); plan != retries_.end(); ++plan) {
        if (plan->second.dueMs <= now &&
            (next == retries_.end() || plan->second.dueMs < next->second.dueMs)) {
            next = plan;
        }
    }
    if (next == retries_.end()) {
        ScheduleRetry();
        return;
    }
    StartRetry(next->first);
}

void FtpClient::StartRetry(const QString& server) {
    RetryPlan& plan = retries_[server];
    ++plan.tries;
    plan.trying = true;
    plan.rescheduled = false;
    plan.told.clear();
    // The first try of what an earlier run left is this session's first repair of it.
    const RepairTime when = plan.atStart ? RepairTime::AtConnect : RepairTime::Retry;
    plan.atStart = false;
    emit OnRecovery(QStringLiteral("Try ") + QString::number(plan.tries) +
                    QStringLiteral(" to put right what this program left on ") + server);
    if (retryWorker_.joinable()) retryWorker_.join();
    const std::shared_ptr<FtpSession> session = session_;
    Prepare(*session, plan.logins.front());
    busy_ = true;
    retrying_ = true;
    retryWorker_ = std::thread([session, server, logins = plan.logins, when] {
        FtpSession& s = *session;
        FtpOutcome in;
        int worked = -1;
        for (size_t i = 0; i < logins.size(); ++i) {
            if (i > 0) {
                // A new connection for each login: the server may hold the one it refused.
                s.Drop();
                Recovered(s, QStringLiteral("The server refused the login to ") + server +
                                 QStringLiteral(" (") + in.description +
                                 QStringLiteral("): the next one this site holds is tried"));
                s.login = logins[i];  // the same server, port and user
            }
            QString entry;
            in = s.LogIn(entry);
            if (in.code == FtpResult::Ok) {
                worked = int(i);
                break;
            }
            if (FailureOf(in.code) != FtpFailure::LoginRefused || s.cancel) break;
        }
        if (worked >= 0) {
            RepairServer(s, when);
            // Whatever the try leaves keeps the tries going, and is said.
            if (s.journal != nullptr && !s.cancel) {
                TellLeftovers(s, s.journal->Entries(s.serverKey),
                              QStringLiteral("this try could not remove it"));
            }
        } else if (s.journal != nullptr) {
            TellAside(s, s.journal->Entries(s.serverKey), in.description);
        }
        // A connection of the component's own: nobody waits for the server's answer to QUIT.
        s.Drop();
        s.Post([](FtpEvents* owner, const QString& server,
                  int worked) { static_cast<FtpClient*>(owner)->RetryEnded(server, worked); },
               server, int(worked));
    });
}

void FtpClient::RetryEnded(const QString& server, int worked) {
    if (retryWorker_.joinable()) retryWorker_.join();
    busy_ = false;
    retrying_ = false;
    const auto found = retries_.find(server);
    if (found != retries_.end()) {
        RetryPlan& plan = found->second;
        plan.trying = false;
        if (journal_->Entries(server).empty()) {
            retries_.erase(found);
        } else {
            // The login let in goes first next time.
            if (worked > 0 && size_t(worked) < plan.logins.size()) {
                std::rotate(plan.logins.begin(), plan.logins.begin() + worked,
                            plan.logins.begin() + worked + 1);
            }
            if (!plan.rescheduled) Reschedule(plan, Now());
        }
    }
    ScheduleRetry();
    emit Idle();
}

bool FtpClient::StopRetry() {
    if (!retrying_) return true;
    session_->cancel = true;
    QTimer::singleShot(kStopCutMs, this, [weak = std::weak_ptr(session_)] {
        if (const std::shared_ptr<FtpSession> session = weak.lock()) session->Cut();
    });
    return WaitIdle();
}

}  // namespace Net
