// What the receive rows write to the log about their datagrams, through real UDP on 127.0.0.1: the
// traffic of a station's own programs line by line, on one row or on all of them, and a flood past
// the rows' one budget counted by what became of each datagram and by row, one line a kind, once
// its second is over. Time stands still unless the test moves it, so that a burst falls in one
// second whatever the machine's load.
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
    std::map<std::pair<int, QString>, int> Counts(const QString& with = QString()) const {
        static const QRegularExpression line(
            QStringLiteral("UDP: ([0-9,]+) more datagrams? of this kind in the last second: "
                           "([^;]+)((?:; row \\d+: [0-9,]+)+); the first, on row (\\d+): "));
        static const QRegularExpression row(QStringLiteral("; row (\\d+): ([0-9,]+)"));
        std::map<std::pair<int, QString>, int> counts;
        for (const QString& text : setup.LogLinesWith(kCounted).filter(with)) {
            const QRegularExpressionMatch m = line.match(text);
            EXPECT_TRUE(m.hasMatch()) << text.toStdString();
            int byRow = 0;
            for (const QRegularExpressionMatch& r : row.globalMatch(m.captured(3))) {
                const int n = r.captured(2).remove(u',').toInt();
                counts[{r.captured(1).toInt(), m.captured(2)}] += n;
                byRow += n;
            }
            EXPECT_EQ(byRow, m.captured(1).remove(u',').toInt()) << text.toStdString();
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
    Listening rows;
    for (int i = 0; i < UdpHub::kRowCount; ++i) rows.emplace_back(i, i == 0 ? port : FreeUdpPort());
    LoadListening(setup, rows);
    // A busy program on one row, and the suite's programs on every row at once.
    struct Case {
        const char* name;
        int rows;
        int perSecond;  // of each: podcast commands, other texts, checks, on each row
    };
    const Case cases[] = {{"one row", 1, 4}, {"every row", UdpHub::kRowCount, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mark = QString::fromLatin1(c.name).remove(u' ');
        constexpr int kSeconds = 3;
        for (int second = 0; second < kSeconds; ++second) {
            for (int i = 0; i < c.perSecond; ++i) {
                for (int r = 0; r < c.rows; ++r) {
                    const QString id =
                        QStringLiteral("%1-%2-%3-%4").arg(mark).arg(second).arg(r).arg(i);
                    peer.Send(rows[size_t(r)].second,
                              QStringLiteral("<Do:Podcast><EmissionId:%1>").arg(id));
                    peer.Send(rows[size_t(r)].second, QStringLiteral("<Do:Other><N:%1>").arg(id));
                    ASSERT_TRUE(Answered(rows[size_t(r)].second, id));
                }
            }
            clock.Advance(DatagramLog::kSecondMs);
        }
        const int each = kSeconds * c.rows * c.perSecond;
        const QStringList lines = setup.LogLinesWith(mark + u'-');
        EXPECT_EQ(lines.filter(kArrival).size(), 3 * each);
        EXPECT_EQ(lines.filter(QStringLiteral("UDP: Send to: ")).size(), each);
        EXPECT_EQ(lines.filter(QStringLiteral("UDP: Dropped: <Do:Other>")).size(), each);
    }
    setup.Unload();
    EXPECT_TRUE(setup.LogLinesWith(kCounted).isEmpty());
}

TEST_F(LogRateTest, ABurstPastTheBudgetIsCountedInOneLineAKindOnceItsSecondIsOver) {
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
    // Row 1 in the same second shares the budget that row 0 spent.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Answered(other, QStringLiteral("other%1").arg(i)));
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("<Id:other")).filter(kArrival).isEmpty());

    // The counts wait for the second's end, then come with no datagram coming.
    EXPECT_TRUE(setup.LogLinesWith(kCounted).isEmpty());
    clock.Advance(DatagramLog::kSecondMs);
    ASSERT_TRUE(WaitFor([&] { return Counts().size() == 4; }, 20000));
    const auto counts = Counts();
    const int checks = counts.at({0, QStringLiteral("checks")});
    const int commands = counts.at({0, QStringLiteral("commands queued")});
    const int dropped = counts.at({0, QStringLiteral("datagrams dropped")});
    EXPECT_EQ(counts.at({1, QStringLiteral("checks")}), 3);
    // Each datagram was logged or counted, never both, and the rows wrote up to their budget.
    const int logged = int(setup.LogLinesWith(kArrival).size());
    EXPECT_EQ(logged + checks + commands + dropped, 3 * kRounds + 1);
    const int lines = logged + int(setup.LogLinesWith(QStringLiteral("UDP: Send to: ")).size()) +
                      int(setup.LogLinesWith(QStringLiteral("UDP: Dropped: ")).size());
    EXPECT_GE(lines, DatagramLog::kLinesPerSecond);
    EXPECT_LE(lines, DatagramLog::kLinesPerSecond + 1);
    // Every command was queued all the same.
    EXPECT_EQ(dialog.Udp().UdpCommandQueue().size(), kRounds);

    // The next second logs again.
    ASSERT_TRUE(Answered(other, QStringLiteral("next")));
    EXPECT_EQ(setup.LogLinesWith(kArrival + Check(QStringLiteral("next"))).size(), 1);
    setup.Unload();
    EXPECT_EQ(Counts().size(), 4);
}

