// A base kept on a database server, as the database layer uses it: its files are found and
// opened there although no file of it is on disk, and a server that goes away under a running
// program takes the network path of the error report (a restart through the launcher), never a
// "not found". Without libpq the server cannot be reached either, but that is no network
// failure: the user is told once which package to install, and nothing restarts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <memory>
#include <vector>

#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/db_files.h"
#include "database/file_table.h"
#include "platform/msgbox/msgbox.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/fake_clock.h"
#include "support/hook_scope.h"
#include "support/pg_server.h"
#include "support/stand_in.h"
#include "support/temp_site.h"
#include "support/without_libraries.h"
#include "system/ticks.h"

namespace {

const QString kFolder = QStringLiteral("\\\\SERVER\\Data\\BTRieve\\Data\\");
const QString kLabel = QStringLiteral("Test:Server");

// A launcher in the program's folder, so that a network failure would restart the program.
void PlaceLauncher(const TempSite& site) {
    ASSERT_TRUE(WriteStandIn(
        site.Native(Program.RootFolder) + QStringLiteral("KX7_Zunder_Launcher"), "#!/bin/sh\n"));
}

TEST(DatabaseOnServer, AServerGoneUnderARunningProgramTakesTheNetworkPathNotNotFound) {
    PgServer server;
    ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
    TempSite site;
    DeclareServerShare(site.Root(), server.ConnectionString());
    FakeClock clock;
    Program.ProgramStartTick = GetTickCountMs();
    PlaceLauncher(site);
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

TEST(DatabaseOnServer, WithoutLibpqTheUserIsToldOnceWhichPackageToInstallAndNothingRestarts) {
    if (!RunsWithoutLibraries()) return;
    TempSite site;
    // Nothing listens there: with libpq loaded, the server would refuse every connection.
    DeclareServerShare(site.Root(), QStringLiteral("host=127.0.0.1 port=1 connect_timeout=2"));
    FakeClock clock;
    Program.ProgramStartTick = GetTickCountMs();
    PlaceLauncher(site);
    std::vector<QString> boxes;
    const BoxAnswererScope answerer([&boxes](const MsgBox::Request& request) {
        boxes.push_back(request.text);
        return MsgBox::Answer::Abort;
    });
    Db = DbState();
    Lib_Data_BTrieve_2::InitGeneralData();
    Settings.ZoneDataFolder[0] = kFolder;
    QSignalSpy restarts(&ProgramNews::Instance(), &ProgramNews::RestartAsked);
    // Long after the start: a network failure now would restart the program.
    clock.Advance(10 * 60'000);

    for (const int16_t fileNo : {int16_t{22}, int16_t{21}}) {
        Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, fileNo, 0);
        EXPECT_FALSE(Db.DbFileOpen[0][1][fileNo]);
        EXPECT_EQ(Db.DbStatus, RecordManager::Status::RecordManagerInactive);
    }
    Lib_Systeme::PumpPending();

    EXPECT_EQ(restarts.size(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("libpq.so.5")) &&
                boxes[0].contains(QStringLiteral("« libpq5 »")))
        << boxes[0].toStdString();
    const QStringList reasons = site.LogLinesWith(QStringLiteral("Err: Library libpq.so.5"));
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_TRUE(reasons[0].contains(QStringLiteral("cannot open shared object file")))
        << reasons[0].toStdString();
    EXPECT_TRUE(
        site.LogLinesWith(QStringLiteral("Reboot the Computer because of Pervasive Err")).empty());

    Db = DbState();
    Program.ProgramStartTick = 0;
}

}  // namespace
