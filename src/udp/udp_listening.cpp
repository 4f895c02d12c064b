// The UDP hub of udp_hub.h, built: its receive sockets, the queue and its timers, its end; the
// "Activer" box of a receive row binding or closing the row's socket; what a row that cannot
// listen shows and logs (the box is unticked: it says whether the row listens); the binding of the
// rows tried again on their own (RowRetries keeps their schedule); and the socket error event.
// The dialog's CheckUDPInActif_Click, SocketUDP_Error and LibSockectErr are here;
// SocketUDP_DataArrival is in udp_reception.cpp, TimerUDP_Timer in udp_drain.cpp, SendMessageUDP
// and BtnUDPSend_Click in udp_sending.cpp.
#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>
#include <utility>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/repeated_reports.h"
#include "core/socket_errors.h"
#include "core/text_cleaning.h"
#include "platform/msgbox/msgbox.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/ticks.h"
#include "udp/udp_hub.h"
#include "udp/udp_values.h"

namespace {

const QString kClickLabel = QStringLiteral("FrmSetup:CheckUDPInActif_Click");
const QString kErrorLabel = QStringLiteral("FrmSetup:SocketUDP_Error");

const QString kSocketSource = QStringLiteral("SocketUDP");

// The largest datagram IPv4 carries is 65507 bytes.
constexpr qsizetype kReadBufferSize = 65536;
// What each listening socket asks the system to hold for it.
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

// What a retired hub reads instead of the rows of a dialog that is gone: rows that do nothing.
class NoRows final : public UdpRowSettings {
public:
    Receive ReceiveRow(int) const override { return {}; }
    Send SendRow(int) const override { return {}; }
    QString ComputerAddress() const override { return {}; }
    bool Shown() const override { return false; }
};
const NoRows kNoRows;

// A row's address and port as the log shows them: they may come from a file anyone wrote.
QString Endpoint(const QString& address, const QString& port) {
    return OutsideLine::Named(address) + u':' + OutsideLine::Named(port);
}

// What the user reads when a receive row does not listen, why being the reason in French.
QString NotListening(int16_t index, const QString& address, const QString& port,
                     const QString& why) {
    return QStringLiteral(
               "La ligne de réception %1 (%2) n'écoute pas : %3.\r\n\r\nSa case "
               "« Activer » est décochée.")
        .arg(QString::number(index + 1), Endpoint(address, port), why);
}

}  // namespace

UdpHub::UdpHub(const UdpRowSettings& rows, std::function<bool(const QString&)> runCommand,
               CommandReader readCommand, QObject* parent)
    : QObject(parent),
      rows_(&rows),
      runCommand_(std::move(runCommand)),
      readCommand_(std::move(readCommand)),
      queue_(QueueHooks()),
      readBuffer_(kReadBufferSize, Qt::Uninitialized),
      retries_(*this, [this](int16_t index) { TryAgain(index); }) {
    setObjectName(QStringLiteral("UdpHub"));
    for (int i = 0; i < kRowCount; ++i) {
        const auto index = int16_t(i);
        auto* socket = new QUdpSocket(this);
        socket->setObjectName(QStringLiteral("SocketUDP_%1").arg(i));
        connect(socket, &QUdpSocket::readyRead, this,
                [this, index] { ReadPendingDatagrams(index); });
        connect(socket, &QUdpSocket::errorOccurred, this,
                [this, index, socket](QAbstractSocket::SocketError error) {
                    if (ownCall_) return;
                    SocketUDP_Error(index, UdpErrors::NumberOf(error), socket->errorString(),
                                    kSocketSource);
                });
        sockets_[size_t(i)] = socket;
    }
    timerUDP_ = new QTimer(this);
    timerUDP_->setObjectName(QStringLiteral("TimerUDP"));
    timerUDP_->setInterval(1000);
    connect(timerUDP_, &QTimer::timeout, this, [this] { TimerUDP_Timer(); });
    pauseTimer_ = new QTimer(this);
    pauseTimer_->setObjectName(QStringLiteral("PauseUDP"));
    pauseTimer_->setSingleShot(true);
    // A coarse timer may end the pause early.
    pauseTimer_->setTimerType(Qt::PreciseTimer);
    connect(pauseTimer_, &QTimer::timeout, this, [this] { CommandPauseOver(); });
    countTimer_ = new QTimer(this);
    countTimer_->setSingleShot(true);
    connect(countTimer_, &QTimer::timeout, this, [this] { WriteDatagramCounts(); });
}

