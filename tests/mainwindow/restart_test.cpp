// Restart through the launcher: started when it is beside the program, refused with a log line
// when it is missing or empty.
#include "mainwindow/restart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "mainwindow/app_state.h"
#include "support/temp_site.h"
#include "system/ticks.h"

namespace {

int endedWith = -1;

TEST(Restart, StartsTheLauncherQuitsAndEnds) {
    TempSite site;
    RootFolder = QStringLiteral("C:\\Prog\\");
    const QString folder = site.Native(RootFolder);
    QDir().mkpath(folder);
    const QString marker = folder + "started";
    QFile launcher(folder + "KX7_Zunder_Launcher");
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.write("#!/bin/sh\npwd > started\n");
    launcher.close();
    launcher.setPermissions(launcher.permissions() | QFile::ExeOwner);

    bool quitForced = false;
    Frm_Main_Shared::Quitter = [&](bool forced) { quitForced = forced; };
    endedWith = -1;
    auto previousEnd = Frm_Main_Shared::EndProcess;
    Frm_Main_Shared::EndProcess = [](int code) { endedWith = code; };

    Frm_Main_Shared::RelancerApplication(0, QStringLiteral("Lib_Test:Caller"));
    Frm_Main_Shared::EndProcess = previousEnd;

    EXPECT_TRUE(quitForced);
    EXPECT_EQ(endedWith, 0);
    EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return QFile::exists(marker); }, 10000));
    RootFolder.clear();
}

TEST(Restart, MissingOrEmptyLauncherIsLoggedAndTheProgramRunsOn) {
    for (bool empty : {false, true}) {
        TempSite site;
        RootFolder = QStringLiteral("C:\\Prog\\");
        QDir().mkpath(site.Native(RootFolder));
        if (empty) {
            QFile launcher(site.Native(RootFolder) + "KX7_Zunder_Launcher");
            ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
        }
        bool quit = false;
        Frm_Main_Shared::Quitter = [&](bool) { quit = true; };
        Frm_Main_Shared::RelancerApplication(0, QStringLiteral("Lib_Test:Caller"));
        EXPECT_FALSE(quit);
        EXPECT_EQ(
            site.LogLinesWith("Err: Application not found: C:\\Prog\\KX7_Zunder_Launcher").size(),
            1);
        RootFolder.clear();
    }
}

}  // namespace
