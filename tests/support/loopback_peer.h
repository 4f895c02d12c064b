// A program on a loopback address that a test speaks UDP with: it sends datagrams (Windows-1252
// text, as the suite's programs do) and waits, with the event loop running, for what comes back.
// Free ports are found at run time.
#pragma once

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QString>
#include <QUdpSocket>
#include <optional>
#include <random>
#include <set>

#include "platform/text/cp1252.h"
#include "system/ticks.h"

namespace UdpTest {

inline const QHostAddress kLoopback = QHostAddress(QHostAddress::LocalHost);

// A port of 127.0.0.1 that nothing uses at the moment, picked below the system's ephemeral range
// (32768 and up), so that no other test's socket bound to port 0 can be given it between this
// pick and the caller's bind. A port is handed out once per process: several picks made before
// their binds never share one.
inline quint16 FreeUdpPort() {
    static std::mt19937 random(std::random_device{}());
    static std::set<int> given;
    std::uniform_int_distribution<int> below(20000, 32000);
    for (int i = 0; i < 200; ++i) {
        const int port = below(random);
        if (given.count(port) != 0) continue;
        QUdpSocket probe;
        if (probe.bind(kLoopback, quint16(port))) {
            given.insert(port);
            return probe.localPort();
        }
    }
    QUdpSocket probe;
    probe.bind(kLoopback, 0);
    return probe.localPort();
}

class Peer {
public:
    explicit Peer(const QString& address = QStringLiteral("127.0.0.1")) {
        EXPECT_TRUE(socket_.bind(QHostAddress(address), 0)) << address.toStdString();
    }
    QString Address() const { return socket_.localAddress().toString(); }
    quint16 Port() const { return socket_.localPort(); }

    void Send(quint16 port, const QByteArray& bytes) {
        socket_.writeDatagram(bytes, kLoopback, port);
    }
    void Send(quint16 port, const QString& text) { Send(port, Cp1252::Encode(text)); }
    void Send(const QString& address, quint16 port, const QString& text) {
        socket_.writeDatagram(Cp1252::Encode(text), QHostAddress(address), port);
    }

    // The next datagram, or nothing once timeoutMs have passed.
    std::optional<QNetworkDatagram> Receive(int timeoutMs = 5000) {
        if (!Lib_Systeme::PumpUntil([this] { return socket_.hasPendingDatagrams(); }, timeoutMs)) {
            return std::nullopt;
        }
        return socket_.receiveDatagram();
    }
    std::optional<QString> ReceiveText(int timeoutMs = 5000) {
        const auto datagram = Receive(timeoutMs);
        if (!datagram) return std::nullopt;
        return Cp1252::Decode(datagram->data());
    }

private:
    QUdpSocket socket_;
};

}  // namespace UdpTest
