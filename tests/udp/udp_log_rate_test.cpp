// What the receive rows write to the log about their datagrams, through real UDP on 127.0.0.1: the
// traffic of a station's own programs line by line, on one row or on all of them, and a flood past
// the rows' one budget counted by what became of each datagram and by row, one line a kind, once
// its second is over; and what the commands write as they run: a flood of commands refused at once
// within the same budget, a station's own commands and a command that does work line by line.
// Time stands still unless the test moves it, so that a burst falls in one second whatever the
// machine's load.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>
#include <utility>

#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_tags.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/fake_clock.h"
#include "support/hook_scope.h"
#include "support/udp_peer.h"
#include "udp/datagram_log.h"

namespace {

using namespace UdpTest;

const QString kArrival = QStringLiteral("UDP: Data arrival: ");
const QString kCounted = QStringLiteral(" of this kind in the last second: ");

struct LogRateTest : ::testing::Test {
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

    SetupRun setup;
    // Podcast commands are the program's, each known by its text; anything else is dropped as it
    // arrives.
    CommandReaderScope reader{[](const QString& text) {
        return text.startsWith(QStringLiteral("<Do:Podcast>")) ? CommandReading::ByText(text)
                                                               : CommandReading::NotACommand();
    }};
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

// Commands as the program runs them: one that names "<Work>" looks its article up, starts its work
// and works; any other finds no emission and is refused at once, after an error report when it
// names "<Report>". One that names "<Stop>" has the program stop while it runs, one that names
// "<Quit>" writes the log as the program's end paths do before the process ends.
struct CommandLogTest : LogRateTest {
    bool Run(const QString& command) {
        ++ran;
        using Lib_Public::TraceLog;
        const QString id = Lib_Public::ExtraireBalise(command, QStringLiteral("<EmissionId:"));
        if (command.contains(QStringLiteral("<Work>"))) {
            TraceLog(QStringLiteral("Looked up: ") + id);
            heldBeforeWork = setup.LogLinesWith(QStringLiteral("Looked up: ") + id).isEmpty();
            Lib_Public::RunStartsWork();
            liveAtWork = !setup.LogLinesWith(Processing(command, "Start")).isEmpty() &&
                         !setup.LogLinesWith(QStringLiteral("Looked up: ") + id).isEmpty();
            TraceLog(QStringLiteral("Working on: ") + id);
            return true;
        }
        if (command.contains(QStringLiteral("<Report>"))) {
            Lib_Public::ReportError(QStringLiteral("Test:Command"), ErrNo::Overflow,
                                    QStringLiteral("Overflow: <NoZone:") + id);
        }
        TraceLog(QStringLiteral("Err: Emission not found: ") + id);
        Lib_Public::TraceLogEncadre(-1, -1, -1, QStringLiteral("No Podcast found"));
        if (command.contains(QStringLiteral("<Stop>"))) Program.ProgramClosing = true;
        if (command.contains(QStringLiteral("<Quit>"))) {
            Lib_Public::TraceLogForce(Settings.ListeLog);
            inFileAtTheEnd =
                Settings.ListeLog.isEmpty() &&
                setup.LogLinesWith(Processing(command, "Start")).size() == 1 &&
                setup.LogLinesWith(QStringLiteral("Emission not found: ") + id).size() == 1;
        }
        return false;
    }
    static QString Command(const QString& id, const char* extra = "") {
        return QStringLiteral("<Do:Podcast>") + QLatin1String(extra) +
               QStringLiteral("<EmissionId:") + id + u'>';
    }
    static QString Processing(const QString& command, const char* step) {
        return QStringLiteral("Processing: ") + command + QStringLiteral(": ") +
               QLatin1String(step);
    }
    // Sends the commands to row, a check after every fifty, and waits until every one has run.
    bool SendAndRun(quint16 row, const QStringList& commands) {
        const int before = ran;
        for (int n = 0; n < commands.size(); ++n) {
            peer.Send(row, commands[n]);
            if (n % 50 == 49 && !Answered(row, QStringLiteral("sent%1").arg(n))) return false;
        }
        return WaitFor([&] { return ran == before + commands.size(); }, 60000) &&
               WaitFor([&] { return dialog->Udp().UdpCommandQueue().isEmpty(); }, 20000);
    }
    // The bytes the day's file takes for the log's lines from the first one of index on.
    qsizetype BytesFrom(qsizetype index) const {
        qsizetype bytes = 0;
        for (const QString& line : setup.LogLinesWith(QString()).mid(index))
            bytes += line.size() + 2;
        return bytes;
    }

