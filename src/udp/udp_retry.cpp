// The receive rows tried again on their own, of udp_retry.h.
#include "udp/udp_retry.h"

#include <QHostAddress>
#include <QTimer>

#include "core/log_writer.h"
#include "core/text_cleaning.h"
#include "udp/udp_values.h"

namespace {

// The launcher's restart comes 10 s after the stop; a copy that takes longer to close lets its
// ports go within seconds more, a leftover process perhaps never.
constexpr int kQuickTries = 5;
constexpr int kQuickPauseMs = 2000;
// A total that includes the quick tries, not a number added to them: the slower pause serves
// counts 5 to 10, six of them.
constexpr int kSlowerTries = 11;
constexpr int kSlowerPauseMs = 10000;
constexpr int kSlowestPauseMs = 60000;

QString FailureText(const SocketFailure& failure) {
    return QString::number(failure.number) + u' ' + failure.description;
}

QString RowText(int16_t index, const QString& address, const QString& port) {
    // The three texts go in by one call to arg, so a "%1" inside an address or a port is left as
    // it is and not taken for a place to fill.
    return QStringLiteral("UDP: SocketUDP # %1 (%2:%3) ")
        .arg(QString::number(index), OutsideLine::Named(address), OutsideLine::Named(port));
}

}  // namespace

// For a port in use, waiting helps only when holder is negative: a row of this program listening
// there would not let go by itself. Failures other than the two tested here are never worth a
// wait.
bool RowRetries::TimeMayCure(const SocketFailure& failure, const QString& address, int holder) {
    if (failure.number == UdpErrors::kAddressInUse) return holder < 0;
    // A text that is no address never becomes one; an address of this computer's network that
    // is not up yet may.
    QHostAddress host;
    // The order counts: the protocol means something only once the text has been parsed. An IPv6
    // address is turned down even if well formed.
    return failure.number == UdpErrors::kAddressNotAvailable && host.setAddress(address) &&
           host.protocol() == QAbstractSocket::IPv4Protocol;
}

// From the count of tries made: 0 to 4 give 2 s, 5 to 10 give 10 s, 11 and more give a minute,
// with no last try.
int RowRetries::PauseAfter(int tries) {
    if (tries < kQuickTries) return kQuickPauseMs;
    return tries < kSlowerTries ? kSlowerPauseMs : kSlowestPauseMs;
}

// 0 stands for a text that is no listening port; EndOnPorts passes over such rows, so two unusable
// texts never count as the same port.
quint16 RowRetries::PortNumber(const QString& port) {
    return UdpValues::IsListenPort(port) ? quint16(port.trimmed().toUInt()) : 0;
}

RowRetries::RowRetries(QObject& owner, std::function<void(int16_t)> tryRow)
    : owner_(owner), tryRow_(std::move(tryRow)) {}

bool RowRetries::Retrying(int index) const {
    return index >= 0 && index < kRows && active_[size_t(index)];
}

// Records the failure and arms the row's next try. It returns whether this is the row's first
// failure or differs from the last one, and only then writes to the log, so a row failing the same
// way for hours leaves one line. The index must be a valid row: unlike Retrying, nothing here
// checks it.
bool RowRetries::KeepTrying(int16_t index, const QString& address, const QString& port,
                            const SocketFailure& failure) {
    Tried& row = rows_[size_t(index)];
    const bool first = !active_[size_t(index)];
    // Compared before the row takes the new failure below, or no change would ever be seen.
    const bool changed = first || failure.number != row.failure.number ||
                         failure.description != row.failure.description;
    active_[size_t(index)] = true;
    row.address = address;
    row.port = port;
    row.failure = failure;
    if (changed) {
        Lib_Public::TraceLog(
            RowText(index, address, port) +
            (first ? QStringLiteral("stored active does not listen (") + FailureText(failure) +
                         QStringLiteral("): tried again on its own until it does")
                   : QStringLiteral("still does not listen, now: ") + FailureText(failure)));
    }
    // A reference to the slot, so that the timer made at the row's first failure is kept and used
    // again for the later ones.
    QTimer*& timer = timers_[size_t(index)];
    if (timer == nullptr) {
        timer = new QTimer(&owner_);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &owner_, [this, index] {
            if (Retrying(index)) tryRow_(index);
        });
    }
    // Single shot: each failure must come back here for another try to follow. The count of tries
    // is only read here, not advanced.
    timer->start(PauseAfter(row.tries));
    return changed;
}

