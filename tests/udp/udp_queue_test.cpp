// The command queue, fed with real datagrams on 127.0.0.1: commands run in arrival order, one at
// a time, with the full pause after each that did work and none after one refused at once; they
// wait while the database is not open, but not for checks that keep coming; a command that does
// the work of one waiting is not queued twice, and the queue is bounded in bytes as in commands; a
// command that can work is never dropped for ones that cannot, and one that could have worked and
// is dropped all the same is named; the drain stops when the program closes, or the dialog
// unloads under it, and says which commands did not run.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QPointer>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "state/program_state.h"
#include "support/fake_clock.h"
#include "support/hook_scope.h"
#include "support/udp_peer.h"
#include "udp/datagram_log.h"

namespace {

using namespace UdpTest;

// A send layer for one test, whose locals it may count into: the hub outlives the test's body.
class ScopedSendLayer {
public:
    ScopedSendLayer(UdpHub& udp, UdpHub::SendLayer send) : udp_(udp) {
        udp_.SetSendLayer(std::move(send));
    }
    ~ScopedSendLayer() { udp_.SetSendLayer({}); }
    ScopedSendLayer(const ScopedSendLayer&) = delete;
    ScopedSendLayer& operator=(const ScopedSendLayer&) = delete;

private:
    UdpHub& udp_;
};

struct QueueTest : ::testing::Test {
    void TearDown() override { Program.ProgramClosing = false; }
    // The test commands stand for the program's own: each did work, but one that carries
    // "<Refused>", refused at once, and one that carries "<Fails>", whose run throws. A test may
    // have a command do more while it runs.
    bool Run(const QString& command) {
        ran.append(command);
        if (whileRunning) std::exchange(whileRunning, {})();
        if (command.contains(QStringLiteral("<Fails>"))) throw std::runtime_error("test failure");
        return !command.contains(QStringLiteral("<Refused>"));
    }
    // Sends a check and waits for its reply: the row has handled everything sent before it.
    bool Answered(const QString& id) {
        peer.Send(port, QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:%2>")
                            .arg(peer.Port())
                            .arg(id));
        return peer.ReceiveText(20000).value_or(QString()) == QStringLiteral("<Check:") + id + u'>';
    }
    // Sends texts in order, each read before the next leaves when it is large (the socket holds
    // only a few of those), and waits until the row has read them all.
    bool SendAll(const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i) {
            peer.Send(port, texts[i]);
            if (texts[i].size() > 1000 && !Answered(QStringLiteral("after%1").arg(i))) return false;
        }
        return Answered(QStringLiteral("all"));
    }
    QStringList Processing() const { return setup.LogLinesWith(QStringLiteral("Processing: ")); }
    // How many datagrams of kind the row counted instead of logging them.
    int Counted(const QString& kind) const {
        static const QRegularExpression line(
            QStringLiteral("UDP: ([0-9,]+) more datagrams? of this kind in the last second: "
                           "(.+); row 0: [0-9,]+; the first, on row 0: "));
        int counted = 0;
        for (const QString& text : setup.LogLinesWith(QStringLiteral(" of this kind "))) {
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch() && m.captured(2) == kind)
                counted += m.captured(1).remove(u',').toInt();
        }
        return counted;
    }
    // Hands text over as row 0 reads it.
    void Take(const QString& text) { udp.TakeDatagram(0, QNetworkDatagram(text.toLatin1())); }
    // Each of the test commands numbered is logged once as left when the program closed.
    void ExpectLeftAtTheClose(std::initializer_list<const char*> numbers) const {
        for (const char* n : numbers) {
            const QString line =
                QStringLiteral("UDP: Not processed, the program is closing: <Do:Test><N:%1>")
                    .arg(QLatin1String(n));
            EXPECT_EQ(setup.LogLinesWith(line).size(), 1) << n;
        }
    }
    // Test commands 1 to 3, in that order.
    void SendThreeCommands() {
        for (const char* n : {"1", "2", "3"}) {
            peer.Send(port, QStringLiteral("<Do:Test><N:%1>").arg(QLatin1String(n)));
        }
    }
    const QString firstEnd = QStringLiteral("Processing: <Do:Test><N:1>: End");
    // The commands the "Réception" page lists as waiting.
    QStringList Listed() const {
        const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListeUL_0"));
        QStringList commands;
        for (int i = 0; i < list->count(); ++i) commands.append(list->item(i)->text());
        return commands;
    }

    SetupRun setup;
    QStringList ran;
    std::function<void()> whileRunning;
    CommandHandlerScope handler{[this](const QString& command) { return Run(command); }};
    quint16 port = FreeUdpPort();
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    UdpHub& udp = dialog.Udp();
    Peer peer;
};

