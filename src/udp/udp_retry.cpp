// The receive rows of udp_hub.h that are tried again on their own. A row stored active whose port
// is held at the start (a copy of the program still closing, the launcher's restart coming before
// it let its ports go, a leftover process) would otherwise leave the station deaf until somebody
// ticked its box again. Only what time may cure is tried: a row tried on a port another of the
// rows listens on would take it the moment the user lets it go. The log says when a row starts
// being tried, when its reason changes, when it listens and when it is no longer tried, never at
// each try.
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include "core/log_writer.h"
#include "core/socket_errors.h"
#include "state/program_state.h"
#include "udp/udp_hub.h"
#include "udp/udp_values.h"

namespace {

// The launcher's restart comes 10 s after the stop; a copy that takes longer to close lets its
// ports go within seconds more, a leftover process perhaps never.
constexpr int kQuickTries = 5;
constexpr int kQuickPauseMs = 2000;
constexpr int kSlowerTries = 11;
constexpr int kSlowerPauseMs = 10000;
constexpr int kSlowestPauseMs = 60000;

// The pause before the next try, after tries of them.
int PauseAfter(int tries) {
    if (tries < kQuickTries) return kQuickPauseMs;
    return tries < kSlowerTries ? kSlowerPauseMs : kSlowestPauseMs;
}

QString FailureText(int32_t number, const QString& description) {
    return QString::number(number) + u' ' + description;
}

quint16 PortNumber(const QString& port) {
    return UdpValues::IsListenPort(port) ? quint16(port.trimmed().toUInt()) : 0;
}

}  // namespace

bool UdpHub::Retrying(int index) const {
    return index >= 0 && index < kRowCount && retries_[size_t(index)].active;
}

void UdpHub::RowEdited(int16_t index) {
    if (retired_) return;
    EndTriesOnPortOf(index);
    StopTrying(index);
    notTriedAgain_[size_t(index)].clear();
}

bool UdpHub::TimeMayCure(int16_t index, const SocketFailure& failure, const QString& address,
                         const QString& port) const {
    if (failure.number == UdpErrors::kAddressInUse) return RowHolding(index, port) < 0;
    // A text that is no address never becomes one; an address of this computer's network that
    // is not up yet (a cable, a DHCP lease) may.
    QHostAddress host;
    return failure.number == UdpErrors::kAddressNotAvailable && host.setAddress(address) &&
           host.protocol() == QAbstractSocket::IPv4Protocol;
}

void UdpHub::LeaveUntried(int16_t index, const QString& address, const QString& port,
                          const SocketFailure& failure, bool wasTried, int changedRow) {
    QString logWhy;
    QString& clause = notTriedAgain_[size_t(index)];
    if (changedRow >= 0) {
        logWhy =
            QStringLiteral("SocketUDP # %1 on its port was changed by the user").arg(changedRow);
        clause = QStringLiteral(
                     " (elle n'est plus essayée à nouveau d'elle-même depuis que la ligne de "
                     "réception %1, sur le même port, a été changée)")
                     .arg(changedRow + 1);
    } else {
        const int holder =
            failure.number == UdpErrors::kAddressInUse ? RowHolding(index, port) : -1;
        logWhy = holder >= 0 ? QStringLiteral("SocketUDP # %1 listens on its port").arg(holder)
                 : failure.number == UdpErrors::kAccessDenied
                     ? QStringLiteral("its port needs a privilege this program does not have")
                     : QStringLiteral("waiting cannot change that");
        clause = wasTried ? QStringLiteral(
                                " (elle n'est plus essayée à nouveau d'elle-même, attendre n'y "
                                "changeant rien)")
                          : QStringLiteral(
                                " (elle n'est pas essayée à nouveau d'elle-même, attendre n'y "
                                "changeant rien)");
    }
    Lib_Public::TraceLog(
        QStringLiteral("UDP: SocketUDP # %1 (%2:%3) ")
            .arg(QString::number(index), Named(address), Named(port)) +
        (wasTried ? QStringLiteral("is no longer tried again (")
                  : QStringLiteral("stored active does not listen (")) +
        FailureText(failure.number, failure.description) +
        (wasTried ? QStringLiteral("): ") : QStringLiteral("): not tried again: ")) + logWhy);
    // The reception's account says by itself that the row is not tried again.
    NoteRefused(index, address, port, WhyNotListening(index, failure, address, port),
                FailureText(failure.number, failure.description));
}

