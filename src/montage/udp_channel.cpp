// The montage program's one UDP socket: the listen address, the bind (with a free port of the
// same address when 7777 is taken, so the program still hears its driver), the send sequence,
// reception with the liveness check answered at once, and the socket's error event. Datagrams
// are Windows-1252 text, as between all of the suite's programs.
#include <QCheckBox>
#include <QHostInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <memory>
#include <optional>

#include "core/blank_text.h"
#include "core/log_writer.h"
#include "core/message_tags.h"
#include "core/socket_errors.h"
#include "montage/command_line.h"
#include "montage/frm_main_montage.h"
#include "montage/montage_errors.h"
#include "montage/montage_log.h"
#include "platform/text/cp1252.h"
#include "state/program_state.h"
#include "system/host.h"
#include "system/ticks.h"

namespace {

const QString kInitLabel = QStringLiteral("Frm_Main_Montage:InitUDP");
const QString kClickLabel = QStringLiteral("Frm_Main_Montage:CheckUDPInActif_Click");
const QString kSendLabel = QStringLiteral("Frm_Main_Montage:SendUDP");
const QString kArrivalLabel = QStringLiteral("Frm_Main_Montage:SocketUDP_DataArrival");
const QString kErrorLabel = QStringLiteral("Frm_Main_Montage:SocketUDP_Error");

const QString kCheck = QStringLiteral("<Do:Check>");
const QString kAnyAddress = QStringLiteral("0.0.0.0");
const QString kLoopback = QStringLiteral("127.0.0.1");

// The bind's failure when another socket holds the address and port.
constexpr int32_t kAddressInUse = 10048;

// How long a host name of the command line may take to be found.
constexpr int kLookupBoundMs = 10000;

QString AddressText(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

// Whether a check may name this address for its reply: its own sender's, or this computer's.
bool MayReplyTo(const QString& address, const QHostAddress& sender) {
    QHostAddress named;
    if (!named.setAddress(address)) return false;
    return named.isLoopback() || named.isEqual(sender, QHostAddress::ConvertV4MappedToIPv4);
}

// Marks a call of ours on the socket: its failure is its caller's, not the error event's.
using OwnCall = UdpErrors::OwnSocketCall;

}  // namespace

void Frm_Main_Montage::InitUDP(bool loopbackDriver) {
    Lib_Zunder_Montage::Trap(kInitLabel, [&] {
        texteComputerNameAdresse_[0]->setText(Lib_Systeme::ComputerName());
        texteComputerNameAdresse_[1]->clear();
    });
    QString address;
    Lib_Zunder_Montage::Trap(kInitLabel, [&] { address = Lib_Systeme::GetHostName(); });
    Lib_Zunder_Montage::Trap(kInitLabel, [&] { texteComputerNameAdresse_[1]->setText(address); });
    const QString listen = loopbackDriver ? kLoopback : address;
    if (listen.isEmpty()) return;
    Lib_Zunder_Montage::Trap(kInitLabel, [&] {
        const QString current = texteUDPIPSource_->text();
        if (BlankText::IsBlank(current) || current == kAnyAddress)
            texteUDPIPSource_->setText(listen);
    });
}

// Setting the box by code runs its handler, as a click does.
void Frm_Main_Montage::SetCheckUDPInActif(bool checked) {
    checkUDPInActif_->setChecked(checked);
    CheckUDPInActif_Click(0);
}

void Frm_Main_Montage::CheckUDPInActif_Click(int16_t index) {
    const QString address = BlankText::Trim(texteUDPIPSource_->text());
    const QString port = BlankText::Trim(texteUDPPortSource_->text());
    if (!checkUDPInActif_->isChecked()) {
        Lib_Zunder_Montage::Trap(kClickLabel, [&] {
            const OwnCall own(ownSocketCall_);
            socketUDP_->close();
        });
        texteUDPIPSource_->setEnabled(true);
        texteUDPPortSource_->setEnabled(true);
        return;
    }
    if (address.isEmpty() || port.isEmpty()) {
        TraceLogMontage(
            address.isEmpty()
                ? QStringLiteral("Err: Unable to Check CheckUDPInActif due to IP source is empty")
                : QStringLiteral("Err: Unable to Check CheckUDPInActif due to Port source is "
                                 "empty"));
        return;
    }

    Program.LastError = ErrObject();
    if (!BindSocket(address, port)) {
        const QString name = UdpErrors::ErrorName(Program.LastError.ErrNumber);
        if (!name.isEmpty()) {
            TraceLogMontage(QStringLiteral("Err: ") + name + QStringLiteral(": ") + address + u':' +
                            port + QStringLiteral(" |Idx: ") + QString::number(index) +
                            QStringLiteral(" |") + kClickLabel);
        } else {
            Lib_Zunder_Montage::GestionDesErreursMontage(-1, kClickLabel);
        }
        Lib_Zunder_Montage::Trap(kClickLabel, [] { Lib_Systeme::PumpPending(); });
    }
    const int32_t result = Program.LastError.ErrNumber;
    TraceLogMontage(QStringLiteral("Local IP: ") + texteComputerNameAdresse_[1]->text() +
                    QStringLiteral(" Listen IP: ") + address + u':' + port);
    TraceLogMontage(QString(56, u'='));
    if (result != 0) {
        QString message = Program.LastError.ErrDescription;
        if (result == UdpErrors::kAddressNotAvailable) {
            message += QStringLiteral("\r\n\r\nAdresse non valide: ") + address + u':' + port;
        }
        TraceLogMontage(QStringLiteral("Err: SocketUDP # ") + QString::number(index) +
                        QStringLiteral(": Err: ") + QString::number(result) + u' ' + message);
        if (result != kAddressInUse) return;
        ListenOnFreePort(index, address);
        if (socketUDP_->state() != QAbstractSocket::BoundState) return;
    }
    texteUDPIPSource_->setEnabled(false);
    texteUDPPortSource_->setEnabled(false);
}

// Closes the socket and binds it; a failure leaves its number and description in LastError.
bool Frm_Main_Montage::BindSocket(const QString& address, const QString& port) {
    const OwnCall own(ownSocketCall_);
    socketUDP_->close();
    QHostAddress host;
    bool portIsNumber = false;
    const uint portNumber = port.toUInt(&portIsNumber);
    if (!host.setAddress(address) || host.protocol() != QAbstractSocket::IPv4Protocol) {
        Program.LastError = ErrObject{UdpErrors::kAddressNotAvailable, QStringLiteral("SocketUDP"),
                                      QStringLiteral("The address is not available"), __LINE__};
        return false;
    }
    if (!portIsNumber || portNumber > 65535) {
        Program.LastError = ErrObject{UdpErrors::kInvalidPropertyValue, QStringLiteral("SocketUDP"),
                                      QStringLiteral("Invalid property value"), __LINE__};
        return false;
    }
    // Not shared: a second program on the same port would take some of the driver's commands.
    if (socketUDP_->bind(host, quint16(portNumber), QAbstractSocket::DontShareAddress)) return true;
    Program.LastError = ErrObject{UdpErrors::NumberOf(socketUDP_->error()),
                                  QStringLiteral("SocketUDP"), socketUDP_->errorString(), __LINE__};
    return false;
}

// The usual port is taken (another montage, another program): a free port of the same address
// keeps the program within its driver's reach, since the announce names the port really bound.
void Frm_Main_Montage::ListenOnFreePort(int16_t index, const QString& address) {
    if (!BindSocket(address, QStringLiteral("0"))) {
        TraceLogMontage(QStringLiteral("Err: SocketUDP # ") + QString::number(index) +
                        QStringLiteral(": no free port on ") + address + QStringLiteral(": ") +
                        Program.LastError.ErrDescription);
        return;
    }
    const QString before = texteUDPPortSource_->text();
    texteUDPPortSource_->setText(QString::number(socketUDP_->localPort()));
    TraceLogMontage(QStringLiteral("UDP: Port ") + before + QStringLiteral(" in use: Listen IP: ") +
                    address + u':' + texteUDPPortSource_->text());
}

QHostAddress Frm_Main_Montage::ReplyHostOf(const QString& address) {
    QHostAddress host;
    if (host.setAddress(address) || BlankText::IsBlank(address)) return host;
    // The answer is awaited with events running; a lookup given up on never calls back.
    auto found = std::make_shared<std::optional<QHostInfo>>();
    const int lookup =
        QHostInfo::lookupHost(address, this, [found](const QHostInfo& info) { *found = info; });
    if (!Lib_Systeme::PumpUntil([&] { return found->has_value(); }, kLookupBoundMs)) {
        QHostInfo::abortHostLookup(lookup);
        TraceLogMontage(QStringLiteral("Err: Reply address ") + address +
                        QStringLiteral(" not found within ") +
                        QString::number(kLookupBoundMs / 1000) + QStringLiteral(" s"));
        return {};
    }
    for (const QHostAddress& entry : (*found)->addresses()) {
        if (entry.protocol() == QAbstractSocket::IPv4Protocol) return entry;
    }
    TraceLogMontage(QStringLiteral("Err: Reply address ") + address +
                    QStringLiteral(" not found: ") +
                    ((*found)->error() == QHostInfo::NoError ? QStringLiteral("no IPv4 address")
                                                             : (*found)->errorString()));
    return {};
}

// The send sequence of every datagram: from the listening socket, or from any free port when
// it does not listen. A send that cannot go (no address, port 0) fails towards the caller's trap.
void Frm_Main_Montage::SendUDP(const QString& address, int32_t port, const QString& text) {
    QHostAddress host;
    if (!host.setAddress(address)) {
        throw SocketFailure(UdpErrors::kBadAddress, QStringLiteral("Bad address"));
    }
    SendUDP(host, port, text);
}

void Frm_Main_Montage::SendUDP(const QHostAddress& host, int32_t port, const QString& text) {
    {
        const OwnCall own(ownSocketCall_);
        if (host.isNull()) {
            throw SocketFailure(UdpErrors::kBadAddress, QStringLiteral("Bad address"));
        }
        if (port < 1 || port > 65535) {
            throw SocketFailure(UdpErrors::kBadAddress, QStringLiteral("Bad port"));
        }
        if (socketUDP_->state() != QAbstractSocket::BoundState &&
            !socketUDP_->bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress)) {
            throw UdpErrors::FailureOf(*socketUDP_);
        }
        const QByteArray bytes = Cp1252::Encode(text);
        if (socketUDP_->writeDatagram(bytes, host, quint16(port)) != bytes.size()) {
            throw UdpErrors::FailureOf(*socketUDP_);
        }
    }
    Lib_Systeme::PumpPending();
}

