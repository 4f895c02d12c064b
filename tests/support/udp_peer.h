// The other side of the UDP hub's tests: a program of the suite on 127.0.0.1 that sends datagrams
// to the hub's rows and waits, with the event loop running, for what comes back; free ports are
// found at run time; the options dialog is loaded with chosen receive rows listening.
#pragma once

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QString>
#include <QTime>
#include <QUdpSocket>
#include <optional>
#include <utility>
#include <vector>

#include "options/frm_setup.h"
#include "options/udp_hub.h"
#include "options/udp_pages.h"
#include "platform/text/cp1252.h"
#include "state/program_state.h"
#include "support/setup_fixture.h"
#include "system/ticks.h"

namespace UdpTest {

inline const QHostAddress kLoopback = QHostAddress(QHostAddress::LocalHost);

// A port of 127.0.0.1 that nothing uses at the moment.
inline quint16 FreeUdpPort() {
    QUdpSocket probe;
    probe.bind(kLoopback, 0);
    return probe.localPort();
}

class Peer {
public:
    Peer() { socket_.bind(kLoopback, 0); }
    quint16 Port() const { return socket_.localPort(); }

    void Send(quint16 port, const QByteArray& bytes) {
        socket_.writeDatagram(bytes, kLoopback, port);
    }
    void Send(quint16 port, const QString& text) { Send(port, Cp1252::Encode(text)); }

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

// The receive rows that listen on 127.0.0.1, by row index and port.
using Listening = std::vector<std::pair<int, quint16>>;

// Loads the dialog with those rows stored active in the computer settings file.
inline FrmSetup& LoadListening(SetupRun& setup, const Listening& rows) {
    QString text = QStringLiteral("[UDP_IN]\n");
    for (const auto& [row, port] : rows) {
        text += QStringLiteral("IP_%1=127.0.0.1\nPort_%1=%2\nActif_%1=1\n").arg(row).arg(port);
    }
    WriteSiteIni(setup, SetupRun::SettingsFile(), text);
    return setup.Load();
}

// The main window has opened the database while it lives: queued commands may run.
class MainWindowLoaded {
public:
    explicit MainWindowLoaded(bool loaded = true) { Program.FrmMainLoaded = loaded; }
    ~MainWindowLoaded() { Program.FrmMainLoaded = false; }
    MainWindowLoaded(const MainWindowLoaded&) = delete;
    MainWindowLoaded& operator=(const MainWindowLoaded&) = delete;
};

// Runs the event loop until done() or timeoutMs; false on time-out.
template <class Done>
bool WaitFor(Done done, int timeoutMs) {
    return Lib_Systeme::PumpUntil(done, timeoutMs);
}

// The time of day a log line was written ("HH:MM:SS:mmm" at its start).
inline QTime LineTime(const QString& line) {
    return QTime::fromString(line.left(12), QStringLiteral("HH:mm:ss:zzz"));
}

}  // namespace UdpTest
