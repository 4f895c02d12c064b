// What arrives on the receive rows: every datagram is read as Windows-1252 text, shown on its row,
// logged and dispatched: the montage program's announce and replies go to the waiting montage
// driver (from that program alone), a liveness check is answered at once, a command the program
// carries out and that can work joins the command queue, once for the work it will do, and
// anything else is dropped. A row reads until its socket is empty, in slices, so that a flood on
// one row leaves the others, the timers and the windows running: the end of a slice is the event
// loop's turn, and nothing on the way of a datagram takes one of its own. A slice answers its
// checks before it reads its commands, whose reading may look into the base, a base on a server
// that may be slow to answer. What the rows log of their datagrams shares one budget for all the
// rows (datagram_log.h), and so do the lines of the commands refused at once when they run. The
// dialog's SocketUDP_DataArrival is here; CheckUDPInActif_Click and SocketUDP_Error are in
// udp_listening.cpp, TimerUDP_Timer in udp_drain.cpp, SendMessageUDP in udp_sending.cpp.
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <array>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_tags.h"
#include "core/repeated_reports.h"
#include "core/socket_errors.h"
#include "platform/text/cp1252.h"
#include "state/montage_link.h"
#include "state/program_state.h"
#include "system/local_processes.h"
#include "system/ticks.h"
#include "udp/udp_hub.h"
#include "udp/udp_values.h"