    int ran = 0;
    bool heldBeforeWork = false;
    bool liveAtWork = false;
    bool inFileAtTheEnd = false;
    CommandHandlerScope handler{[this](const QString& command) { return Run(command); }};
    const MainWindowLoaded loaded;
    FrmSetup* dialog = nullptr;
};

// A refused command writes its start and end, its lookup and its closing line, as many as eleven
// lines: a flood of them keeps to the rows' budget, the rest counted under the row they came to.
TEST_F(CommandLogTest, AFloodOfCommandsRefusedAtOnceKeepsWithinTheBudgetAndItsCountNamesTheRow) {
    const quint16 row3 = FreeUdpPort();
    dialog = &LoadListening(setup, {{0, port}, {3, row3}});
    struct Case {
        const char* name;
        const char* mark;
        const char* extra;
        int reportsWritten;  // the runs whose start was written with the report that followed it
    };
    const Case cases[] = {{"plain", "P", "", 0}, {"an error report each", "R", "<Report>", 1}};
    constexpr int kCommands = 300;
    // What the day's file may take in a second of a flood: 2 MB a minute.
    constexpr qsizetype kBytesASecond = 2 * 1024 * 1024 / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.Advance(DatagramLog::kSecondMs);
        const qsizetype linesBefore = setup.LogLinesWith(QString()).size();
        const auto id = [&](int n) {
            return QStringLiteral("X%1%2").arg(QLatin1String(c.mark)).arg(n, 7, 10, QChar(u'0'));
        };
        QStringList commands;
        for (int n = 0; n < kCommands; ++n) commands.append(Command(id(n), c.extra));
        ASSERT_TRUE(SendAndRun(row3, commands));
        clock.Advance(DatagramLog::kSecondMs);
        const QString first = QStringLiteral("<EmissionId:X") + QLatin1String(c.mark);
        const auto refused = [&] {
            const auto counts = Counts(first);
            const auto it = counts.find({3, QStringLiteral("commands refused")});
            return it == counts.end() ? 0 : it->second;
        };
        ASSERT_TRUE(WaitFor([&] { return refused() > 0; }, 20000));

        // Each run was written whole or counted, never both; only an error report's run wrote its
        // start on its own, with the report.
        int whole = 0;
        int started = 0;
        for (int n = 0; n < kCommands; ++n) {
            const int ends = int(setup.LogLinesWith(Processing(commands[n], "End")).size());
            EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Emission not found: ") + id(n)).size(),
                      ends)
                << n;
            whole += ends;
            started += int(setup.LogLinesWith(Processing(commands[n], "Start")).size());
        }
        EXPECT_EQ(whole + refused(), kCommands);
        EXPECT_EQ(started - whole, c.reportsWritten);
        EXPECT_EQ(Counts(first).count({0, QStringLiteral("commands refused")}), 0);
        EXPECT_LE(BytesFrom(linesBefore), kBytesASecond);
    }
    // Each report reached the incidents list once, its repeats counted.
    EXPECT_EQ(Program.ListeIncidents[0].filter(QStringLiteral("Overflow: <NoZone:XR")).size(), 1);
    setup.Unload();
    EXPECT_EQ(
        setup.LogLinesWith(QStringLiteral("Err: Repeated %1 times more").arg(kCommands - 1)).size(),
        1);
}

// A few commands a minute, refused or doing work in turn: every line of every one is written.
TEST_F(CommandLogTest, AStationsOwnCommandsKeepEveryLine) {
    dialog = &LoadListening(setup, {{0, port}});
    dialog->Udp().SetCommandPause(10);
    constexpr int kCommands = 6;
    for (int n = 0; n < kCommands; ++n) {
        const QString id = QStringLiteral("S%1").arg(n);
        ASSERT_TRUE(SendAndRun(port, {Command(id, n % 2 == 1 ? "<Work>" : "")}));
        clock.Advance(10000);
    }
    for (int n = 0; n < kCommands; ++n) {
        SCOPED_TRACE(n);
        const QString id = QStringLiteral("S%1").arg(n);
        const QString command = Command(id, n % 2 == 1 ? "<Work>" : "");
        for (const QString& line :
             {kArrival + command, Processing(command, "Start"), Processing(command, "End"),
              n % 2 == 1 ? QStringLiteral("Working on: ") + id
                         : QStringLiteral("Err: Emission not found: ") + id}) {
            EXPECT_EQ(setup.LogLinesWith(line).size(), 1) << line.toStdString();
        }
    }
    setup.Unload();
    EXPECT_TRUE(setup.LogLinesWith(kCounted).isEmpty());
}

