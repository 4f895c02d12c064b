// The options dialog's UDP hub: the nine receive sockets, the reception of the suite's tagged
// messages (montage replies, liveness checks, commands), the command queue drained one command at
// a time, and the sending of texts to a send row. The rows' boxes live on the dialog's "Réseau"
// page (udp_pages.h): the hub reads them through UdpRowSettings and tells the page what to show
// through its signals, so that it can be driven without any control.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

class QHostAddress;
class QTimer;
class QUdpSocket;

// The rows' settings as the page holds them at the moment the hub asks.
class UdpRowSettings {
public:
    // A receive row: listen address, port and "Activer" (0 clear, 1 ticked, 2 grey).
    struct Receive {
        QString address;
        QString port;
        int active = 0;
    };
    // A send row: target address, first and second port, test text.
    struct Send {
        QString address;
        QString port;
        QString portB;
        QString text;
    };

    virtual Receive ReceiveRow(int index) const = 0;
    virtual Send SendRow(int index) const = 0;
    // The computer's address as the page shows it.
    virtual QString ComputerAddress() const = 0;
    // The dialog is on screen: a listen address that is not this computer's gets a box then.
    virtual bool Shown() const = 0;

protected:
    ~UdpRowSettings() = default;
};

class UdpHub : public QObject {
    Q_OBJECT

public:
    static constexpr int kRowCount = 9;
    // The most commands the queue holds; a command arriving beyond it is logged and dropped.
    static constexpr qsizetype kQueueBound = 1000;
    // The pause after each command, which lets the suite's programs follow one command at a time.
    static constexpr int kCommandPauseMs = 2000;

    // rows must outlive the hub. runCommand carries out one queued command and returns once done:
    // the pause and the next command wait for it.
    UdpHub(const UdpRowSettings& rows, std::function<void(const QString&)> runCommand,
           QObject* parent);

    // "Activer" of a receive row changed: binds the row's socket or closes it.
    void CheckUDPInActif_Click(int16_t index);
    // Sends text to the send row's first port and, when it has one, its second port, from
    // socket 0. The caller tests the row's active box and address.
    void SendMessageUDP(int16_t row, const QString& text);
    // "Envoyer" of a send row: its test text, when the row has an address, a port and a text.
    void BtnUDPSend_Click(int16_t index);

    // The rows' settings changed: the UDP group is to be saved (not while the dialog loads).
    static void MarkChanged();
    // The name of a socket error number; empty for a number the table does not know.
    static QString LibSockectErr(int32_t number);

    // The receive row's socket (socket 0 also sends every outgoing datagram); null beyond the
    // rows.
    QUdpSocket* SocketUDP(int index) const;
    // The commands waiting, oldest first, exactly as received.
    const QStringList& UdpCommandQueue() const { return queue_; }
    bool TimerUDPActive() const;
    // Test hook: the pause after each command, shortened for tests that run many commands.
    void SetCommandPause(int milliseconds) { commandPauseMs_ = milliseconds; }

signals:
    // A datagram's text arrived on receive row index.
    void DatagramShown(int index, const QString& text);
    // Receive row index listens (locked: its address and port may not change) or was unticked.
    void ListenLocked(int index, bool locked);
    // The queue's list: a command joined its end, the oldest left it, every command left it.
    void CommandQueued(const QString& command);
    void CommandTaken();
    void QueueCleared();

private:
    // Listening (udp_hub.cpp).
    void Listen(int16_t index, const QString& address, const QString& port);
    void ReportBindFailure(int16_t index, const QString& address, const QString& port);
    void BindRow(int16_t index, const QString& address, const QString& port);
    void SocketUDP_Error(int16_t index, int32_t number, const QString& description,
                         const QString& source);

    // Reception (udp_reception.cpp).
    void ReadPendingDatagrams(int16_t index);
    void SocketUDP_DataArrival(int16_t index);
    void AnswerCheck(const QString& text, const QHostAddress& sender);
    void AppendCommand(const QString& text);

    // The queue (udp_queue.cpp).
    void TimerUDP_Timer();
    void LogCommandsLeft();

    // Sending (udp_sending.cpp): one datagram from socket 0, opening it on a free port first
    // when it does not listen. Throws SocketFailure.
    void SendFromSocket0(const QString& address, int32_t port, const QString& text);
    void SendToPort(int16_t row, const QString& address, const QString& port, const QString& text);

    const UdpRowSettings& rows_;
    std::function<void(const QString&)> runCommand_;
    std::array<QUdpSocket*, kRowCount> sockets_{};
    QStringList queue_;
    QTimer* timerUDP_ = nullptr;
    bool queueBusy_ = false;
    // Depth of datagram handling in progress: a drain never starts inside it.
    int receiving_ = 0;
    // Our own bind or send is running: its failure is handled by the caller, not by the error
    // event (which would close the socket).
    bool ownCall_ = false;
    int commandPauseMs_ = kCommandPauseMs;
};