namespace {

const QString kLabel = QStringLiteral("FrmSetup:SocketUDP_DataArrival");

// Datagrams handled in one go before the rest of the program gets its turn.
constexpr int kDatagramsPerSlice = 64;

const QString kReceipt = QStringLiteral("<Receipt:Ok>");
const QString kCheck = QStringLiteral("<Do:Check>");
// The montage program's replies to the driver's commands.
constexpr std::array kMontageReplies{u"<Load:", u"<Mixe:", u"<SaveAs:", u"<Unload:"};

bool Begins(const QString& text, QStringView kind) {
    return text.startsWith(kind, Qt::CaseInsensitive);
}

bool IsMontageReply(const QString& text) {
    for (const char16_t* reply : kMontageReplies) {
        if (Begins(text, QStringView(reply))) return true;
    }
    return false;
}

// A check may name where its reply goes, but only its own sender or this computer: anything
// else would let anyone turn the program against a third party.
bool MayReplyTo(const QString& address, const QHostAddress& sender) {
    QHostAddress named;
    if (!named.setAddress(address)) return false;
    return named.isLoopback() || named.isEqual(sender, QHostAddress::ConvertV4MappedToIPv4);
}

QString AddressText(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

template <class Sender>
QString SenderText(const Sender& sender) {
    return AddressText(sender.address) + u':' + QString::number(sender.port);
}

bool SameAddress(const QString& address, const QHostAddress& sender) {
    QHostAddress named;
    return named.setAddress(address) && named.isEqual(sender, QHostAddress::ConvertV4MappedToIPv4);
}

// Why an announce is not the montage program's, or empty when it is. Anyone may send one, and the
// commands of the montage, its sound files' paths among them, go where it says: so it must come
// from this computer (from loopback when it reached a row listening there, as the driver then
// named a loopback address), from a socket of the process the driver started, and name that very
// socket, which the program's own announce does.
template <class Sender>
QString AnnounceRefusal(const QString& text, const Sender& from, bool rowOnLoopback) {
    if (!MontageLink.MontageWaiting) return QStringLiteral("no montage program awaited");
    const QHostAddress& sender = from.address;
    if (rowOnLoopback ? !sender.isLoopback() : !Lib_Systeme::IsLocalAddress(sender)) {
        return QStringLiteral("sender ") + SenderText(from) +
               (rowOnLoopback ? QStringLiteral(" is not on loopback")
                              : QStringLiteral(" is not this computer"));
    }
    const QString address = Lib_Public::ExtraireBalise(text, QStringLiteral("<IP:"));
    const int32_t port =
        UdpValues::LongOf(Lib_Public::ExtraireBalise(text, QStringLiteral("<Port:")));
    if (!SameAddress(address, sender) || port != from.port) {
        return QStringLiteral("it names ") + OutsideLine::Named(address) + u':' +
               QString::number(port) + QStringLiteral(", not its sender ") + SenderText(from);
    }
    if (!Lib_Systeme::UdpSocketOwnedBy(sender, from.port, MontageLink.MontageProcessId)) {
        return QStringLiteral("sender ") + SenderText(from) +
               QStringLiteral(" is not a socket of the montage program started (process ") +
               QString::number(MontageLink.MontageProcessId) + u')';
    }
    return {};
}

// Why a reply is not the montage program's, or empty when it is: it comes from the address and
// port that the program announced.
template <class Sender>
QString ReplyRefusal(const Sender& sender) {
    if (!MontageLink.MontageWaiting) return QStringLiteral("no montage reply awaited");
    if (!SameAddress(MontageLink.MontageAddress, sender.address) ||
        sender.port != MontageLink.MontagePort) {
        return QStringLiteral("sender ") + SenderText(sender) +
               QStringLiteral(" is not the montage program ") + MontageLink.MontageAddress + u':' +
               QString::number(MontageLink.MontagePort);
    }
    return {};
}

class Depth {
public:
    explicit Depth(int& depth) : depth_(depth) { ++depth_; }
    ~Depth() { --depth_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

private:
    int& depth_;
};

}  // namespace

// A QUdpSocket announces its datagrams once and then waits for a read. A notice that reads
// nothing, because the socket was emptied meanwhile (by a slice that started elsewhere, or while a
// datagram's handling let events run), leaves it waiting, and its next notice turns its notifier
// off for good: the row is deaf while its datagrams pile up. So a slice always ends on a read that
// found nothing, which re-arms the notice, or hands over to a next slice, which reads in any case.
void UdpHub::ReadPendingDatagrams(int16_t index) {
    if (retired_ || reading_[size_t(index)]) return;
    const Running running(*this);
    reading_[size_t(index)] = true;
    QUdpSocket* socket = sockets_[size_t(index)];
    QList<ArrivedCommand> commands;
    int n = 0;
    for (; n < kDatagramsPerSlice; ++n) {
        // Closed (unticked, a socket error, the dialog gone) while a datagram was handled.
        if (retired_ || socket->state() != QAbstractSocket::BoundState) break;
        QString text;
        Sender sender;
        if (!ReadDatagram(*socket, text, sender)) break;
        SocketUDP_DataArrival(index, text, sender, &commands);
    }
    // The slice's checks are answered: its commands may be looked up in the base now.
    for (const ArrivedCommand& command : std::as_const(commands)) {
        if (retired_) break;
        SocketUDP_DataArrival(index, command.text, command.sender);
    }
    reading_[size_t(index)] = false;
    // Before the next slice: a command held back by this one starts first.
    PostHeldStep();
    if (n == kDatagramsPerSlice && !retired_) {
        QTimer::singleShot(0, this, [this, index] { ReadPendingDatagrams(index); });
    }
}

// The text is decoded straight from the read buffer: the bytes are read once, into the one place,
// and the buffer is free again before anything else may read into it.
bool UdpHub::ReadDatagram(QUdpSocket& socket, QString& text, Sender& sender) {
    qint64 size = -1;
    {
        // A read that finds nothing is reported as an error, which is ours to pass over.
        const UdpErrors::OwnSocketCall own(ownCall_);
        size = socket.readDatagram(readBuffer_.data(), readBuffer_.size(), &sender.address,
                                   &sender.port);
    }
    if (size < 0) return false;
    Lib_Public::TrapStep(kLabel, [&] {
        text = Cp1252::Decode(QByteArray::fromRawData(readBuffer_.constData(), size));
    });
    return true;
}

void UdpHub::TakeDatagram(int16_t index, const QNetworkDatagram& datagram) {
    if (retired_ || index < 0 || index >= kRowCount) return;
    const Running running(*this);
    QString text;
    Lib_Public::TrapStep(kLabel, [&] { text = Cp1252::Decode(datagram.data()); });
    SocketUDP_DataArrival(index, text,
                          Sender{datagram.senderAddress(), quint16(datagram.senderPort())});
    PostHeldStep();
}

void UdpHub::SocketUDP_DataArrival(int16_t index, const QString& text, const Sender& sender,
                                   QList<ArrivedCommand>* commands) {
    const Depth receiving(receiving_);
    // Anyone may send a datagram, as often as they like: a fault one causes is reported whole
    // once, and its repeats are counted.
    const Lib_Public::OutsideInputScope outside;
    if (BlankText::IsBlank(text)) return;
    // A command waits, whole (its lines too, which take their turn of the rows' budget then),
    // until the datagrams around it that are answered at once are.
    const bool command = !Begins(text, kReceipt) && !IsMontageReply(text) && !Begins(text, kCheck);
    if (command && commands != nullptr) {
        commands->append(ArrivedCommand{text, sender});
        return;
    }

    const DatagramLog::Datagram log = datagramLog_.Begin(index, GetTickCountMs());
    Lib_Public::TrapStep(kLabel, [&] {
        if (log.writes) {
            datagramLog_.Line(log, QStringLiteral("UDP: Data arrival: ") + Logged(text));
        }
    });
    Lib_Public::TrapStep(kLabel, [&] { emit DatagramShown(index, text); });
    // A failed step's report lets events run: the dialog may have gone meanwhile.
    if (retired_) return;

    if (Begins(text, kReceipt)) {
        // A check that fails takes nothing.
        QString refusal = QStringLiteral("not checked");
        Lib_Public::TrapStep(kLabel, [&] {
            const bool rowOnLoopback = sockets_[size_t(index)]->localAddress().isLoopback();
            refusal = AnnounceRefusal(text, sender, rowOnLoopback);
        });
        if (!refusal.isEmpty()) {
            DropDatagram(text, refusal, log);
            return;
        }
        // The port before the address: the driver takes both once the address is there.
        Lib_Public::TrapStep(kLabel, [&] {
            MontageLink.MontagePort =
                UdpValues::LongOf(Lib_Public::ExtraireBalise(text, QStringLiteral("<Port:")));
        });
        Lib_Public::TrapStep(kLabel, [&] {
            MontageLink.MontageAddress = Lib_Public::ExtraireBalise(text, QStringLiteral("<IP:"));
        });
        CountDatagram(log, DatagramLog::Kind::Montage, text);
    } else if (IsMontageReply(text)) {
        const QString refusal = ReplyRefusal(sender);
        if (refusal.isEmpty()) {
            MontageLink.MontageAnswer = text;
            CountDatagram(log, DatagramLog::Kind::Montage, text);
        } else {
            DropDatagram(text, refusal, log);
        }
    } else if (Begins(text, kCheck)) {
        AnswerCheck(text, sender, log);
    } else {
        // Queued, a text that no command handles, or a command that can do nothing, would still
        // take a place in the queue and a turn of its drain, ahead of the real commands. The
        // reading may look into the base: a look its server does not answer at once leaves the
        // command unchecked, for the drain to ask again.
        CommandReading reading = CommandReading::ByText(text);
        Lib_Public::TrapStep(kLabel, [&] {
            if (readCommand_) reading = readCommand_(text);
        });
        switch (reading.outlook) {
            case CommandReading::Outlook::NotACommand:
                DropDatagram(text, QStringLiteral("not a command of this program"), log);
                return;
            case CommandReading::Outlook::CannotWork:
                DropDatagram(text, reading.why, log, DatagramLog::Kind::Refused);
                return;
            case CommandReading::Outlook::MayWork:
            case CommandReading::Outlook::Unchecked: break;
        }
        Lib_Public::TrapStep(kLabel, [&] { AppendCommand(text, reading, log); });
    }
}

void UdpHub::AnswerCheck(const QString& text, const Sender& sender,
                         const DatagramLog::Datagram& log) {
    QString address;
    int32_t port = 0;
    QString id;
    Lib_Public::TrapStep(
        kLabel, [&] { address = Lib_Public::ExtraireBalise(text, QStringLiteral("<Address:")); });
    Lib_Public::TrapStep(kLabel, [&] {
        port = UdpValues::LongOf(Lib_Public::ExtraireBalise(text, QStringLiteral("<NoPort:")));
    });
    // A bare "Id:": the check's id token, or the first key ending in it.
    Lib_Public::TrapStep(kLabel,
                         [&] { id = Lib_Public::ExtraireBalise(text, QStringLiteral("Id:")); });
    const QString reply = QStringLiteral("<Check:") + id + u'>';

    QString target = address;
    Lib_Public::TrapStep(kLabel, [&] {
        if (BlankText::IsBlank(address) || MayReplyTo(address, sender.address)) return;
        target = AddressText(sender.address);
        if (!log.writes) return;
        datagramLog_.Line(log, QStringLiteral("UDP: Check: ") + Named(address) +
                                   QStringLiteral(" is not the sender's address: reply to ") +
                                   target);
    });
    try {
        SendFromSocket0(target, port, reply);
    } catch (const SocketFailure& f) {
        Program.LastError =
            ErrObject{f.number, QStringLiteral("SocketUDP"), f.description, __LINE__};
        Lib_Public::GestionDesErreurs(kLabel);
    } catch (const std::exception& e) {
        Lib_Public::ReportException(kLabel, &e);
    }
    // The reply has left (the send is the system's at once): no event need run for it, and the
    // slice's end gives the loop its turn. A report above may still have had the dialog unload
    // (an incident's handler): the hub lives on until its last handler returns.
    Lib_Public::TrapStep(kLabel, [&] {
        if (log.writes) {
            datagramLog_.Line(log, QStringLiteral("UDP: Send to: ") + Named(target) + u':' +
                                       QString::number(port) + u' ' + Named(reply));
        }
        CountDatagram(log, DatagramLog::Kind::Check, text);
    });
}

void UdpHub::AppendCommand(const QString& text, const CommandReading& reading,
                           const DatagramLog::Datagram& log) {
    if (retired_) return;
    const CommandQueue::Admission admission = queue_.Offer(text, reading, log.row);
    switch (admission.outcome) {
        case CommandQueue::Admission::Outcome::Copy:
            DropDatagram(text,
                         QStringLiteral("a copy of a command waiting in the queue: ") +
                             Named(admission.waiting),
                         log, DatagramLog::Kind::Copy);
            return;
        case CommandQueue::Admission::Outcome::Full:
            RefuseCommand(text, CommandQueue::WorkOf(text, reading),
                          reading.outlook == CommandReading::Outlook::MayWork, admission, log);
            return;
        case CommandQueue::Admission::Outcome::Queued: break;
    }
    CountDatagram(log, DatagramLog::Kind::Command, text);
    emit CommandQueued(text);
    // Started only when off: restarting it at every command would put its tick off for ever
    // while commands keep coming.
    if (!timerUDP_->isActive()) timerUDP_->start();
}

// Every refusal is logged, up to the row's rate; only the first of a run is an incident, and it is
// written whatever the rate, so that a flood neither buries the incidents list nor has the main
// window redraw it at each datagram. A command that could have worked is named whole once a run,
// whatever the rows' rate, within the naming's budget: what it asked for is lost, and only the log
// can say so. Past that budget it is written by its start or counted as any other drop is, and
// the count line says how many could have worked.
void UdpHub::RefuseCommand(const QString& text, const QString& work, bool mayWork,
                           const CommandQueue::Admission& admission,
                           const DatagramLog::Datagram& log) {
    const auto line = [&](const QString& shown) {
        return QStringLiteral("UDP: Queue full (") + admission.bound +
               QStringLiteral("): dropped: ") + shown;
    };
    QString whole;
    if (mayWork) {
        whole = line(Logged(text));
        if (!queue_.NameDrop(work, whole.size(), GetTickCountMs())) whole.clear();
    }
    if (admission.firstDrop) {
        datagramLog_.Line(log, whole.isEmpty() ? line(Named(text)) : whole,
                          DatagramLog::Past::Incident);
    } else if (!whole.isEmpty()) {
        datagramLog_.Line(log, whole, DatagramLog::Past::Written);
    } else {
        if (log.writes) datagramLog_.Line(log, line(Named(text)));
        CountDatagram(log, DatagramLog::Kind::QueueFull, text, {}, mayWork);
    }
}
