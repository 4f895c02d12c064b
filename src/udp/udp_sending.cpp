// Sending from the options dialog: a text to a send row's first and second port, the rows' test
// button, and the one way out of the hub, socket 0 (also the sender of the checks' replies). A
// send row may name a computer rather than give its address: the name is looked up. The dialog's
// SendMessageUDP and BtnUDPSend_Click are here (FrmSetup::SendMessageUDP, frm_setup.cpp, hands
// over to the first); the hub's other procedures are named in udp_hub.h.
#include <QHostAddress>
#include <QHostInfo>
#include <QObject>
#include <QThread>
#include <QUdpSocket>
#include <array>
#include <memory>
#include <optional>
#include <source_location>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "core/socket_errors.h"
#include "platform/text/cp1252.h"
#include "state/program_state.h"
#include "system/ticks.h"
#include "udp/udp_hub.h"
#include "udp/udp_values.h"

namespace {

const QString kSendLabel = QStringLiteral("FrmSetup:SendMessageUDP");
const QString kButtonLabel = QStringLiteral("FrmSetup:BtnUDPSend_Click");

// The pause between the two datagrams of a row: the thread sleeps, so that no event runs between
// them but the pass just before it.
constexpr unsigned long kBetweenPortsMs = 10;

constexpr int32_t kNoSuchRow = 340;

// How long a send waits, events running, for the address of a computer its row names.
constexpr int kLookupBoundMs = 10000;

// Failures of a send that get a log line of their own instead of a report; an empty text means
// the failure is passed over.
struct SendFailureLine {
    int32_t number;
    const char* text;
};
constexpr std::array<SendFailureLine, 3> kSendFailureLines{{
    {UdpErrors::kAlreadyExists, ""},
    {UdpErrors::kBadAddress, "Err: 10014: Invalid argument/Bad address |Source:"},
    {UdpErrors::kHostUnreachable, "Err: 10065: The server is unreachable |Source:"},
}};

void ReportSendFailure(const SocketFailure& failure, std::source_location where) {
    Program.LastError = ErrObject{failure.number, QStringLiteral("SocketUDP"), failure.description,
                                  int32_t(where.line())};
    for (const SendFailureLine& line : kSendFailureLines) {
        if (line.number != failure.number) continue;
        if (*line.text != '\0') {
            Lib_Public::TraceLog(QLatin1String(line.text) + kSendLabel + u':' +
                                 QString::number(where.line()));
        }
        Program.LastError = ErrObject();
        return;
    }
    Lib_Public::GestionDesErreurs(kSendLabel);
}

// The address a send row names, as typed when it is one (or blank, which the send refuses), else
// the first IPv4 address of the computer it names, as the socket control it replaces looked names
// up. A name that cannot be looked up throws the socket layer's "host not found" with the lookup's
// own reason.
QString AddressOf(const QString& address) {
    QHostAddress literal;
    if (literal.setAddress(address) || BlankText::IsBlank(address)) return address;
    const int32_t notFound = UdpErrors::NumberOf(QAbstractSocket::HostNotFoundError);
    const QString named = QStringLiteral("Host not found: ") + OutsideLine::Named(address);
    // An answer that comes after the wait is given up on finds neither the context nor the wait.
    QObject context;
    auto found = std::make_shared<std::optional<QHostInfo>>();
    const int lookup =
        QHostInfo::lookupHost(address, &context, [found](const QHostInfo& info) { *found = info; });
    if (!Lib_Systeme::PumpUntil([&] { return found->has_value(); }, kLookupBoundMs)) {
        QHostInfo::abortHostLookup(lookup);
        throw SocketFailure(notFound, named + QStringLiteral(": no answer within ") +
                                          QString::number(kLookupBoundMs / 1000) +
                                          QStringLiteral(" s"));
    }
    for (const QHostAddress& entry : (*found)->addresses()) {
        if (entry.protocol() == QAbstractSocket::IPv4Protocol) return entry.toString();
    }
    throw SocketFailure(
        notFound, named + QStringLiteral(": ") +
                      ((*found)->error() == QHostInfo::NoError ? QStringLiteral("no IPv4 address")
                                                               : (*found)->errorString()));
}

}  // namespace