void UdpHub::EndTriesOnPortOf(int16_t index) {
    QList<quint16> ports{PortNumber(rows_->ReceiveRow(index).port)};
    if (Retrying(index)) ports << PortNumber(retries_[size_t(index)].port);
    const QUdpSocket* own = sockets_[size_t(index)];
    if (own->state() == QAbstractSocket::BoundState) ports << own->localPort();
    for (int i = 0; i < kRowCount; ++i) {
        if (i == index || !Retrying(i)) continue;
        const Retry retry = retries_[size_t(i)];
        const quint16 port = PortNumber(retry.port);
        if (port == 0 || !ports.contains(port)) continue;
        StopTrying(int16_t(i));
        const SocketFailure failure(retry.number, retry.description);
        LeaveUntried(int16_t(i), retry.address, retry.port, failure, true, index);
        emit ListenRefused(i, Refusal(int16_t(i), failure, retry.address, retry.port));
    }
}

void UdpHub::KeepTrying(int16_t index, const QString& address, const QString& port,
                        const SocketFailure& failure) {
    Retry& retry = retries_[size_t(index)];
    const bool first = !retry.active;
    const bool changed =
        first || failure.number != retry.number || failure.description != retry.description;
    retry.active = true;
    retry.address = address;
    retry.port = port;
    retry.number = failure.number;
    retry.description = failure.description;
    NoteRefused(index, address, port, WhyNotListening(index, failure, address, port),
                FailureText(failure.number, failure.description));
    if (changed) {
        Lib_Public::TraceLog(QStringLiteral("UDP: SocketUDP # %1 (%2:%3) ")
                                 .arg(QString::number(index), Named(address), Named(port)) +
                             (first ? QStringLiteral("stored active does not listen (") +
                                          FailureText(failure.number, failure.description) +
                                          QStringLiteral("): tried again on its own until it does")
                                    : QStringLiteral("still does not listen, now: ") +
                                          FailureText(failure.number, failure.description)));
    }
    if (retry.timer == nullptr) {
        retry.timer = new QTimer(this);
        retry.timer->setSingleShot(true);
        connect(retry.timer, &QTimer::timeout, this, [this, index] { TryAgain(index); });
    }
    retry.timer->start(PauseAfter(retry.tries));
}

void UdpHub::TryAgain(int16_t index) {
    if (retired_ || !Retrying(index)) return;
    if (Program.ProgramClosing) {
        StopTrying(index);
        return;
    }
    const Running running(*this);
    Retry& retry = retries_[size_t(index)];
    ++retry.tries;
    sockets_[size_t(index)]->close();
    try {
        BindRow(index, retry.address, retry.port);
    } catch (const SocketFailure& failure) {
        if (!TimeMayCure(index, failure, retry.address, retry.port)) {
            // Copies: the row's tries are reset.
            const QString address = retry.address;
            const QString port = retry.port;
            StopTrying(index);
            LeaveUntried(index, address, port, failure, true);
            emit ListenRefused(index, Refusal(index, failure, address, port));
            return;
        }
        const bool changed =
            failure.number != retry.number || failure.description != retry.description;
        KeepTrying(index, retry.address, retry.port, failure);
        // The row's tick says the new reason.
        if (changed) emit ListenRefused(index, Refusal(index, failure, retry.address, retry.port));
        return;
    }
    Lib_Public::TraceLog(QStringLiteral("UDP: SocketUDP # %1 (%2:%3) listens, at its try %4 on "
                                        "its own")
                             .arg(QString::number(index), Named(retry.address), Named(retry.port),
                                  QString::number(retry.tries)));
    StopTrying(index);
    NoteListens(index);
    notTriedAgain_[size_t(index)].clear();
    emit ListenLocked(index, true);
    emit ListensAgain(index);
}

void UdpHub::StopTrying(int16_t index) {
    Retry& retry = retries_[size_t(index)];
    if (retry.timer != nullptr) retry.timer->stop();
    QTimer* timer = retry.timer;
    retry = Retry();
    retry.timer = timer;
}
