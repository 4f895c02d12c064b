// The UDP hub, a library of its own below the options dialog that owns it. The class is declared
// here and built in parts, each calling only those below it: the receive sockets, the hub's
// construction and end, and the listening of the rows (udp_listening.cpp, which binds the rows
// tried again on their own by RowRetries, udp_retry.h); the reception of the suite's tagged
// messages (udp_reception.cpp: montage replies, liveness checks, commands offered to the
// CommandQueue of udp_queue.h); the queue's drain, one command at a time (udp_drain.cpp); the
// sending of texts to a send row (udp_sending.cpp); and the lines about datagrams nobody gets and
// their counts (udp_datagram_lines.cpp), under the rows' one budget (datagram_log.h).
//
// The dialog's procedures keep their names: CheckUDPInActif_Click, SocketUDP_Error and
// LibSockectErr are in udp_listening.cpp, SocketUDP_DataArrival in udp_reception.cpp,
// TimerUDP_Timer in udp_drain.cpp, SendMessageUDP and BtnUDPSend_Click in udp_sending.cpp.
//
// The rows' boxes live on the dialog's "Réseau" page (src/options/udp_pages.h), a view of the hub
// that knows nothing of it: the hub reads them through UdpRowSettings (udp_row_settings.h) and
// tells what to show through its signals, so that it can be driven without any control; what a
// text is worth as a command comes from above (command_reading.h).
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUdpSocket>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/text_cleaning.h"
#include "udp/command_reading.h"
#include "udp/datagram_log.h"
#include "udp/udp_queue.h"
#include "udp/udp_retry.h"
#include "udp/udp_row_settings.h"

struct SocketFailure;
class QNetworkDatagram;
class QTimer;

class UdpHub : public QObject {
    Q_OBJECT

public:
    static constexpr int kRowCount = UdpRowSettings::kRowCount;
    // The queue's bounds (udp_queue.h): the most commands it holds and the most memory their
    // texts take; a command arriving beyond them is logged and dropped. Naming a command that
    // could have worked, dropped so, costs the log at most kNamedDropCharsPerSecond characters a
    // second, the first drop of a run included; past it it is treated as any other drop, and the
    // rows' count line says how many of them could have worked.
    static constexpr qsizetype kQueueBound = CommandQueue::kBound;
    static constexpr qsizetype kQueueBytesBound = CommandQueue::kBytesBound;
    static constexpr qsizetype kNamedDropCharsPerSecond = CommandQueue::kNamedDropCharsPerSecond;
    // The pause after a command that did work (sent something to a server or another program),
    // which lets the suite's programs follow one command at a time. A command that sent nothing
    // takes none: a flood of them would otherwise hold a real command for as many pauses as they
    // are.
    static constexpr int kCommandPauseMs = 2000;
    // The most queued commands the drain asks about again in one turn of the event loop, those
    // read before the base could be asked: each is one look into the base, and those that cannot
    // work leave without a run.
    static constexpr int kAskedPerTurn = 64;
    // A pause that ends inside a database call's wait is prolonged by this much, until the next
    // command may start. One that ends inside a datagram's handling ends with that handling.
    static constexpr int kPauseRetryMs = 10;
    // Datagrams are outside text, logged as core/text_cleaning.h's OutsideLine logs it: whole
    // up to kLoggedChars in their first line, named by their first kNamedChars in the later ones.
    // A queued command's run is framed by its whole text, up to kLoggedChars too. The hub's names
    // for them serve those who read its lines back.
    static constexpr qsizetype kLoggedChars = OutsideLine::kLoggedChars;
    static constexpr qsizetype kNamedChars = OutsideLine::kNamedChars;
    static QString Logged(const QString& text) { return OutsideLine::Logged(text); }
    static QString Named(const QString& text) { return OutsideLine::Named(text); }

