// What a receive row writes to the log about its datagrams, through real UDP on 127.0.0.1: the
// traffic of a station's own programs line by line, and a burst past the row's rate counted by
// what became of it, one line a kind, once its second is over. Time stands still unless the test
// moves it, so that a burst falls in one second whatever the machine's load.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>
#include <utility>

#include "options/datagram_log.h"
#include "state/program_state.h"
#include "support/fake_clock.h"
#include "support/udp_peer.h"

namespace {

using namespace UdpTest;

const QString kArrival = QStringLiteral("UDP: Data arrival: ");
const QString kCounted = QStringLiteral(" of this kind in the last second: ");

struct LogRateTest : ::testing::Test {
    LogRateTest() {
        // Podcast commands are the program's; anything else is dropped as it arrives.
        previous = FrmSetup::SetCommandFilter(
            [](const QString& text) { return text.startsWith(QStringLiteral("<Do:Podcast>")); });
    }
    ~LogRateTest() override { FrmSetup::SetCommandFilter(std::move(previous)); }

    QString Check(const QString& id) const {
        return QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:%2>")
            .arg(peer.Port())
            .arg(id);
    }
    // Sends a check and waits for its reply: the row has handled everything sent before it.
    bool Answered(quint16 row, const QString& id) {
        peer.Send(row, Check(id));
        return peer.ReceiveText(20000).value_or(QString()) == QStringLiteral("<Check:") + id + u'>';
    }
    // Count lines by row and by what became of the datagrams: how many each counted.
    std::map<std::pair<int, QString>, int> Counts() const {
        static const QRegularExpression line(
            QStringLiteral("UDP: ([0-9,]+) more datagrams? of this kind in the last second: "
                           "row (\\d+), (.+), the first: "));
        std::map<std::pair<int, QString>, int> counts;
        for (const QString& text : setup.LogLinesWith(kCounted)) {
            const QRegularExpressionMatch m = line.match(text);
            EXPECT_TRUE(m.hasMatch()) << text.toStdString();
            counts[{m.captured(2).toInt(), m.captured(3)}] += m.captured(1).remove(u',').toInt();
        }
        return counts;
    }

    FrmSetup::CommandFilter previous;
    SetupRun setup;
    // After the fresh run, which puts the tick source back.
    FakeClock clock;
    Peer peer;
    quint16 port = FreeUdpPort();
};

TEST_F(LogRateTest, AStationsOwnTrafficIsLoggedWhole) {
    LoadListening(setup, {{0, port}});
    constexpr int kSeconds = 3;
    for (int second = 0; second < kSeconds; ++second) {
        for (int i = 0; i < 4; ++i) {
            peer.Send(port, QStringLiteral("<Do:Podcast><EmissionId:E%1%2>").arg(second).arg(i));
            peer.Send(port, QStringLiteral("<Do:Other><N:%1%2>").arg(second).arg(i));
            ASSERT_TRUE(Answered(port, QStringLiteral("%1-%2").arg(second).arg(i)));
        }
        clock.Advance(DatagramLog::kSecondMs);
    }
    EXPECT_EQ(setup.LogLinesWith(kArrival).size(), kSeconds * 12);
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Send to: ")).size(), kSeconds * 4);
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Dropped: <Do:Other>")).size(), kSeconds * 4);
    setup.Unload();
    EXPECT_TRUE(setup.LogLinesWith(kCounted).isEmpty());
}

TEST_F(LogRateTest, ABurstPastTheRowsRateIsCountedInOneLineAKindOnceItsSecondIsOver) {
    const quint16 other = FreeUdpPort();
    FrmSetup& dialog = LoadListening(setup, {{0, port}, {1, other}});
    // A burst on row 0: checks, commands and junk taking turns, every check still answered.
    constexpr int kRounds = 100;
    for (int i = 0; i < kRounds; ++i) {
        peer.Send(port, Check(QStringLiteral("b%1").arg(i)));
        peer.Send(port, QStringLiteral("<Do:Podcast><EmissionId:B%1>").arg(i));
        peer.Send(port, QStringLiteral("<Junk:%1>").arg(i));
    }
    int answered = 0;
    for (int i = 0; i < kRounds; ++i) {
        const auto reply = peer.ReceiveText(20000);
        if (!reply) break;
        if (*reply == QStringLiteral("<Check:b%1>").arg(i)) ++answered;
    }
    EXPECT_EQ(answered, kRounds);
    ASSERT_TRUE(Answered(port, QStringLiteral("last")));
    // Row 1 in the same second has a rate of its own.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Answered(other, QStringLiteral("other%1").arg(i)));
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("<Id:other")).filter(kArrival).size(), 3);

    // The counts wait for the second's end, then come with no datagram coming.
    EXPECT_TRUE(setup.LogLinesWith(kCounted).isEmpty());
    clock.Advance(DatagramLog::kSecondMs);
    ASSERT_TRUE(WaitFor([&] { return Counts().size() == 3; }, 20000));
    const auto counts = Counts();
    const int checks = counts.at({0, QStringLiteral("checks")});
    const int commands = counts.at({0, QStringLiteral("commands queued")});
    const int dropped = counts.at({0, QStringLiteral("datagrams dropped")});
    // Each datagram was logged or counted, never both, and the row wrote about its rate.
    const int logged = int(setup.LogLinesWith(kArrival).size()) - 3;
    EXPECT_EQ(logged + checks + commands + dropped, 3 * kRounds + 1);
    const int lines = logged + int(setup.LogLinesWith(QStringLiteral("UDP: Send to: ")).size()) -
                      3 + int(setup.LogLinesWith(QStringLiteral("UDP: Dropped: ")).size());
    EXPECT_GE(lines, DatagramLog::kLinesPerSecond);
    EXPECT_LE(lines, DatagramLog::kLinesPerSecond + 1);
    // Every command was queued all the same.
    EXPECT_EQ(dialog.Udp().UdpCommandQueue().size(), kRounds);

    // The next second logs again.
    ASSERT_TRUE(Answered(port, QStringLiteral("next")));
    EXPECT_EQ(setup.LogLinesWith(kArrival + Check(QStringLiteral("next"))).size(), 1);
    setup.Unload();
    EXPECT_EQ(Counts().size(), 3);
}

}  // namespace
