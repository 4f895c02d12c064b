// The options dialog's UDP hub: the nine receive rows with their listening sockets, the nine send
// rows, the reception of the suite's tagged messages (montage replies, liveness checks, commands),
// the command queue drained one command at a time, and the sending of texts to a send row.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class FrmSetup;
class QCheckBox;
class QHostAddress;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QUdpSocket;
class QWidget;

class UdpHub : public QObject {
public:
    static constexpr int kRowCount = 9;
    // The most commands the queue holds; a command arriving beyond it is logged and dropped.
    static constexpr qsizetype kQueueBound = 1000;
    // The pause after each command, which lets the suite's programs follow one command at a time.
    static constexpr int kCommandPauseMs = 2000;

    // Builds the rows on the "Réception" and "Emission" pages of the dialog's "Réseau" tab.
    explicit UdpHub(FrmSetup& setup);

    // The computer's name and local address on the "Réseau" page.
    void InitUDP();
    // The rows from the computer settings file; a row stored active starts listening.
    void InitSettingsPeripheriques();
    void SaveSettingsPeripheriques();

    // Sends text to the send row's first port and, when it has one, its second port, from
    // socket 0. The caller tests the row's active box and address.
    void SendMessageUDP(int16_t row, const QString& text);
    // "Envoyer" of a send row: its test text, when the row has an address, a port and a text.
    void BtnUDPSend_Click(int16_t index);

    // The name of a socket error number; empty for a number the table does not know.
    static QString LibSockectErr(int32_t number);

    // The receive rows: listen address, port, "Activer" and the last datagram received; the
    // row's socket (socket 0 also sends every outgoing datagram). Null beyond the rows.
    QLineEdit* TexteUDPIPSource(int index) const;
    QLineEdit* TexteUDPPortSource(int index) const;
    QCheckBox* CheckUDPInActif(int index) const;
    QLineEdit* TexteUDPDonneeRecues(int index) const;
    QUdpSocket* SocketUDP(int index) const;
    // The send rows: target address, the two ports, the test text, "Activer", "Envoyer".
    QLineEdit* TexteUDPIPCible(int index) const;
    QLineEdit* TexteUDPPortCible(int index) const;
    QLineEdit* TexteUDPPortBCible(int index) const;
    QLineEdit* TexteUDPDonneeEnvoyees(int index) const;
    QCheckBox* CheckUDPOutActif(int index) const;
    QPushButton* BtnUDPSend(int index) const;

    // The commands waiting, oldest first, exactly as received.
    const QStringList& UdpCommandQueue() const { return queue_; }
    bool TimerUDPActive() const;
    // Test hook: the pause after each command, shortened for tests that run many commands.
    void SetCommandPause(int milliseconds) { commandPauseMs_ = milliseconds; }

private:
    struct ReceiveRow {
        QLineEdit* address = nullptr;
        QLineEdit* port = nullptr;
        QCheckBox* active = nullptr;
        QLineEdit* received = nullptr;
        QUdpSocket* socket = nullptr;
    };
    struct SendRow {
        QLineEdit* address = nullptr;
        QLineEdit* port = nullptr;
        QLineEdit* portB = nullptr;
        QLineEdit* text = nullptr;
        QCheckBox* active = nullptr;
        QPushButton* send = nullptr;
    };

    // Rows and sockets (udp_rows.cpp).
    void BuildReceptionPage(QWidget* page);
    void BuildEmissionPage(QWidget* page);
    void ConnectRow(int index);
    void MarkChanged();
    void CheckUDPInActif_Click(int16_t index);
    void Listen(int16_t index, const QString& address, const QString& port);
    void ReportBindFailure(int16_t index, const QString& address, const QString& port);
    void BindRow(int16_t index, const QString& address, const QString& port);
    void SocketUDP_Error(int16_t index, int32_t number, const QString& description,
                         const QString& source);
    QString ComputerAddress() const;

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

    FrmSetup& setup_;
    std::array<ReceiveRow, kRowCount> in_{};
    std::array<SendRow, kRowCount> out_{};
    std::array<QLineEdit*, 2> computer_{};
    QListWidget* listeUL_ = nullptr;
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