void UdpHub::SendMessageUDP(int16_t row, const QString& text) {
    if (retired_) return;
    const Running running(*this);
    if (row < 0 || row >= kRowCount) {
        Lib_Public::ReportError(
            kSendLabel, kNoSuchRow,
            QStringLiteral("Control array element '%1' doesn't exist").arg(row));
        return;
    }
    const UdpRowSettings::Send first = rows_->SendRow(row);
    SendToPort(row, first.address, first.port, text);
    Lib_Public::TrapStep(kSendLabel, [] { Lib_Systeme::PumpPending(); });
    QThread::msleep(kBetweenPortsMs);
    // The dialog may have unloaded while events ran: nothing more leaves then.
    if (retired_) return;
    // Read again: the row may have changed while events ran.
    const UdpRowSettings::Send second = rows_->SendRow(row);
    SendToPort(row, second.address, second.portB, text);
}

void UdpHub::SendToPort(int16_t row, const QString& address, const QString& port,
                        const QString& text) {
    if (!(Lib_Public::Val(port) > 0)) return;
    // The address and port are typed by anyone, the text may carry a datagram's.
    const QString target = Named(address) + u':' + Named(port) + u' ' + Logged(text);
    Lib_Public::TrapStep(kSendLabel, [&] {
        Lib_Public::TraceLog(QStringLiteral("UDP: NoAddress: ") + QString::number(row) +
                             QStringLiteral("| ") + target);
    });
    const auto where = std::source_location::current();
    try {
        SendFromSocket0(AddressOf(address), UdpValues::LongOf(port), text);
    } catch (const SocketFailure& failure) {
        ReportSendFailure(failure, where);
    } catch (const std::exception& e) {
        Lib_Public::ReportException(kSendLabel, &e, where);
    }
    Lib_Public::TrapStep(kSendLabel, [] { Lib_Systeme::PumpPending(); });
    Lib_Public::TrapStep(kSendLabel,
                         [&] { Lib_Public::TraceLog(QStringLiteral("UDP: Send to: ") + target); });
}

void UdpHub::BtnUDPSend_Click(int16_t index) {
    if (index < 0 || index >= kRowCount) return;
    if (retired_) return;
    Lib_Public::TrapStep(kButtonLabel, [&] {
        const UdpRowSettings::Send row = rows_->SendRow(index);
        if (BlankText::IsBlank(row.address)) return;
        if (Lib_Public::Val(row.port) == 0) return;
        const QString text = BlankText::Trim(row.text);
        if (text.isEmpty()) return;
        SendMessageUDP(index, text);
    });
}

void UdpHub::SendFromSocket0(const QString& address, int32_t port, const QString& text) {
    SendFromRow(0, address, port, text);
}

void UdpHub::SendFromRow(int16_t index, const QString& address, int32_t port, const QString& text) {
    if (retired_) return;
    if (index < 0 || index >= kRowCount) {
        throw SocketFailure(kNoSuchRow,
                            QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    }
    QHostAddress host;
    if (!host.setAddress(address)) {
        throw SocketFailure(UdpErrors::kBadAddress,
                            QStringLiteral("Bad address: ") + Named(address));
    }
    if (port < 1 || port > 65535) {
        throw SocketFailure(UdpErrors::kBadAddress,
                            QStringLiteral("Bad port: ") + QString::number(port));
    }
    QUdpSocket* socket = sockets_[size_t(index)];
    const UdpErrors::OwnSocketCall own(ownCall_);
    // Not listening: a free port the system chooses, as the socket keeps afterwards.
    if (socket->state() != QAbstractSocket::BoundState &&
        !socket->bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress)) {
        throw UdpErrors::FailureOf(*socket);
    }
    const QByteArray bytes = Cp1252::Encode(text);
    if (sendLayer_) {
        sendLayer_(bytes, host, quint16(port));
        return;
    }
    if (socket->writeDatagram(bytes, host, quint16(port)) != bytes.size()) {
        throw UdpErrors::FailureOf(*socket);
    }
}