// Reads until the socket is empty. A datagram's handling lets events run; a notice that comes
// meanwhile is left to this loop, which reads whatever arrived.
void Frm_Main_Montage::ReadPendingDatagrams() {
    if (reading_) return;
    reading_ = true;
    while (!unloaded_ && socketUDP_->state() == QAbstractSocket::BoundState &&
           socketUDP_->hasPendingDatagrams()) {
        QNetworkDatagram datagram;
        {
            const OwnCall own(ownSocketCall_);
            datagram = socketUDP_->receiveDatagram();
        }
        SocketUDP_DataArrival(0, datagram);
    }
    reading_ = false;
}

void Frm_Main_Montage::SocketUDP_DataArrival(int16_t index, const QNetworkDatagram& datagram) {
    QString text;
    Lib_Zunder_Montage::Trap(kArrivalLabel, [&] { text = Cp1252::Decode(datagram.data()); });
    if (BlankText::IsBlank(text)) return;
    Lib_Zunder_Montage::Trap(kArrivalLabel, [&] {
        TraceLogMontage(QStringLiteral("UDP: Data arrival: ") + Lib_Zunder_Montage::Logged(text));
        if (index == 0) texteUDPDonneeRecues_->setText(text);
    });
    if (text.startsWith(kCheck, Qt::CaseInsensitive)) {
        AnswerCheck(text, datagram.senderAddress());
        return;
    }
    const QString refusal = CommandRefusal(datagram);
    if (!refusal.isEmpty()) {
        Lib_Zunder_Montage::Trap(kArrivalLabel, [&] {
            TraceLogMontage(QStringLiteral("UDP: Dropped: ") + refusal +
                            QStringLiteral(": sender ") + AddressText(datagram.senderAddress()) +
                            u':' + QString::number(datagram.senderPort()));
        });
        return;
    }
    Lib_Zunder_Montage::Trap(kArrivalLabel, [&] { UDPArrival(text); });
}