void UdpHub::Retire() {
    if (retired_) return;
    retired_ = true;
    rows_ = &kNoRows;
    setParent(nullptr);
    timerUDP_->stop();
    pauseTimer_->stop();
    countTimer_->stop();
    retries_.StopAll();
    // No datagram comes any more: what was only counted of them, and the repeats of the faults
    // they caused, go into the log now.
    Lib_Public::TrapStep(QStringLiteral("FrmSetup:SocketUDP_DataArrival"),
                         [this] { datagramLog_.WriteAll(); });
    Lib_Public::EndRepeatedReports();
    LogCommandsLeft();
    if (running_ == 0) Close();
}

void UdpHub::CheckUDPInActif_Click(int16_t index) {
    if (retired_) return;
    const Running running(*this);
    // The user's tick is the setting of the row, and of its port, from now on: no row tried
    // again on that port takes it behind the user's back. The load's own ticks change nothing.
    if (!Settings.SetupLoading) EndTriesOnPortOf(index);
    retries_.Stop(index);
    retries_.ClearClause(index);
    Lib_Public::TrapStep(kClickLabel, [&] {
        const UdpRowSettings::Receive row = rows_->ReceiveRow(index);
        if (row.active != 1) {
            sockets_[size_t(index)]->close();
            NoteListens(index);
            emit ListenLocked(index, false);
        } else if (BlankText::IsBlank(row.address)) {
            Lib_Public::TraceLog(
                QStringLiteral("Err: Unable to Check CheckUDPInActif due to IP source is empty"));
            const QString why = QStringLiteral("son adresse (IP source) est vide");
            NoteRefused(index, row.address, row.port, why, QStringLiteral("IP source is empty"));
            RefuseListening(index, NotListening(index, row.address, row.port, why), true);
        } else if (BlankText::IsBlank(row.port)) {
            Lib_Public::TraceLog(
                QStringLiteral("Err: Unable to Check CheckUDPInActif due to Port source is empty"));
            const QString why = QStringLiteral("son port est vide");
            NoteRefused(index, row.address, row.port, why, QStringLiteral("Port source is empty"));
            RefuseListening(index, NotListening(index, row.address, row.port, why), true);
        } else {
            Listen(index, row.address, row.port);
        }
    });
    UdpRowSettings::MarkChanged();
}

void UdpHub::Listen(int16_t index, const QString& address, const QString& port) {
    // The failure's number is kept here: the error reporter clears LastError, and a failed bind
    // must still say so and leave the boxes editable.
    int32_t failure = 0;
    QString description;
    QString refusal;
    const bool loading = Settings.SetupLoading;
    bool triedAgain = false;
    Program.LastError.ErrNumber = 0;
    sockets_[size_t(index)]->close();
    try {
        BindRow(index, address, port);
    } catch (const SocketFailure& f) {
        failure = f.number;
        description = f.description;
        // Judged on the rows as they stand now, before the report lets events run.
        triedAgain = loading && TimeMayCure(index, f, address, port);
        refusal = Refusal(index, f, address, port);
        Program.LastError = ErrObject{f.number, kSocketSource, f.description, __LINE__};
        ReportBindFailure(index, address, port, refusal);
        // The failure's report let events run: the dialog may have gone meanwhile.
        if (retired_) return;
    }
    Lib_Public::TraceLog(QStringLiteral("Local IP: ") + rows_->ComputerAddress() +
                         QStringLiteral(" Listen IP: ") + Endpoint(address, port));
    if (failure != 0) {
        QString text = description;
        if (failure == UdpErrors::kAddressNotAvailable) {
            text += QStringLiteral("\r\n\r\nAdresse non valide: ") + Endpoint(address, port);
        }
        Lib_Public::TraceLog(QStringLiteral("Err: SocketUDP # ") + QString::number(index) +
                             QStringLiteral(": Err: ") + QString::number(failure) + u' ' + text);
        const SocketFailure failed(failure, description);
        NoteRefused(index, address, port, WhyNotListening(index, failed, address, port),
                    QString::number(failure) + u' ' + description);
        // A row stored active may find its port free again (a copy of the program that had not
        // let it go yet): it is tried again, when waiting may cure what keeps it from listening.
        // One that is not says so, and so does its reason.
        if (triedAgain) {
            KeepTrying(index, address, port, failed);
        } else if (loading) {
            LeaveUntried(index, address, port, failed);
            refusal = Refusal(index, failed, address, port);
        }
        // The box, when the dialog is shown, has been told already.
        RefuseListening(index, refusal, false);
        return;
    }
    NoteListens(index);
    retries_.ClearClause(index);
    emit ListenLocked(index, true);
}

void UdpHub::RowEdited(int16_t index) {
    if (retired_) return;
    EndTriesOnPortOf(index);
    retries_.Stop(index);
    retries_.ClearClause(index);
}

bool UdpHub::TimeMayCure(int16_t index, const SocketFailure& failure, const QString& address,
                         const QString& port) const {
    return RowRetries::TimeMayCure(failure, address, RowHolding(index, port));
}

