// The other side of the UDP hub's tests: the options dialog loaded with chosen receive rows
// listening on 127.0.0.1, spoken to by loopback peers (loopback_peer.h).
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTime>
#include <utility>
#include <vector>

#include "options/frm_setup.h"
#include "options/udp_pages.h"
#include "state/program_state.h"
#include "support/loopback_peer.h"
#include "support/setup_fixture.h"
#include "system/ticks.h"
#include "udp/udp_hub.h"

namespace UdpTest {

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
