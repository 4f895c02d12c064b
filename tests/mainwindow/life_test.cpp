// The end of the program under load. However the close comes (the menu, a second copy's request,
// the database giving up, a restart, a stop signal) and even when it comes from inside a wait of a
// queued command, with checks arriving all the while: the queue's drain winds down and logs the
// command left, then the shutdown sequence runs once, closes the database files and
// unloads the options dialog, and the process ends only after that. The real program, stopped by
// SIGTERM as a service stop does, goes through the same sequence and exits cleanly.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QNetworkDatagram>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <csignal>
#include <memory>

#include "database/db_errors.h"
#include "database/empty_base.h"
#include "options/frm_setup.h"
#include "state/db_state.h"
#include "state/program_news.h"
#include "support/demo_site.h"
#include "support/hook_scope.h"
#include "support/loopback_peer.h"
#include "support/sample_sounds.h"
#include "support/stand_in.h"
#include "support/supervisor.h"
#include "system/ticks.h"
#include "udp/udp_hub.h"

namespace {

constexpr int kBoundMs = 30000;
using UdpTest::FreeUdpPort;
using UdpTest::kLoopback;
using UdpTest::ListeningRow;
using UdpTest::Supervisor;
// The pace of the supervisor's checks.
constexpr int kCheckEveryMs = 20;
// How long each command waits after its work, unless the program closes.
constexpr int kCommandWaitMs = 2000;

const QString kClosedByCode = QStringLiteral("Form closed by code action");
const QString kForced = QStringLiteral("Application closed by application (Forced=True)");
const QString kLeft =
    QStringLiteral("UDP: Not processed, the program is closing: <Do:Podcast><SongId:NOSONG01>");
// The shutdown sequence's own lines, in their order.
const QStringList kSequence{
    QStringLiteral("---------- Frm_Main: Form_Unload: Start"),
    QStringLiteral("Pervasive Files: Closed"),
    QStringLiteral("---------- FrmSetup: Form_Unload: End"),
};

// The events run as the program's main loop runs them: outside any wait of the program.
template <class Done>
bool RunMainLoopUntil(Done done, int boundMs) {
    return QTest::qWaitFor(done, boundMs);
}

enum class Way { Menu, SecondCopy, Database, Restart, StopSignal };

struct Case {
    const char* name;
    Way way;
    QStringList closeLines;  // what the log says of the close before the queue winds down
};

TEST(ProgramLife, EveryWayOutFromInsideACommandsWaitRunsTheShutdownAfterTheDrain) {
    const std::vector<Case> cases{
        {"menu",
         Way::Menu,
         {QStringLiteral("Application closed by human action (Menu action)"), kClosedByCode}},
        {"second copy", Way::SecondCopy, {kForced, kClosedByCode}},
        {"database", Way::Database, {kForced, kClosedByCode}},
        {"restart", Way::Restart, {kForced, kClosedByCode}},
        {"stop signal", Way::StopSignal, {QStringLiteral("Form closed by the Taskmanager")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoSite demo;
        // The database's report is answered "Ignore", which ends the program.
        BoxAnswererScope answerer([](const MsgBox::Request& request) {
            return request.buttons == MsgBox::Buttons::AbortRetryIgnore
                       ? MsgBox::Answer::Ignore
                       : MsgBox::DefaultAnswer(request.buttons);
        });
        const quint16 row = FreeUdpPort();
        WriteBytes(
            demo.base.site.Native(QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder.Ini")),
            ListeningRow(row));
        const QString launcher = demo.base.site.Native(Program.RootFolder) + "KX7_Zunder_Launcher";
        ASSERT_TRUE(WriteStandIn(launcher, "#!/bin/sh\nexit 0\n"));
        Frm_Main* window = demo.Start();
        ASSERT_TRUE(demo.loaded);
        ASSERT_NE(FrmSetup::Instance(), nullptr);
        // A publication waits on its servers: here each command waits a while after its work,
        // and counts as work done.
        const FrmSetup::CommandHandler work = FrmSetup::SetCommandHandler({});
        FrmSetup::SetCommandHandler([work](const QString& text) {
            work(text);
            Lib_Systeme::WaitOnDuration(kCommandWaitMs);
            return true;
        });

        int ends = 0;
        bool endedAfterShutdown = true;
        QObject::connect(&ProgramNews::Instance(), &ProgramNews::ProcessEndAsked, [&](int) {
            ++ends;
            endedAfterShutdown = endedAfterShutdown && !Settings.FrmSetupLoaded &&
                                 !DemoSite::AnyBaseFileOpen() && FrmSetup::Instance() == nullptr;
        });
        int64_t takenAt = 0;
        QObject::connect(&FrmSetup::Instance()->Udp(), &UdpHub::CommandTaken,
                         [&] { takenAt = takenAt == 0 ? GetTickCountMs() : takenAt; });

        Supervisor supervisor(row, kCheckEveryMs);
        supervisor.Send(QStringLiteral("<Do:Podcast><SongId:NOSONG00>"));
        supervisor.Send(QStringLiteral("<Do:Podcast><SongId:NOSONG01>"));

        // Shortly after the first command began, it is in its wait: the close comes from there.
        std::unique_ptr<QLocalSocket> secondCopy;
        int depthAtClose = -1;
        QTimer trigger;
        QObject::connect(&trigger, &QTimer::timeout, [&] {
            if (depthAtClose >= 0 || takenAt == 0 || GetTickCountMs() - takenAt < 100) return;
            depthAtClose = Lib_Systeme::WaitDepth();
            switch (c.way) {
                case Way::Menu: window->MnuQuitter->trigger(); break;
                case Way::SecondCopy:
                    secondCopy = std::make_unique<QLocalSocket>();
                    secondCopy->connectToServer(qEnvironmentVariable("XDG_RUNTIME_DIR") +
                                                QStringLiteral("/Ondivox 3.4.quit"));
                    secondCopy->write("Quit\n");
                    secondCopy->flush();
                    break;
                case Way::Database:
                    Db.DbStatus = 2;
                    Lib_Data_BTrieve_2::ErreurBTrieve(0, 0, QString(),
                                                      QStringLiteral("Lib_Test:Caller"), 0, 0);
                    break;
                case Way::Restart:
                    emit ProgramNews::Instance().RestartAsked(0, QStringLiteral("Lib_Test:Caller"));
                    break;
                case Way::StopSignal: std::raise(SIGTERM); break;
            }
        });
        trigger.start(5);

        ASSERT_TRUE(RunMainLoopUntil([&] { return !Program.FrmMainLoaded && ends > 0; }, kBoundMs));
        trigger.stop();

        EXPECT_GE(depthAtClose, 1) << "the close was asked inside the command's wait";
        EXPECT_GT(supervisor.Answered(), 0);
        EXPECT_TRUE(endedAfterShutdown);
        EXPECT_EQ(FrmSetup::Instance(), nullptr);
        EXPECT_FALSE(DemoSite::AnyBaseFileOpen());
        EXPECT_FALSE(window->isVisible());
        const QStringList log = demo.DailyLogLines();
        EXPECT_EQ(CountWith(log, "Processing: <Do:Podcast><SongId:NOSONG00>: End"), 1);
        EXPECT_EQ(CountWith(log, "Processing: <Do:Podcast><SongId:NOSONG01>"), 0);
        ExpectOnceInOrder(log, c.closeLines + QStringList{kLeft} + kSequence);
    }
}

TEST(ProgramLife, TheRealProgramStoppedBySigtermClosesThroughItsShutdown) {
    TempSite site;
    ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
    const quint16 row = FreeUdpPort();
    WriteBytes(site.Native(QStringLiteral("C:\\Brevanta\\Ondivox\\Settings\\KX7_Zunder\\"
                                          "KX7_Zunder.Ini")),
               ListeningRow(row));
    // The first command's publication converts its song and begins its upload: work, which the
    // pause follows.
    ASSERT_NO_FATAL_FAILURE(
        WriteSampleSounds(site.Native(QStringLiteral("C:\\Brevanta\\Ondivox\\"))));
    QTemporaryDir runtime;
    const QProcessEnvironment environment = ProgramEnvironment(site, runtime.path());

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KX7_ZUNDER_PATH), {});
    QString output;
    const auto says = [&](const char* text) {
        output += QString::fromLocal8Bit(program.readAllStandardError());
        return output.contains(QLatin1String(text));
    };
    ASSERT_TRUE(RunMainLoopUntil([&] { return says("runs without a display"); }, 60000))
        << output.toStdString();

    Supervisor supervisor(row, kCheckEveryMs);
    ASSERT_TRUE(RunMainLoopUntil([&] { return supervisor.Answered() > 0; }, kBoundMs));
    // The first publishes the demo's emission: the pause after it holds the second back.
    supervisor.Send(QStringLiteral("<Do:Podcast><EmissionId:POD00001>"));
    supervisor.Send(QStringLiteral("<Do:Podcast><SongId:NOSONG01>"));
    const QString firstEnd = QStringLiteral("Processing: <Do:Podcast><EmissionId:POD00001>: End");
    ASSERT_TRUE(RunMainLoopUntil([&] { return CountWith(DayLogLines(site.Root()), firstEnd) > 0; },
                                 kBoundMs));
    program.terminate();

    const bool ended =
        RunMainLoopUntil([&] { return program.state() == QProcess::NotRunning; }, kBoundMs);
    if (!ended) program.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The command left is logged as the close begins, or at the latest as the options dialog
    // unloads.
    const QStringList log = DayLogLines(site.Root());
    const QString closed = QStringLiteral("Form closed by the Taskmanager");
    ExpectOnceInOrder(log, QStringList{closed} + kSequence);
    ExpectOnceInOrder(log, {closed, kLeft, kSequence.back()});
}

}  // namespace