void UdpHub::KeepTrying(int16_t index, const QString& address, const QString& port,
                        const SocketFailure& failure) {
    NoteRefused(index, address, port, WhyNotListening(index, failure, address, port),
                QString::number(failure.number) + u' ' + failure.description);
    retries_.KeepTrying(index, address, port, failure);
}

void UdpHub::LeaveUntried(int16_t index, const QString& address, const QString& port,
                          const SocketFailure& failure, bool wasTried, int changedRow) {
    retries_.LeaveUntried(index, address, port, failure,
                          {wasTried, changedRow, RowHolding(index, port)});
    // The reception's account says by itself that the row is not tried again.
    NoteRefused(index, address, port, WhyNotListening(index, failure, address, port),
                QString::number(failure.number) + u' ' + failure.description);
}

void UdpHub::EndTriesOnPortOf(int16_t index) {
    QList<quint16> ports{RowRetries::PortNumber(rows_->ReceiveRow(index).port)};
    if (retries_.Retrying(index)) ports << RowRetries::PortNumber(retries_.Row(index).port);
    const QUdpSocket* own = sockets_[size_t(index)];
    if (own->state() == QAbstractSocket::BoundState) ports << own->localPort();
    retries_.EndOnPorts(index, ports, [&](int16_t row, const RowRetries::Tried& tried) {
        LeaveUntried(row, tried.address, tried.port, tried.failure, true, index);
        emit ListenRefused(row, Refusal(row, tried.failure, tried.address, tried.port));
    });
}

void UdpHub::TryAgain(int16_t index) {
    if (retired_ || !retries_.Retrying(index)) return;
    if (Program.ProgramClosing) {
        retries_.Stop(index);
        return;
    }
    const Running running(*this);
    // Copies: the row's tries may end below.
    const RowRetries::Tried tried = retries_.Row(index);
    retries_.Try(index);
    sockets_[size_t(index)]->close();
    try {
        BindRow(index, tried.address, tried.port);
    } catch (const SocketFailure& failure) {
        if (!TimeMayCure(index, failure, tried.address, tried.port)) {
            LeaveUntried(index, tried.address, tried.port, failure, true);
            emit ListenRefused(index, Refusal(index, failure, tried.address, tried.port));
            return;
        }
        KeepTrying(index, tried.address, tried.port, failure);
        // The row's tick says the new reason.
        if (failure.number != tried.failure.number ||
            failure.description != tried.failure.description) {
            emit ListenRefused(index, Refusal(index, failure, tried.address, tried.port));
        }
        return;
    }
    retries_.Listens(index);
    NoteListens(index);
    emit ListenLocked(index, true);
    emit ListensAgain(index);
}

int UdpHub::RowHolding(int16_t index, const QString& port) const {
    const quint16 number = quint16(port.trimmed().toUInt());
    if (number == 0) return -1;
    for (int i = 0; i < kRowCount; ++i) {
        const QUdpSocket* other = sockets_[size_t(i)];
        if (i != index && other->state() == QAbstractSocket::BoundState &&
            other->localPort() == number) {
            return i;
        }
    }
    return -1;
}

QString UdpHub::WhyNotListening(int16_t index, const SocketFailure& failure, const QString& address,
                                const QString& port) const {
    const QString shownPort = Named(port.trimmed());
    switch (failure.number) {
        case UdpErrors::kAddressInUse: {
            const int holder = RowHolding(index, port);
            if (holder >= 0) {
                return QStringLiteral("son port %1 est déjà écouté par la ligne de réception %2")
                    .arg(shownPort, QString::number(holder + 1));
            }
            return QStringLiteral("son port %1 est déjà pris par un autre programme")
                .arg(shownPort);
        }
        case UdpErrors::kAddressNotAvailable:
            return QStringLiteral("son adresse %1 n'est pas une adresse de cet ordinateur")
                .arg(Named(address));
        case UdpErrors::kAccessDenied:
            return QStringLiteral(
                       "ce programme n'a pas le droit d'écouter le port %1 (un port "
                       "inférieur à 1024 demande ce droit au système)")
                .arg(shownPort);
        case UdpErrors::kInvalidPropertyValue:
            return QStringLiteral("son port « %1 » n'est pas un numéro de 1 à 65535")
                .arg(shownPort);
        default:
            return QStringLiteral("le système refuse l'écoute (%1, erreur %2)")
                .arg(failure.description, QString::number(failure.number));
    }
}

QString UdpHub::Refusal(int16_t index, const SocketFailure& failure, const QString& address,
                        const QString& port) const {
    return NotListening(
        index, address, port,
        WhyNotListening(index, failure, address, port) + retries_.UntriedClause(index));
}