TEST_F(QueueTest, CommandsRunInOrderOneAtATimeWithTheFullPauseBetween) {
    const MainWindowLoaded loaded;
    const QStringList commands{QStringLiteral("<Do:Test><N:1>"), QStringLiteral("<Do:Test><N:2>"),
                               QStringLiteral("<Do:Test><N:3>")};
    for (const QString& command : commands) peer.Send(port, command);

    const QString lastEnd = QStringLiteral("Processing: <Do:Test><N:3>: End");
    ASSERT_TRUE(WaitFor([&] { return !setup.LogLinesWith(lastEnd).isEmpty(); }, 20000));
    const QStringList lines = Processing();
    ASSERT_EQ(lines.size(), 6) << lines.join(u'\n').toStdString();
    for (int k = 0; k < commands.size(); ++k) {
        EXPECT_TRUE(lines[2 * k].endsWith(QStringLiteral("Processing: ") + commands[k] +
                                          QStringLiteral(": Start")));
        EXPECT_TRUE(lines[2 * k + 1].endsWith(QStringLiteral("Processing: ") + commands[k] +
                                              QStringLiteral(": End")));
        if (k > 0) {
            const int gap = LineTime(lines[2 * k - 1]).msecsTo(LineTime(lines[2 * k]));
            EXPECT_GE(gap, UdpHub::kCommandPauseMs) << "before command " << k + 1;
        }
    }
    EXPECT_TRUE(udp.UdpCommandQueue().isEmpty());
    EXPECT_FALSE(udp.TimerUDPActive());
}

// A run is framed by "Processing: ", the command and ": Start", then the same with ": End", the
// command whole: a real one with its sound file's path is longer than the start of a datagram
// that other lines name it by.
TEST_F(QueueTest, TheFramedLinesOfARunHoldTheWholeCommand) {
    udp.SetCommandPause(10);
    const MainWindowLoaded loaded;
    const QString command = QStringLiteral(
        "<Do:Podcast><ArticleId:ART00001><NoZone:2><SoundFile:C:\\Brevanta\\Ondivox\\Podcast\\"
        "Chroniques du matin\\00000001_Podcast.mp3>");
    ASSERT_GT(command.size(), UdpHub::kNamedChars);
    peer.Send(port, command);
    const QString end = QStringLiteral("Processing: ") + command + QStringLiteral(": End");
    ASSERT_TRUE(WaitFor([&] { return !setup.LogLinesWith(end).isEmpty(); }, 20000));
    const QStringList lines = setup.LogLinesWith(QString());
    for (const char* step : {": Start", ": End"}) {
        const QString text = QStringLiteral("Processing: ") + command + QLatin1String(step);
        const qsizetype at = lines.indexOf(QRegularExpression(
            QStringLiteral(".*") + QRegularExpression::escape(text) + QStringLiteral("$")));
        ASSERT_GT(at, 0) << step;
        ASSERT_LT(at + 1, lines.size()) << step;
        const QString frame(text.size(), u'=');
        EXPECT_TRUE(lines[at - 1].endsWith(frame)) << lines[at - 1].toStdString();
        EXPECT_TRUE(lines[at + 1].endsWith(frame)) << lines[at + 1].toStdString();
    }
}

TEST_F(QueueTest, CommandsWaitUntilTheDatabaseIsOpen) {
    udp.SetCommandPause(50);
    peer.Send(port, QStringLiteral("<Do:Test><N:held>"));
    ASSERT_TRUE(WaitFor([&] { return !udp.UdpCommandQueue().isEmpty(); }, 5000));
    // Two ticks of the queue timer go by.
    WaitFor([] { return false; }, 2500);
    EXPECT_EQ(udp.UdpCommandQueue(), QStringList{QStringLiteral("<Do:Test><N:held>")});
    EXPECT_EQ(Listed(), udp.UdpCommandQueue());
    EXPECT_TRUE(udp.TimerUDPActive());
    EXPECT_TRUE(Processing().isEmpty());

    const MainWindowLoaded loaded;
    ASSERT_TRUE(WaitFor([&] { return Processing().size() == 2; }, 5000));
    EXPECT_TRUE(udp.UdpCommandQueue().isEmpty());
    EXPECT_TRUE(Listed().isEmpty());
}