    // rows must outlive the hub, or its Retire. runCommand carries out one queued command and
    // returns once done, saying whether it did work (sent something to a server or another
    // program): the pause follows such a command, and the next command waits for both; the end
    // line of one that did none says so. What a command writes until it starts its work is held
    // (Lib_Public::HeldRun, which runCommand ends with Lib_Public::RunStartsWork); the lines of one
    // that did none go under the rows' budget, as lines of the row it came to. readCommand reads
    // each text as runCommand would (command_reading.h), without letting events run: a text that
    // is no command, or a command that cannot work, is logged and dropped as it arrives, never
    // queued, and the queue knows each command by the work it will do.
    UdpHub(const UdpRowSettings& rows, std::function<bool(const QString&)> runCommand,
           CommandReader readCommand, QObject* parent);

    // The dialog goes away: the hub leaves its parent, stops its timer, logs the commands that
    // will not run, and from then on neither reads the rows nor runs, reads or sends anything.
    // It closes its sockets and deletes itself once none of its handlers is running: the dialog
    // may unload from inside a command or a check's reply, with the hub still on the stack.
    void Retire();

    // "Activer" of a receive row changed: binds the row's socket or closes it.
    void CheckUDPInActif_Click(int16_t index);
    // Sends text to the send row's first port and, when it has one, its second port, from
    // socket 0. The caller tests the row's active box and address.
    void SendMessageUDP(int16_t row, const QString& text);
    // "Envoyer" of a send row: its test text, when the row has an address, a port and a text.
    void BtnUDPSend_Click(int16_t index);

    // The name of a socket error number; empty for a number the table does not know.
    static QString LibSockectErr(int32_t number);

    // A receive row stored active that cannot listen at the load is tried again on its own, as
    // udp_retry.h says, until it listens, the user ticks, unticks or edits it or another row on
    // its port, or the hub retires.
    bool Retrying(int index) const { return retries_.Retrying(index); }
    // The receive rows set active (stored so, or ticked) that do not listen, in row order, with
    // why each does not: in French for the user, with the system's number and text for the log;
    // and whether it is tried again on its own. A row leaves the list once it listens or is
    // unticked.
    struct RowNotListening {
        int index = 0;
        QString endpoint;  // "address:port", as the log shows them
        QString why;
        QString logWhy;
        bool triedAgain = false;
    };
    QList<RowNotListening> RowsNotListening() const;
    // The user typed into receive row index's address or port: it is no longer tried again as it
    // was loaded, nor is any row on its port.
    void RowEdited(int16_t index);

    // The receive row's socket (socket 0 also sends every outgoing datagram); null beyond the
    // rows.
    QUdpSocket* SocketUDP(int index) const;
    // Sends text as one datagram from receive row index's socket, opening it on a free port first
    // when it does not listen (the montage driver answers from the row it named). Throws
    // SocketFailure; nothing leaves once the hub is retired.
    void SendFromRow(int16_t index, const QString& address, int32_t port, const QString& text);
    // The commands waiting, oldest first, exactly as received (no two that do the same work), and
    // the memory their texts take.
    QStringList UdpCommandQueue() const { return queue_.Texts(); }
    qsizetype UdpCommandQueueBytes() const { return queue_.Bytes(); }
    bool TimerUDPActive() const;
    // Test hook: the pause after a command that did work, shortened for tests that run many
    // commands.
    void SetCommandPause(int milliseconds) { commandPauseMs_ = milliseconds; }
    // Test hook: what would leave a socket goes to send instead (the bytes and the target), so
    // that a test of where replies go never sends off this computer.
    using SendLayer = std::function<void(const QByteArray&, const QHostAddress&, quint16)>;
    void SetSendLayer(SendLayer send) { sendLayer_ = std::move(send); }
    // Test hook: handles datagram as if receive row index had read it, from its sender.
    void TakeDatagram(int16_t index, const QNetworkDatagram& datagram);

signals:
    // A datagram's text arrived on receive row index.
    void DatagramShown(int index, const QString& text);
    // Receive row index listens (locked: its address and port may not change) or was unticked.
    void ListenLocked(int index, bool locked);
    // Receive row index was ticked and does not listen; refusal says why, in French.
    void ListenRefused(int index, const QString& refusal);
    // Receive row index, tried again on its own, listens now (ListenLocked came first).
    void ListensAgain(int index);
    // The queue's list: a command joined its end, the command at index left it (the oldest to
    // run, or one refused in its place), every command left it.
    void CommandQueued(const QString& command);
    void CommandTaken(int index);
    void QueueCleared();

private:
    // Listening (udp_listening.cpp).
    void Listen(int16_t index, const QString& address, const QString& port);
    void ReportBindFailure(int16_t index, const QString& address, const QString& port,
                           const QString& refusal);
    // Why the row cannot listen, in French, for the user: the reason alone, and the whole text a
    // box or the row's tick shows.
    QString WhyNotListening(int16_t index, const SocketFailure& failure, const QString& address,
                            const QString& port) const;
    QString Refusal(int16_t index, const SocketFailure& failure, const QString& address,
                    const QString& port) const;
    // The row does not listen: said in a box first when tell and the dialog is shown.
    void RefuseListening(int16_t index, const QString& refusal, bool tell);
    // The row set active does not listen, why (and logWhy) being the reason; it listens or was
    // unticked (NoteListens).
    void NoteRefused(int16_t index, const QString& address, const QString& port, const QString& why,
                     const QString& logWhy);
    void NoteListens(int16_t index);
    void BindRow(int16_t index, const QString& address, const QString& port);
    void SocketUDP_Error(int16_t index, int32_t number, const QString& description,
                         const QString& source);