// Why a command is not the driver's, or empty when it is. Commands come from the driver alone:
// from its address or, when it runs on loopback, the loopback address this computer's programs
// send from; and from the port it named, which its commands leave from, so that another program
// of this computer cannot unload the montage under way. Started by hand, the program names its
// own address, and takes commands from any port of it.
QString Frm_Main_Montage::CommandRefusal(const QNetworkDatagram& datagram) const {
    const QHostAddress sender = datagram.senderAddress();
    const QHostAddress& driver = replyHost_;
    const bool atAddress =
        !driver.isNull() &&
        (driver.isEqual(sender, QHostAddress::ConvertV4MappedToIPv4) ||
         (driver.isLoopback() && QHostAddress(QHostAddress::LocalHost)
                                     .isEqual(sender, QHostAddress::ConvertV4MappedToIPv4)));
    if (!atAddress) return QStringLiteral("not from the driver's address ") + replyAddress_;
    if (startedByDriver_ && datagram.senderPort() != replyPort_) {
        return QStringLiteral("not from the driver's port ") + QString::number(replyPort_);
    }
    return {};
}

void Frm_Main_Montage::AnswerCheck(const QString& text, const QHostAddress& sender) {
    QString address;
    int32_t port = 0;
    QString id;
    Lib_Zunder_Montage::Trap(kArrivalLabel, [&] {
        address = Lib_Public::ExtraireBalise(text, QStringLiteral("<Address:"));
        port = Lib_Zunder_Montage::WholeNumberOf(
            Lib_Public::ExtraireBalise(text, QStringLiteral("<NoPort:")));
        id = Lib_Public::ExtraireBalise(text, QStringLiteral("Id:"));
    });
    const QString answer = QStringLiteral("<Check:") + id + u'>';
    // The reply never goes to a third party: a check that names one is answered to its sender.
    QString target = address;
    if (!BlankText::IsBlank(address) && !MayReplyTo(address, sender)) {
        target = AddressText(sender);
        TraceLogMontage(QStringLiteral("UDP: Check: ") + Lib_Zunder_Montage::Logged(address) +
                        QStringLiteral(" is not the sender's address: reply to ") + target);
    }
    Lib_Zunder_Montage::Trap(kArrivalLabel, [&] { SendUDP(target, port, answer); });
    Lib_Zunder_Montage::Trap(kArrivalLabel, [&] {
        TraceLogMontage(QStringLiteral("UDP: Send to: ") + Lib_Zunder_Montage::Logged(target) +
                        u':' + QString::number(port) + u' ' + Lib_Zunder_Montage::Logged(answer));
    });
}

void Frm_Main_Montage::UDPArrival(const QString& text) {
    listeUDPIn_->addItem(text);
    if (!timerUDP_->isActive()) timerUDP_->start();
}

void Frm_Main_Montage::SocketUDP_Error(int16_t index, int32_t number, const QString& description,
                                       const QString& source) {
    if (ownSocketCall_ || unloaded_) return;
    Lib_Zunder_Montage::Trap(kErrorLabel, [&] {
        TraceLogMontage(QStringLiteral("Err: SocketUDP # ") + QString::number(index) +
                        QStringLiteral(": Err: ") + QString::number(number) + u' ' + description +
                        QStringLiteral(" Source: ") + source);
    });
    Lib_Zunder_Montage::Trap(kErrorLabel, [&] {
        const OwnCall own(ownSocketCall_);
        socketUDP_->close();
    });
}