// A burst far past the row's rate, of commands read before the base could be asked: the drops
// that follow the first are counted in one line.
TEST_F(QueueTest, EveryCommandPastTheBoundIsLoggedOrCountedAsDroppedButOnlyTheFirstIsAnIncident) {
    const CommandReaderScope reader([](const QString& text) {
        return CommandReading{CommandReading::Outlook::Unchecked, text, {}};
    });
    // Handed over as read: a burst this long would overflow the socket's buffer first.
    for (int n = 0; n < UdpHub::kQueueBound + 3; ++n) {
        udp.TakeDatagram(0, QNetworkDatagram(QStringLiteral("<Do:Test><N:%1>").arg(n).toLatin1()));
    }
    EXPECT_EQ(udp.UdpCommandQueue().size(), UdpHub::kQueueBound);
    const QStringList dropped = setup.LogLinesWith(QStringLiteral("UDP: Queue full"));
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_TRUE(
        dropped[0].endsWith(QStringLiteral("dropped: <Do:Test><N:%1>").arg(UdpHub::kQueueBound)));
    EXPECT_EQ(Program.ListeIncidents[0].filter(QStringLiteral("UDP: Queue full")).size(), 1);
    setup.Unload();
    EXPECT_EQ(
        setup
            .LogLinesWith(
                QStringLiteral("UDP: 2 more datagrams of this kind in the last second: commands "
                               "dropped, the queue being full; row 0: 2; the first, on row 0: "
                               "<Do:Test><N:%1>")
                    .arg(UdpHub::kQueueBound + 1))
            .size(),
        1);
}

// With the queue full of commands that may work, one more that could is lost: the log names it
// whole once a run of drops, whatever the rows' rate; its repeat and one that could not be checked
// are only counted, the count line saying how many could have worked.
TEST_F(QueueTest, ACommandThatCouldWorkDroppedWithTheQueueFullIsNamedOnceWhateverTheRate) {
    const CommandReaderScope reader([](const QString& text) {
        return text.contains(QStringLiteral("<Unchecked>"))
                   ? CommandReading{CommandReading::Outlook::Unchecked, text, {}}
                   : CommandReading::ByText(text);
    });
    // One second: the queue's arrivals spend the rows' budget.
    FakeClock clock;
    for (int n = 0; n < UdpHub::kQueueBound; ++n) Take(QStringLiteral("<Do:Test><N:%1>").arg(n));
    const QString first = QStringLiteral("<Do:Test><N:first>");
    const QString lost = QStringLiteral("<Do:Test><N:lost>") + QString(100, u'x');
    for (const QString& text : {first, lost, lost, QStringLiteral("<Do:Test><Unchecked>")}) {
        Take(text);
    }
    EXPECT_EQ(udp.UdpCommandQueue().size(), UdpHub::kQueueBound);
    const QString full = QStringLiteral("UDP: Queue full (1000 commands): dropped: ");
    EXPECT_EQ(setup.LogLinesWith(full).size(), 2);
    EXPECT_EQ(setup.LogLinesWith(full + first).size(), 1);
    const QStringList named = setup.LogLinesWith(full + lost);
    ASSERT_EQ(named.size(), 1);
    EXPECT_TRUE(named[0].endsWith(full + lost));
    EXPECT_EQ(Program.ListeIncidents[0].filter(QStringLiteral("UDP: Queue full")).size(), 1);
    setup.Unload();
    EXPECT_EQ(Counted(QStringLiteral(
                  "commands dropped, the queue being full, 1 of which could have worked")),
              2);
}