    // Counts the hub's handlers on the stack, so that a retired hub goes only after the last.
    class Running {
    public:
        explicit Running(UdpHub& hub) : hub_(hub) { ++hub_.running_; }
        ~Running() {
            if (--hub_.running_ == 0 && hub_.retired_) hub_.Close();
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        UdpHub& hub_;
    };

    // Reception (udp_reception.cpp).
    struct Sender {
        QHostAddress address;
        quint16 port = 0;
    };
    // A command read in a slice of a row's datagrams, handled once the rest of the slice is.
    struct ArrivedCommand {
        QString text;
        Sender sender;
    };
    void ReadPendingDatagrams(int16_t index);
    bool ReadDatagram(QUdpSocket& socket, QString& text, Sender& sender);
    // A datagram handled as it arrives; a command is put in commands when given, to be handled
    // once the rest of the slice is (its checks answered before any look into the base).
    void SocketUDP_DataArrival(int16_t index, const QString& text, const Sender& sender,
                               QList<ArrivedCommand>* commands = nullptr);
    void AnswerCheck(const QString& text, const Sender& sender, const DatagramLog::Datagram& log);
    void AppendCommand(const QString& text, const CommandReading& reading,
                       const DatagramLog::Datagram& log);
    // A command past one of the queue's bounds (admission says which, and whether it starts a run
    // of drops); mayWork: it passed the checks made before a run, and is named whole in the log
    // once a run of drops, within the naming's own budget whatever the rows' rate.
    void RefuseCommand(const QString& text, const QString& work, bool mayWork,
                       const CommandQueue::Admission& admission, const DatagramLog::Datagram& log);
    // The lines about datagrams nobody gets (udp_datagram_lines.cpp): logged with the reason.
    void DropDatagram(const QString& text, const QString& refusal, const DatagramLog::Datagram& log,
                      DatagramLog::Kind kind = DatagramLog::Kind::Dropped);
    // A datagram whose lines were not written is counted under its row (the first of its kind in
    // the second named by its text and the refusal); the counts of all the rows are written when
    // the second is over, by the timer if no datagram comes on any row before.
    void CountDatagram(const DatagramLog::Datagram& log, DatagramLog::Kind kind,
                       const QString& text, const QString& refusal = {}, bool couldWork = false);
    void WriteDatagramCounts();

