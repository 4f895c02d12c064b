// A base kept on a database server, as the database layer uses it: its files are found and
// opened there although no file of it is on disk, and a server that goes away under a running
// program takes the network path of the error report (a restart through the launcher), never a
// "not found".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <memory>

#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/db_files.h"
#include "database/file_table.h"
#include "platform/msgbox/msgbox.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/fake_clock.h"
#include "support/hook_scope.h"
#include "support/pg_server.h"
#include "support/temp_site.h"
#include "system/ticks.h"

namespace {

const QString kFolder = QStringLiteral("\\\\SERVER\\Data\\BTRieve\\Data\\");
const QString kLabel = QStringLiteral("Test:Server");

TEST(DatabaseOnServer, AServerGoneUnderARunningProgramTakesTheNetworkPathNotNotFound) {
    PgServer server;
    ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
    TempSite site;
    DeclareServerShare(site.Root(), server.ConnectionString());
    FakeClock clock;
    Program.ProgramStartTick = GetTickCountMs();
    const QString launcherFolder = site.Native(Program.RootFolder);
    QDir().mkpath(launcherFolder);
    QFile launcher(launcherFolder + QStringLiteral("KX7_Zunder_Launcher"));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.write("#!/bin/sh\n");
    launcher.close();
    std::vector<MsgBox::Request> boxes;
    const BoxAnswererScope answerer([&boxes](const MsgBox::Request& request) {
        boxes.push_back(request);
        return MsgBox::Answer::Abort;
    });
    Db = DbState();
    Lib_Data_BTrieve_2::InitGeneralData();
    Settings.ZoneDataFolder[0] = kFolder;

    const QString name = kFolder + QStringLiteral("FQDBA22.bt6");
    Lib_Data_BTrieve::InitStructureFichierBTR(22, true);
    ASSERT_EQ(Lib_Data_BTrieve::CreationStructureVide(name), 0);
    EXPECT_FALSE(QFile::exists(site.Native(name)));
    Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, 22, 0);
    ASSERT_TRUE(Db.DbFileOpen[0][1][22]);
    Db.DbRecordBuffer[22] = Cp1252::Encode(QStringLiteral("00000001")).leftJustified(908, ' ');
    QString key = QStringLiteral("00000001");
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, 2, key, 0, 22, 1, kLabel), 0);
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, 5, key, 0, 22, 1, kLabel), 0);

    QSignalSpy restarts(&ProgramNews::Instance(), &ProgramNews::RestartAsked);
    clock.Advance(10 * 60'000);
    server.Stop();
    const int16_t status = Lib_Data_BTrieve::BTRieveStatus(0, 5, key, 0, 22, 1, kLabel);
    EXPECT_TRUE(status >= 3000 && status <= 3132) << status;
    ASSERT_EQ(restarts.size(), 1);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Reboot the Computer because of Pervasive Err: ") +
                                QString::number(status))
                  .size(),
              1);
    EXPECT_TRUE(boxes.empty());

    Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, 22);
    Db = DbState();
    Program.ProgramStartTick = 0;
}

}  // namespace