void UdpHub::RefuseListening(int16_t index, const QString& refusal, bool tell) {
    if (tell && rows_->Shown()) {
        Lib_Public::ShowMessageBox(refusal, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                                   Program.Caption);
        // The box's own loop let events run: the dialog may have gone meanwhile.
        if (retired_) return;
    }
    emit ListenRefused(index, refusal);
}

void UdpHub::NoteRefused(int16_t index, const QString& address, const QString& port,
                         const QString& why, const QString& logWhy) {
    refused_[size_t(index)] = {true, Endpoint(address, port), why, logWhy};
}

void UdpHub::NoteListens(int16_t index) {
    refused_[size_t(index)] = Refused();
}

QList<UdpHub::RowNotListening> UdpHub::RowsNotListening() const {
    QList<RowNotListening> rows;
    for (int i = 0; i < kRowCount; ++i) {
        const Refused& row = refused_[size_t(i)];
        if (row.active) rows.append({i, row.endpoint, row.why, row.logWhy, Retrying(i)});
    }
    return rows;
}

void UdpHub::ReportBindFailure(int16_t index, const QString& address, const QString& port,
                               const QString& refusal) {
    const int32_t number = Program.LastError.ErrNumber;
    const QString context = Endpoint(address, port) + QStringLiteral(" |Idx: ") +
                            QString::number(index) + QStringLiteral(" |") + kClickLabel;
    const QString name = LibSockectErr(number);
    if (number == UdpErrors::kAddressNotAvailable && rows_->Shown()) {
        Lib_Public::ShowMessageBox(QStringLiteral("Adresse d'écoute non valide."),
                                   MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, Program.Caption);
        Lib_Systeme::PumpPending();
        return;
    }
    // The incident first: it is in the log and the incidents list whatever becomes of the box.
    // The dialog's load tells the rows stored active that do not listen together, once: at the
    // load each of them is a line of the log.
    if (!name.isEmpty()) {
        Lib_Public::TraceLog(-1, -1, -1,
                             QStringLiteral("Err: ") + name + QStringLiteral(": ") + context,
                             !Settings.SetupLoading);
    } else {
        Lib_Public::GestionDesErreurs(kClickLabel);
    }
    if (rows_->Shown()) {
        // The user who ticked the box reads why in the dialog itself, not in English behind it.
        Lib_Public::ShowMessageBox(refusal, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                                   Program.Caption);
    }
    Lib_Systeme::PumpPending();
}

void UdpHub::BindRow(int16_t index, const QString& address, const QString& port) {
    QHostAddress host;
    if (!host.setAddress(address) || host.protocol() != QAbstractSocket::IPv4Protocol) {
        throw SocketFailure(UdpErrors::kAddressNotAvailable,
                            QStringLiteral("The address is not available"));
    }
    if (!UdpValues::IsListenPort(port)) {
        throw SocketFailure(UdpErrors::kInvalidPropertyValue,
                            QStringLiteral("Invalid property value: the port \"") + Named(port) +
                                QStringLiteral("\" is not a number from 1 to 65535"));
    }
    QUdpSocket* socket = sockets_[size_t(index)];
    const UdpErrors::OwnSocketCall own(ownCall_);
    // Not shared: a second program on the same port would take half of the datagrams.
    if (!socket->bind(host, quint16(port.trimmed().toUInt()), QAbstractSocket::DontShareAddress)) {
        throw UdpErrors::FailureOf(*socket);
    }
    // Datagrams wait in the socket's buffer while the program does something else (a command, a
    // redraw): the system's default holds a fraction of a second of a busy suite's traffic. The
    // system caps what is asked at its own maximum.
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveBufferBytes);
}

void UdpHub::SocketUDP_Error(int16_t index, int32_t number, const QString& description,
                             const QString& source) {
    if (retired_) return;
    const Running running(*this);
    Lib_Public::TrapStep(kErrorLabel, [&] {
        Lib_Public::TraceLog(QStringLiteral("Err: SocketUDP # ") + QString::number(index) +
                             QStringLiteral(": Err: ") + QString::number(number) + u' ' +
                             description + QStringLiteral(" Source: ") + source);
    });
    Lib_Public::TrapStep(kErrorLabel, [&] { sockets_[size_t(index)]->close(); });
}

QUdpSocket* UdpHub::SocketUDP(int index) const {
    return index >= 0 && index < kRowCount ? sockets_[size_t(index)] : nullptr;
}

bool UdpHub::TimerUDPActive() const {
    return timerUDP_->isActive();
}

// The name of a socket error number, for the network log lines.
QString UdpHub::LibSockectErr(int32_t number) {
    Lib_Public::EntryTrace(QStringLiteral("FrmSetup:LibSockectErr"));
    return UdpErrors::ErrorName(number);
}