// Behind commands refused at once that spent the second's budget, a command that does work: what
// it wrote before its work is held until the work starts, then written whole, in order, before the
// work's lines.
TEST_F(CommandLogTest, ACommandThatDoesWorkHasItsFirstLinesWrittenWholeAndInOrderBeforeItsWork) {
    dialog = &LoadListening(setup, {{0, port}});
    QStringList commands;
    for (int n = 0; n < 200; ++n) commands.append(Command(QStringLiteral("Y%1").arg(n)));
    const QString real = Command(QStringLiteral("REAL"), "<Work>");
    commands.append(real);
    ASSERT_TRUE(SendAndRun(port, commands));
    EXPECT_TRUE(heldBeforeWork);
    EXPECT_TRUE(liveAtWork);

    const QStringList lines = setup.LogLinesWith(QString());
    const auto at = [&](const QString& text) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].contains(text)) continue;
            EXPECT_EQ(found, -1) << "twice: " << text.toStdString();
            found = i;
        }
        return found;
    };
    const qsizetype start = at(Processing(real, "Start"));
    ASSERT_GT(start, 0);
    const QString row(Processing(real, "Start").size(), u'=');
    EXPECT_TRUE(lines[start - 1].endsWith(u':' + row));
    EXPECT_TRUE(lines[start + 1].endsWith(u':' + row));
    EXPECT_EQ(at(QStringLiteral("Looked up: REAL")), start + 2);
    EXPECT_EQ(at(QStringLiteral("Working on: REAL")), start + 3);
    EXPECT_EQ(at(Processing(real, "End")), start + 5);
    // The budget was spent indeed.
    clock.Advance(DatagramLog::kSecondMs);
    EXPECT_TRUE(WaitFor(
        [&] { return !setup.LogLinesWith(QStringLiteral("commands refused")).isEmpty(); }, 20000));
}

// Past the budget, a refused command that reports an error: the report is written at once, after
// the start its run held, and reaches the incidents list; the rest of the run is counted.
TEST_F(CommandLogTest, AnIncidentOfARefusedRunPastTheBudgetIsWrittenAndListed) {
    dialog = &LoadListening(setup, {{0, port}});
    QStringList commands;
    for (int n = 0; n < 150; ++n) commands.append(Command(QStringLiteral("W%1").arg(n)));
    const QString last = Command(QStringLiteral("LAST"), "<Report>");
    commands.append(last);
    ASSERT_TRUE(SendAndRun(port, commands));
    const QString report = QStringLiteral("Overflow: <NoZone:LAST");
    EXPECT_EQ(Program.ListeIncidents[0].filter(report).size(), 1);
    const QStringList lines = setup.LogLinesWith(QString());
    const auto at = [&](const QString& text) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(text)) return i;
        }
        return qsizetype(-1);
    };
    ASSERT_GE(at(Processing(last, "Start")), 0);
    EXPECT_LT(at(Processing(last, "Start")), at(report));
    EXPECT_EQ(lines.filter(report).size(), 1);
    EXPECT_EQ(at(Processing(last, "End")), -1);
    clock.Advance(DatagramLog::kSecondMs);
    EXPECT_TRUE(WaitFor(
        [&] {
            return Counts().count({0, QStringLiteral("commands refused")}) == 1;
        },
        20000));
}

// A stop that comes while a refused command runs (from a wait inside it), or a quit that writes
// the log and ends the process: what the run held is written whatever the budget.
struct EndCase {
    const char* name;
    const char* extra;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

struct RunEndTest : CommandLogTest, ::testing::WithParamInterface<EndCase> {
    ~RunEndTest() override { Program.ProgramClosing = false; }
};

TEST_P(RunEndTest, WhatARunHeldIsWrittenWhenTheProgramStopsOrEndsInIt) {
    dialog = &LoadListening(setup, {{0, port}});
    QStringList commands;
    for (int n = 0; n < 150; ++n) commands.append(Command(QStringLiteral("Z%1").arg(n)));
    const QString last = Command(QStringLiteral("LAST"), GetParam().extra);
    commands.append(last);
    ASSERT_TRUE(SendAndRun(port, commands));
    for (const QString& line :
         {Processing(last, "Start"), QStringLiteral("Emission not found: LAST"),
          Processing(last, "End")}) {
        EXPECT_EQ(setup.LogLinesWith(line).size(), 1) << line.toStdString();
    }
    if (QLatin1String(GetParam().extra) == QLatin1String("<Quit>")) {
        EXPECT_TRUE(inFileAtTheEnd);
    }
}

const EndCase kEndCases[] = {{"AStop", "<Stop>"}, {"AQuit", "<Quit>"}};
INSTANTIATE_TEST_SUITE_P(CommandLog, RunEndTest, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