// A flood of different commands that could work, the queue full: naming them costs the log no
// more than its own budget a second, whatever the flood; the others are counted, the count line
// saying that they could have worked. The next second names again.
TEST_F(QueueTest, NamingTheDroppedCommandsThatCouldHaveWorkedKeepsToABudgetASecond) {
    FakeClock clock;
    for (int n = 0; n < UdpHub::kQueueBound; ++n) Take(QStringLiteral("<Do:Test><N:%1>").arg(n));
    constexpr int kLost = 500;
    const auto lost = [](int n) {
        return QStringLiteral("<Do:Test><Lost:%1>").arg(n) + QString(100, u'x');
    };
    for (int n = 0; n < kLost; ++n) Take(lost(n));
    const QString full = QStringLiteral("UDP: Queue full (1000 commands): dropped: ");
    const QStringList named = setup.LogLinesWith(full);
    ASSERT_FALSE(named.isEmpty());
    qsizetype chars = 0;
    for (const QString& line : named) {
        EXPECT_TRUE(line.contains(QString(100, u'x'))) << "named whole: " << line.toStdString();
        chars += line.size() - line.indexOf(full) + DatagramLog::kLineOverheadChars;
    }
    EXPECT_LE(chars, UdpHub::kNamedDropCharsPerSecond);
    EXPECT_LT(named.size(), kLost);

    clock.Advance(DatagramLog::kSecondMs);
    const QString next = lost(kLost);
    Take(next);
    EXPECT_EQ(setup.LogLinesWith(full + next).size(), 1);
    setup.Unload();
    const QString counted =
        QStringLiteral("commands dropped, the queue being full, %1 of which could have worked")
            .arg(kLost - named.size());
    EXPECT_EQ(Counted(counted), kLost - named.size());
}

// Commands for what the base does not hold, read while it could not be asked, fill the queue or a
// part of it; then the base can be asked. A command that can work, sent after them, runs, and none
// of them does: each is refused as it is asked again, when the real command needs a place or when
// the drain comes to it, many in a turn.
struct CannotWorkCase {
    const char* name;
    int unknown;
    bool placeTaken;  // the real command takes a place at its arrival
};

const CannotWorkCase kCannotWorkCases[] = {
    {"ItTakesAPlaceInAQueueFullOfThem", int(UdpHub::kQueueBound), true},
    {"TheDrainRefusesThemWithoutRunningThem", 3 * UdpHub::kAskedPerTurn + 1, false},
};

void PrintTo(const CannotWorkCase& c, std::ostream* os) {
    *os << c.name;
}

struct CannotWorkTest : QueueTest, ::testing::WithParamInterface<CannotWorkCase> {
    CommandReading Read(const QString& text) const {
        if (!text.contains(QStringLiteral("<Unknown:"))) return CommandReading::ByText(text);
        if (!baseAsked) return {CommandReading::Outlook::Unchecked, text, {}};
        return {CommandReading::Outlook::CannotWork, {}, QStringLiteral("not in the base")};
    }

    bool baseAsked = false;
    CommandReaderScope reader{[this](const QString& text) { return Read(text); }};
};

TEST_P(CannotWorkTest, ACommandThatCanWorkAmidCommandsThatCannotRunsAndTheyNever) {
    const CannotWorkCase& c = GetParam();
    udp.SetCommandPause(10);
    for (int n = 0; n < c.unknown; ++n) Take(QStringLiteral("<Do:Test><Unknown:%1>").arg(n));
    ASSERT_EQ(udp.UdpCommandQueue().size(), c.unknown);
    baseAsked = true;
    const QString real = QStringLiteral("<Do:Test><N:real>");
    Take(real);
    ASSERT_FALSE(udp.UdpCommandQueue().isEmpty());
    EXPECT_EQ(udp.UdpCommandQueue().last(), real);
    EXPECT_EQ(udp.UdpCommandQueue().size(), c.placeTaken ? 1 : c.unknown + 1);

    const MainWindowLoaded loaded;
    const QString end = QStringLiteral("Processing: ") + real + QStringLiteral(": End");
    ASSERT_TRUE(WaitFor([&] { return !setup.LogLinesWith(end).isEmpty(); }, 20000));
    EXPECT_EQ(ran, QStringList{real});
    // Its run is named in the log, however many refusals the rows' budget only counted.
    const QStringList lines = Processing();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(
        lines[0].endsWith(QStringLiteral("Processing: ") + real + QStringLiteral(": Start")));
    EXPECT_EQ(Listed(), udp.UdpCommandQueue());
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("UDP: Queue full")).isEmpty());
    // Each refusal is logged or, past the rows' budget, counted.
    setup.Unload();
    const int logged = int(setup.LogLinesWith(QStringLiteral("UDP: Dropped: <Do:Test><Unknown:"))
                               .filter(QStringLiteral(" |not in the base"))
                               .size());
    EXPECT_EQ(logged + Counted(QStringLiteral("commands refused")), c.unknown) << logged;
}