TEST_F(LogRateTest, AFloodOverEveryRowWritesWithinOneBudgetAndItsCountsNameTheRows) {
    Listening rows;
    for (int i = 0; i < UdpHub::kRowCount; ++i) rows.emplace_back(i, FreeUdpPort());
    LoadListening(setup, rows);
    // Many short datagrams, then a few long ones: either way, logged whole, the flood would write
    // more than its share of the log's 2 MB a minute in its second.
    struct Case {
        const char* name;
        int rounds;
        int padding;
    };
    const Case cases[] = {{"short", 12, 60}, {"long", 4, 3000}};
    constexpr qsizetype kBytesASecond = 2 * 1024 * 1024 / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.Advance(DatagramLog::kSecondMs);
        const QString pad = QStringLiteral("<Pad:%1>").arg(QString(c.padding, u'p'));
        // Every datagram of the case names it, its row and its round.
        const auto rowMark = [&](int row) {
            return QStringLiteral("%1r%2n").arg(QLatin1String(c.name)).arg(row);
        };
        const auto id = [&](int row, int i) { return rowMark(row) + QString::number(i); };
        // The check last in each round: its reply proves its row has read the round.
        for (int i = 0; i < c.rounds; ++i) {
            for (int r = 0; r < UdpHub::kRowCount; ++r) {
                const quint16 to = rows[size_t(r)].second;
                peer.Send(to, QStringLiteral("<Junk:%1>").arg(id(r, i)) + pad);
                peer.Send(to, QStringLiteral("<Do:Podcast><EmissionId:%1>").arg(id(r, i)) + pad);
                peer.Send(to, Check(id(r, i)) + pad);
            }
        }
        int answered = 0;
        while (answered < UdpHub::kRowCount * c.rounds && peer.ReceiveText(20000)) ++answered;
        ASSERT_EQ(answered, UdpHub::kRowCount * c.rounds);
        clock.Advance(DatagramLog::kSecondMs);
        const QString mark = QLatin1String(c.name) + u'r';
        ASSERT_TRUE(WaitFor([&] { return !Counts(mark).empty(); }, 20000));

        // Each row's datagrams were logged or counted under that row.
        const auto counts = Counts(mark);
        const QStringList arrivals = setup.LogLinesWith(kArrival).filter(mark);
        int counted = 0;
        for (int r = 0; r < UdpHub::kRowCount; ++r) {
            int row = 0;
            for (const auto& [key, n] : counts) row += key.first == r ? n : 0;
            counted += row;
            EXPECT_EQ(arrivals.filter(rowMark(r)).size() + row, 3 * c.rounds) << r;
        }
        EXPECT_GT(counted, 0);
        // What the second wrote: its datagrams' lines and its count lines.
        qsizetype bytes = 0;
        for (const QString& line : setup.LogLinesWith(mark)) bytes += line.size() + 2;
        EXPECT_LE(bytes, kBytesASecond);
    }
}

}  // namespace
