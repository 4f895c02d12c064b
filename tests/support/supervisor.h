// A supervising program of the suite on 127.0.0.1, for the tests of a running main window: the
// program's listening row as its INI keeps it, and a peer that sends the row commands (Windows-1252
// text) and checks, now or every few milliseconds, and counts the answers.
#pragma once

#include <QByteArray>
#include <QNetworkDatagram>
#include <QString>
#include <QTimer>
#include <QUdpSocket>
#include <functional>

#include "platform/text/cp1252.h"
#include "support/loopback_peer.h"

namespace UdpTest {

// The "[UDP_IN]" section of one active row listening on port of 127.0.0.1.
inline QByteArray ListeningRow(quint16 port) {
    return QStringLiteral("[UDP_IN]\r\nIP_0=127.0.0.1\r\nPort_0=%1\r\nActif_0=1\r\n")
        .arg(port)
        .toLatin1();
}

class Supervisor {
public:
    // checkEveryMs: the pace of the checks sent on their own; 0 sends none.
    explicit Supervisor(quint16 rowPort, int checkEveryMs = 0) : rowPort_(rowPort) {
        socket_.bind(kLoopback, 0);
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams()) {
                if (!socket_.receiveDatagram().data().startsWith("<Check:")) continue;
                ++answered_;
                if (onAnswer) onAnswer();
            }
        });
        QObject::connect(&checks_, &QTimer::timeout, [this] { Check(); });
        if (checkEveryMs > 0) checks_.start(checkEveryMs);
    }
    void Send(const QString& text) {
        socket_.writeDatagram(Cp1252::Encode(text), kLoopback, rowPort_);
    }
    void Check() {
        Send(QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:%2>")
                 .arg(socket_.localPort())
                 .arg(++sent_));
    }
    int Answered() const { return answered_; }

    // Called at each answer.
    std::function<void()> onAnswer;

private:
    quint16 rowPort_;
    QUdpSocket socket_;
    QTimer checks_;
    int sent_ = 0;
    int answered_ = 0;
};

}  // namespace UdpTest