// The line is written first, since Stop empties the row that holds its address, port and count.
void RowRetries::Listens(int16_t index) {
    const Tried& row = rows_[size_t(index)];
    Lib_Public::TraceLog(RowText(index, row.address, row.port) +
                         QStringLiteral("listens, at its try %1 on its own").arg(row.tries));
    Stop(index);
    ClearClause(index);
}

// The row's clause is left alone: LeaveUntried sets it just before calling this, and Listens
// clears it separately.
void RowRetries::Stop(int16_t index) {
    if (QTimer* timer = timers_[size_t(index)]; timer != nullptr) timer->stop();
    active_[size_t(index)] = false;
    rows_[size_t(index)] = Tried();
}

void RowRetries::StopAll() {
    for (int i = 0; i < kRows; ++i) Stop(int16_t(i));
}

void RowRetries::LeaveUntried(int16_t index, const QString& address, const QString& port,
                              const SocketFailure& failure, const Untried& why) {
    QString logWhy;
    QString& clause = clauses_[size_t(index)];
    // A row changed by the user outweighs the failure itself as the reason given. The log numbers
    // rows from 0 and the clause from 1: changedRow 2 is "# 2" in the one and "3" in the other.
    if (why.changedRow >= 0) {
        logWhy = QStringLiteral("SocketUDP # %1 on its port was changed by the user")
                     .arg(why.changedRow);
        clause = QStringLiteral(
                     " (elle n'est plus essayée à nouveau d'elle-même depuis que la ligne de "
                     "réception %1, sur le même port, a été changée)")
                     .arg(why.changedRow + 1);
    } else {
        // A holder explains only a port in use; with another failure it is ignored.
        const int holder = failure.number == UdpErrors::kAddressInUse ? why.holder : -1;
        logWhy = holder >= 0 ? QStringLiteral("SocketUDP # %1 listens on its port").arg(holder)
                 : failure.number == UdpErrors::kAccessDenied
                     ? QStringLiteral("its port needs a privilege this program does not have")
                     : QStringLiteral("waiting cannot change that");
        clause = why.wasTried ? QStringLiteral(
                                    " (elle n'est plus essayée à nouveau d'elle-même, attendre n'y "
                                    "changeant rien)")
                              : QStringLiteral(
                                    " (elle n'est pas essayée à nouveau d'elle-même, attendre n'y "
                                    "changeant rien)");
    }
    Lib_Public::TraceLog(
        RowText(index, address, port) +
        (why.wasTried ? QStringLiteral("is no longer tried again (")
                      : QStringLiteral("stored active does not listen (")) +
        FailureText(failure) +
        (why.wasTried ? QStringLiteral("): ") : QStringLiteral("): not tried again: ")) + logWhy);
    // Last: address, port and failure may be the row's own, which its end clears.
    Stop(index);
}

// Ends the retries of the other rows whose port is among ports, whatever their address, and tells
// ended of each.
void RowRetries::EndOnPorts(int16_t changed, const QList<quint16>& ports,
                            const std::function<void(int16_t, const Tried&)>& ended) {
    for (int i = 0; i < kRows; ++i) {
        if (i == changed || !Retrying(i)) continue;
        // A copy, as Stop resets the row; ended is called after it, so it finds the row already
        // stopped and may arm it again without that being undone.
        const Tried tried = rows_[size_t(i)];
        const quint16 port = PortNumber(tried.port);
        if (port == 0 || !ports.contains(port)) continue;
        Stop(int16_t(i));
        ended(int16_t(i), tried);
    }
}