    // The queue's drain (udp_drain.cpp). The queue's hooks: a queued command is read again as
    // at its arrival (and taken as unchecked once the hub retired), leaves the list, or leaves as
    // refused.
    CommandQueue::Hooks QueueHooks();
    CommandReading AskCommand(const QString& text);
    void TimerUDP_Timer();
    // A command may start here: not inside a datagram's handling nor a database call's wait.
    bool MayRunCommand() const;
    // Takes, runs and logs the oldest command, then starts the pause after it when it did work.
    void RunNextCommand();
    // The lines of the run of a command refused at once, under the rows' budget, as the row it
    // came to would have logged them.
    void LogRefusedRun(const CommandQueue::Command& command, const QStringList& lines);
    // The pause after a command is over: the next command, or the end of the drain.
    void CommandPauseOver();
    // The queue is empty, or the program closing: the commands left are logged.
    void EndDrain();
    void LogCommandsLeft();
    // The reading of datagrams is over: the drain step it held back is taken at the event loop's
    // next turn, ahead of any further datagram.
    void PostHeldStep();

    // Sending (udp_sending.cpp): one datagram from socket 0, as SendFromRow does.
    void SendFromSocket0(const QString& address, int32_t port, const QString& text);
    void SendToPort(int16_t row, const QString& address, const QString& port, const QString& text);

    // The hub's end, once Retire was asked and no handler runs any more. Posted from the
    // outermost handler or from no handler at all: the event loop that runs it has no frame of
    // the hub left to return to.
    void Close() {
        for (QUdpSocket* socket : sockets_) socket->close();
        deleteLater();
    }

    // The listening side of the rows tried again on their own (udp_listening.cpp; their schedule
    // and rule are RowRetries'). The row failed to listen with failure, which waiting may cure: it
    // is tried again later.
    void KeepTrying(int16_t index, const QString& address, const QString& port,
                    const SocketFailure& failure);
    void TryAgain(int16_t index);
    bool TimeMayCure(int16_t index, const SocketFailure& failure, const QString& address,
                     const QString& port) const;
    // The row stored active, refused with failure, is not tried again: at the load, after its
    // tries (wasTried), or once the user changed receive row changedRow on its port.
    void LeaveUntried(int16_t index, const QString& address, const QString& port,
                      const SocketFailure& failure, bool wasTried = false, int changedRow = -1);
    // The user changed receive row index: the rows tried again on its port are tried no more.
    void EndTriesOnPortOf(int16_t index);
    // The receive row other than index that listens on port, or -1.
    int RowHolding(int16_t index, const QString& port) const;

    const UdpRowSettings* rows_;
    std::function<bool(const QString&)> runCommand_;
    CommandReader readCommand_;
    std::array<QUdpSocket*, kRowCount> sockets_{};
    CommandQueue queue_;
    QTimer* timerUDP_ = nullptr;
    // The pause after a command (none after one that did no work); the drain is busy until it
    // ends.
    QTimer* pauseTimer_ = nullptr;
    bool queueBusy_ = false;
    // Depth of datagram handling in progress: a drain never starts inside it.
    int receiving_ = 0;
    // A step of the drain (its start at a tick, the next command at the end of a pause) that came
    // while a datagram was being handled waits for that handling only, not for a next tick:
    // checks that keep coming would otherwise be in handling at every tick, and hold the commands
    // back for as long as they come.
    enum class DrainStep { None, Start, PauseEnd };
    DrainStep heldStep_ = DrainStep::None;
    // The rows being read further down the stack: a readiness notice for one of them waits for
    // that reading, which goes on until its socket is empty.
    std::array<bool, kRowCount> reading_{};
    // One datagram of any size, read into the same place each time.
    QByteArray readBuffer_;
    // The rate bound of the rows' datagram lines, and the timer that writes a second's counts
    // once the second is over.
    DatagramLog datagramLog_{kRowCount};
    QTimer* countTimer_ = nullptr;
    SendLayer sendLayer_;
    // The hub's handlers on the stack, and Retire asked.
    int running_ = 0;
    bool retired_ = false;
    // Our own bind or send is running: its failure is handled by the caller, not by the error
    // event (which would close the socket).
    bool ownCall_ = false;
    int commandPauseMs_ = kCommandPauseMs;
    RowRetries retries_;
    // The rows set active that do not listen, and why.
    struct Refused {
        bool active = false;
        QString endpoint;
        QString why;
        QString logWhy;
    };
    std::array<Refused, kRowCount> refused_{};
};
