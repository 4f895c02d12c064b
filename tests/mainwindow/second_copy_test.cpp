// A second start of the real program while a first copy runs (another instance number makes no
// difference) is refused after its wait: it says so on the terminal and in the day's log, and
// ends, the first copy running on. A second copy stopped while its refusal box waits for an answer
// leaves the first copy's saved placement as it was.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "database/empty_base.h"
#include "program_copy.h"
#include "support/temp_site.h"

namespace {

constexpr int kStartBoundMs = 60000;
// A ceiling on a program that hangs after its stop, never the time its end takes: the program
// ends within a second or two of the stop, and a machine loaded twice over its cores (its start
// then takes several times longer) stays far below it, as below the start's.
constexpr int kEndBoundMs = 60000;

// The program runs from the build tree: its settings live in the development folder.
const QString kPositions =
    QStringLiteral("C:\\Brevanta\\Ondivox\\Settings\\KX7_Zunder\\KX7_Zunder_Positions.Ini");

TEST(SecondCopy, IsRefusedWhileTheFirstRuns) {
    TempSite site;
    ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
    QTemporaryDir runtime;
    const QProcessEnvironment environment = ProgramEnvironment(site, runtime.path());

    ProgramCopy first(environment, {});
    ASSERT_TRUE(first.Says("runs without a display", kStartBoundMs));

    ProgramCopy second(environment, {QStringLiteral("/Instance=2")});
    EXPECT_TRUE(
        second.Says("start refused: another copy of the program is running", kStartBoundMs));
    ASSERT_TRUE(second.Ended(kStartBoundMs));
    EXPECT_EQ(second.Process().exitCode(), 1);
    EXPECT_EQ(first.Process().state(), QProcess::Running);
    // The copy of instance 2 logs in that instance's folder.
    const QString log = site.Native(QStringLiteral("C:\\BrevLog\\Histo_KX7_Zunder\\Instance_2\\"));
    EXPECT_EQ(DayFilesLines(log)
                  .filter(QStringLiteral("Start refused: another copy of the program is running"))
                  .size(),
              1);
}

TEST(SecondCopy, StoppedWhileItsRefusalWaitsItLeavesTheFirstCopysPlacement) {
    TempSite site;
    ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
    QTemporaryDir runtime;
    const QProcessEnvironment environment = ProgramEnvironment(site, runtime.path());
    const QString positions = site.Native(kPositions);
    WriteBytes(positions,
               "[FrmPos]\r\nFrm_Main_Left=1500\r\nFrm_Main_Top=900\r\nFrm_Main_Width=9000\r\n"
               "Frm_Main_Height=6000\r\nFrm_Main_WindowState=0\r\n");

    ProgramCopy first(environment, {});
    ASSERT_TRUE(first.Says("runs without a display", kStartBoundMs));
    const QByteArray saved = ReadBytes(positions);
    ASSERT_TRUE(saved.contains("Frm_Main_Width=9000"));

    // Offscreen, a box answers itself; on the minimal platform it waits as on a desktop.
    QProcessEnvironment waiting = environment;
    waiting.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
    ProgramCopy second(waiting, {});
    // Its lines reach the day's log before the box waits.
    ASSERT_TRUE(Lib_Systeme::PumpUntil(
        [&] {
            return !DayLogLines(site.Root()).filter("Box: Application encore charg").isEmpty() ||
                   second.Process().state() == QProcess::NotRunning;
        },
        kStartBoundMs));
    ASSERT_EQ(second.Process().state(), QProcess::Running) << second.Output().toStdString();
    second.Process().terminate();

    ASSERT_TRUE(second.Ended(kEndBoundMs)) << second.Output().toStdString();
    EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ReadBytes(positions).toStdString(), saved.toStdString());
    EXPECT_EQ(first.Process().state(), QProcess::Running);
}

}  // namespace
