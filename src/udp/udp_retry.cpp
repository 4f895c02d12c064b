// The receive rows of udp_hub.h that are tried again on their own. A row stored active whose port
// is held at the start (a copy of the program still closing, the launcher's restart coming before
// it let its ports go, a leftover process) would otherwise leave the station deaf until somebody
// ticked its box again. The log says when a row starts being tried, when its reason changes and
// when it listens, never at each try.
#include <QTimer>
#include <QUdpSocket>

#include "core/log_writer.h"
#include "core/socket_errors.h"
#include "state/program_state.h"
#include "udp/udp_hub.h"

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

}  // namespace

bool UdpHub::Retrying(int index) const {
    return index >= 0 && index < kRowCount && retries_[size_t(index)].active;
}

void UdpHub::RowEdited(int16_t index) {
    if (Retrying(index)) StopTrying(index);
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