INSTANTIATE_TEST_SUITE_P(Queue, CannotWorkTest, ::testing::ValuesIn(kCannotWorkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What follows a command: the pause when it did work, or when its run failed (part of the work
// may be done); the next command at once when it was refused.
struct PauseCase {
    const char* name;
    const char* first;
    bool paused;
};

const PauseCase kPauseCases[] = {
    {"AfterWork", "<Do:Test><N:1>", true},
    {"NoneAfterARefusal", "<Do:Test><N:1><Refused>", false},
    {"AfterAFailedRun", "<Do:Test><N:1><Fails>", true},
};

void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.name;
}

struct PauseTest : QueueTest, ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, TheNextCommandWaitsForThePauseAfterWorkOnly) {
    const PauseCase& c = GetParam();
    // Longer than any wait of the test: a next command that starts did not wait for it.
    constexpr int kLongPauseMs = 600000;
    udp.SetCommandPause(kLongPauseMs);
    const MainWindowLoaded loaded;
    const QString first = QString::fromLatin1(c.first);
    const QString second = QStringLiteral("<Do:Test><N:2>");
    ASSERT_TRUE(SendAll({first, second}));
    const auto* pause = udp.findChild<QTimer*>(QStringLiteral("PauseUDP"));
    ASSERT_NE(pause, nullptr);
    const auto pausing = [&] { return pause->isActive() && pause->interval() == kLongPauseMs; };
    ASSERT_TRUE(WaitFor([&] { return ran.size() == 2 || (ran.size() == 1 && pausing()); }, 20000));
    EXPECT_EQ(ran.size() == 1, c.paused) << ran.join(u' ').toStdString();
    EXPECT_EQ(udp.UdpCommandQueue(), c.paused ? QStringList{second} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Queue, PauseTest, ::testing::ValuesIn(kPauseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What joins the queue: every command sent while the database is not open, then while the first
// of them runs, each read before the next; what is refused is logged or, past the row's rate,
// counted, never both.
struct JoinCase {
    const char* name;
    QStringList held;
    QStringList whileRunning;  // none: no command runs
    QStringList queued;        // once all are read
    QString refusal;           // in the line of each refused one
    QString counted;           // the kind of the count lines of the refused past the rate
    int refused;
    int incidents;
};

const QString kA = QStringLiteral("<Do:Test><N:A>");
const QString kB = QStringLiteral("<Do:Test><N:B>");
const QString kC = QStringLiteral("<Do:Test><N:C>");
const QString kRepeat = QStringLiteral(" |a copy of a command waiting in the queue: ");
const QString kRepeatKind = QStringLiteral("copies of a command waiting in the queue");

// Datagrams near the largest size, and how many of them the queue's bytes hold.
constexpr int kLargeChars = 65000;
constexpr int kLargeHeld = int(UdpHub::kQueueBytesBound / (kLargeChars * qsizetype(sizeof(QChar))));
QStringList Large(int count) {
    QStringList texts;
    for (int n = 1; n <= count; ++n) {
        const QString head = QStringLiteral("<Do:Test><Large:%1>").arg(n);
        texts.append(head + QString(kLargeChars - head.size(), u'x'));
    }
    return texts;
}

QStringList Times(int count, const QString& text) {
    QStringList texts;
    for (int i = 0; i < count; ++i) texts.append(text);
    return texts;
}

const JoinCase kJoinCases[] = {
    {"DifferentCommandsAllJoin", {kA, kB, kC}, {}, {kA, kB, kC}, kRepeat, kRepeatKind, 0, 0},
    // Past the row's rate: some of the repeats are only counted.
    {"ARepeatOfAWaitingCommandIsCountedNotQueued",
     QStringList{kA, kB} + Times(60, kA) + QStringList{kB},
     {},
     {kA, kB},
     kRepeat,
     kRepeatKind,
     61,
     0},
    {"ACopyOfTheRunningCommandIsQueuedOnce",
     {kA},
     {kA, kB, kA, kA},
     {kA, kB},
     kRepeat,
     kRepeatKind,
     2,
     0},
    // The first drop's line, a kilobyte, leaves the naming's budget no room for the second's.
    {"TheBytesBoundRefusesLargeCommandsButNotASmallOne",
     Large(kLargeHeld + 2) + QStringList{kA},
     {},
     Large(kLargeHeld) + QStringList{kA},
     QStringLiteral("UDP: Queue full (%1 bytes): dropped: ").arg(UdpHub::kQueueBytesBound),
     QStringLiteral("commands dropped, the queue being full, 1 of which could have worked"),
     2,
     1},
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

struct JoinTest : QueueTest, ::testing::WithParamInterface<JoinCase> {
    // Time stands still: the datagrams fall in one second of the row's rate.
    FakeClock clock;
};

TEST_P(JoinTest, TheQueueTakesEachCommandOnceWithinItsBounds) {
    const JoinCase& c = GetParam();
    ASSERT_TRUE(SendAll(c.held));
    QStringList queued = udp.UdpCommandQueue();
    QStringList listed = Listed();
    if (!c.whileRunning.isEmpty()) {
        bool sent = false;
        bool done = false;
        whileRunning = [&] {
            sent = SendAll(c.whileRunning);
            queued = udp.UdpCommandQueue();
            listed = Listed();
            done = true;
        };
        // Nothing runs after the first.
        udp.SetCommandPause(600000);
        const MainWindowLoaded loaded;
        ASSERT_TRUE(WaitFor([&] { return done; }, 20000));
        EXPECT_TRUE(sent);
        EXPECT_EQ(ran, QStringList{c.held.first()});
    }
    EXPECT_EQ(queued, c.queued);
    EXPECT_EQ(listed, queued);
    EXPECT_LE(udp.UdpCommandQueueBytes(), UdpHub::kQueueBytesBound);
    EXPECT_EQ(Program.ListeIncidents[0].filter(QStringLiteral("UDP: Queue full")).size(),
              c.incidents);
    // The second is over once the dialog unloads: its counts are written then.
    const int logged = int(setup.LogLinesWith(c.refusal).size());
    setup.Unload();
    EXPECT_EQ(logged + Counted(c.counted), c.refused) << logged << " logged";
}

INSTANTIATE_TEST_SUITE_P(Queue, JoinTest, ::testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueTest, TheDrainStopsWhenTheProgramClosesAndLogsWhatDidNotRun) {
    udp.SetCommandPause(300);
    const MainWindowLoaded loaded;
    SendThreeCommands();
    // The close comes while the first command's pause runs.
    ASSERT_TRUE(WaitFor([&] { return !setup.LogLinesWith(firstEnd).isEmpty(); }, 10000));
    Program.ProgramClosing = true;
    ASSERT_TRUE(WaitFor([&] { return udp.UdpCommandQueue().isEmpty(); }, 5000));
    EXPECT_EQ(Processing().size(), 2);
    ExpectLeftAtTheClose({"2", "3"});
    EXPECT_FALSE(udp.TimerUDPActive());
    EXPECT_TRUE(Listed().isEmpty());
}

// A question box opened before the commands came (the quit question, say) runs its own loop, and
// the drain starts inside it: the box's answer takes effect at the first pause, not after the
// whole queue.
TEST_F(QueueTest, AnAnswerToABoxBelowTheDrainTakesEffectAtTheNextPause) {
    udp.SetCommandPause(300);
    const MainWindowLoaded loaded;
    SendThreeCommands();
    QEventLoop box;
    QTimer answer;
    QElapsedTimer open;
    open.start();
    QObject::connect(&answer, &QTimer::timeout, &box, [&] {
        if (!setup.LogLinesWith(firstEnd).isEmpty() || open.elapsed() > 20000) box.exit();
    });
    answer.start(10);
    box.exec();
    answer.stop();
    EXPECT_EQ(Processing().size(), 2);

    // The answer was to quit: the drain stops at the end of the pause.
    Program.ProgramClosing = true;
    ASSERT_TRUE(WaitFor([&] { return udp.UdpCommandQueue().isEmpty(); }, 5000));
    EXPECT_EQ(Processing().size(), 2);
    ExpectLeftAtTheClose({"2", "3"});
    EXPECT_FALSE(udp.TimerUDPActive());
}

// A check handled while the pause ends lets events run while it replies: the next command waits
// until that handling is over, so that it does not hold up the reading of the socket.
TEST_F(QueueTest, APauseEndingInsideADatagramsHandlingWaitsForItsEnd) {
    const MainWindowLoaded loaded;
    SendThreeCommands();
    ASSERT_TRUE(WaitFor([&] { return !setup.LogLinesWith(firstEnd).isEmpty(); }, 10000));
    // The pause began before the first command's end was seen: it is over within its length
    // from now.
    QElapsedTimer sinceEnd;
    sinceEnd.start();

    const QString secondStart = QStringLiteral("Processing: <Do:Test><N:2>: Start");
    ASSERT_TRUE(setup.LogLinesWith(secondStart).isEmpty()) << "the pause was over already";
    bool startedInside = false;
    int replies = 0;
    const ScopedSendLayer sending(udp, [&](const QByteArray&, const QHostAddress&, quint16) {
        ++replies;
        // The reply's send outlasts the rest of the pause, with events running.
        WaitFor([&] { return sinceEnd.elapsed() > UdpHub::kCommandPauseMs + 500; }, 30000);
        startedInside = !setup.LogLinesWith(secondStart).isEmpty();
    });
    QNetworkDatagram check(QByteArray("<Do:Check><Address:127.0.0.1><NoPort:9700><Id:1>"));
    check.setSender(kLoopback, 40000);
    udp.TakeDatagram(0, check);

    EXPECT_EQ(replies, 1);
    EXPECT_FALSE(startedInside);
    EXPECT_TRUE(WaitFor([&] { return !setup.LogLinesWith(secondStart).isEmpty(); }, 10000));
}

// Checks that keep coming, each letting events run while its reply is sent, are in handling at
// every tick of the queue: the waiting command starts between two slices of them, not once they
// stop coming.
TEST_F(QueueTest, ACommandStartsWhileChecksKeepComing) {
    const MainWindowLoaded loaded;
    // About 10 ms each: they span two ticks.
    constexpr int kChecks = 250;
    const QString check = QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:9700><Id:1>");
    int replies = 0;
    const ScopedSendLayer sending(udp, [&](const QByteArray&, const QHostAddress&, quint16) {
        // The next check is already in the socket while this one's reply is sent.
        if (++replies < kChecks) peer.Send(port, check);
        WaitFor([] { return false; }, 10);
    });
    int repliesAtStart = -1;
    // Gone with the test's locals, which the handler counts into.
    const QObject listening;
    QObject::connect(&udp, &UdpHub::CommandTaken, &listening, [&] {
        if (repliesAtStart < 0) repliesAtStart = replies;
    });
    peer.Send(port, QStringLiteral("<Do:Test><N:1>"));
    peer.Send(port, check);

    ASSERT_TRUE(WaitFor([&] { return repliesAtStart >= 0 && replies >= kChecks; }, 30000));
    EXPECT_LT(repliesAtStart, kChecks);
}

TEST_F(QueueTest, TheDialogMayUnloadFromInsideTheDrainsPause) {
    udp.SetCommandPause(400);
    const MainWindowLoaded loaded;
    SendThreeCommands();
    const QPointer<UdpHub> hub(&udp);
    bool unloaded = false;
    // The wait's own poll runs inside the drain's pause too: the unload comes from there.
    ASSERT_TRUE(WaitFor(
        [&] {
            if (!unloaded && !setup.LogLinesWith(firstEnd).isEmpty()) {
                unloaded = true;
                setup.Unload();
            }
            return hub.isNull();
        },
        10000));
    EXPECT_EQ(Processing().size(), 2);
    ExpectLeftAtTheClose({"2", "3"});
    // The port is free again.
    QUdpSocket again;
    EXPECT_TRUE(again.bind(kLoopback, port));
}

// The queue's timer ticking with no command waiting runs nothing and stops.
TEST_F(QueueTest, ATickWithNothingQueuedRunsNothingAndStopsTheTimer) {
    const MainWindowLoaded loaded;
    auto* timer = udp.findChild<QTimer*>(QStringLiteral("TimerUDP"));
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(udp.UdpCommandQueue().isEmpty());
    timer->start(10);
    EXPECT_TRUE(WaitFor([&] { return !timer->isActive(); }, 10000));
    EXPECT_TRUE(Processing().isEmpty());
}

}  // namespace
