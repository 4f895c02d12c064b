// Restart through the launcher: started when it is beside the program, once however often the
// winding-down program asks again, refused with a log line when it is missing or empty.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "mainwindow/frm_main.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "support/stand_in.h"
#include "support/temp_site.h"
#include "system/ticks.h"

namespace {

TEST(Restart, StartsTheLauncherOnceQuitsAndEnds) {
    TempSite site;
    Program.RootFolder = QStringLiteral("C:\\Prog\\");
    const QString folder = site.Native(Program.RootFolder);
    QDir().mkpath(folder);
    const QString marker = folder + "started";
    // The script writes its working directory to a relative path, so the marker appears in this
    // folder only if the launcher is started with the folder as its working directory.
    ASSERT_TRUE(WriteStandIn(folder + "KX7_Zunder_Launcher", "#!/bin/sh\npwd > started\n"));

    // A spy records only what is emitted after it is made, so both stand before the first call.
    QSignalSpy quits(&ProgramNews::Instance(), &ProgramNews::QuitAsked);
    QSignalSpy ends(&ProgramNews::Instance(), &ProgramNews::ProcessEndAsked);

    Frm_Main::RelancerApplication(0, QStringLiteral("Lib_Test:Caller"));
    // The repeated request must add nothing: each spy still counts one signal after it.
    Frm_Main::RelancerApplication(0, QStringLiteral("Lib_Test:Caller"));

    ASSERT_EQ(quits.size(), 1);
    EXPECT_TRUE(quits[0][0].toBool()) << "forced";
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends[0][0].toInt(), 0);
    // The launcher is a process of its own and may write its marker after the call has returned,
    // hence the bounded wait.
    EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return QFile::exists(marker); }, 10000));
    Program.RootFolder.clear();
    // Program outlives the test, so a flag left set would carry over into later tests of the same
    // process.
    Program.RestartStarted = false;
}

TEST(Restart, MissingOrEmptyLauncherIsLoggedAndTheProgramRunsOn) {
    for (bool empty : {false, true}) {
        TempSite site;
        Program.RootFolder = QStringLiteral("C:\\Prog\\");
        QDir().mkpath(site.Native(Program.RootFolder));
        if (empty) {
            QFile launcher(site.Native(Program.RootFolder) + "KX7_Zunder_Launcher");
            // Opening for writing creates the file with zero bytes; it is closed at the end of
            // this block, before the restart is asked.
            ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
        }
        QSignalSpy quits(&ProgramNews::Instance(), &ProgramNews::QuitAsked);
        Frm_Main::RelancerApplication(0, QStringLiteral("Lib_Test:Caller"));
        EXPECT_TRUE(quits.isEmpty());
        EXPECT_EQ(
            site.LogLinesWith("Err: Application not found: C:\\Prog\\KX7_Zunder_Launcher").size(),
            1);
        Program.RootFolder.clear();
    }
}

}  // namespace
