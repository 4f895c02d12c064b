// The reception on a station base kept on a real PostgreSQL server that stops answering (its
// processes stand still, the test holding them so): the look a command's reading makes into the
// base is left unanswered, the command queued unchecked, and the suite's checks are answered all
// the while; once the server answers again, the same connection goes on, and the drain takes the
// command.
#include <gtest/gtest.h>

#include <QNetworkDatagram>

#include "database/db_call.h"
#include "database/db_files.h"
#include "database/empty_base.h"
#include "database/file_numbers.h"
#include "platform/recordmanager/btrcall.h"
#include "podcast/command_work.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "support/hook_scope.h"
#include "support/pg_server.h"
#include "support/udp_peer.h"

namespace {

using namespace UdpTest;

const QString kFolder = QStringLiteral("\\\\SERVER\\Data\\BTRieve\\Data\\");
constexpr int16_t kFiles[] = {DbFile::PodcastEmissions, DbFile::PodcastArticles};

// The options dialog listening on a row, the station base made and opened on the server.
struct StalledServerTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.Failure().toStdString();
        DeclareServerShare(setup.run.site.Root(), server.ConnectionString());
        dialog = &LoadListening(setup, {{0, port}});
        Db = DbState();
        Program.CurrentBase = 0;
        Program.CurrentStation = 1;
        Settings.ZoneDataFolder[0] = kFolder;
        Site.Bases[0].DataFolder = kFolder;
        const EmptyBase::Outcome made = EmptyBase::Create(kFolder, 1, false);
        ASSERT_TRUE(made.Ok) << made.Error.toStdString();
        for (int16_t fileNo : kFiles) Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, fileNo, 0);
        ASSERT_TRUE(Db.DbFileOpen[0][1][DbFile::PodcastArticles]);
    }
    void TearDown() override {
        server.Resume();
        for (int16_t fileNo : kFiles) Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, fileNo);
        Db = DbState();
    }

    QString Check(const QString& id) const {
        return QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:%2>")
            .arg(peer.Port())
            .arg(id);
    }
    bool Answered(const QString& id) {
        peer.Send(port, Check(id));
        return peer.ReceiveText(20000).value_or(QString()) == QStringLiteral("<Check:") + id + u'>';
    }
    UdpHub& Udp() { return dialog->Udp(); }

    PgServer server;
    SetupRun setup;
    CommandReaderScope reader{&Podcast::ReadForQueue};
    quint16 port = FreeUdpPort();
    Peer peer;
    FrmSetup* dialog = nullptr;
};

TEST_F(StalledServerTest, AChecksReplyLeavesWhileTheLookOfTheCommandBeforeItIsHeld) {
    // While the server answers, the look tells: an article the base does not hold is refused.
    const QString unknown = QStringLiteral("<Do:Podcast><ArticleId:ART00009>");
    peer.Send(port, unknown);
    ASSERT_TRUE(Answered(QStringLiteral("before")));
    EXPECT_EQ(setup
                  .LogLinesWith(QStringLiteral("UDP: Dropped: ") + unknown +
                                QStringLiteral(" |Article not found: ART00009"))
                  .size(),
              1);

    ASSERT_TRUE(server.Stall());
    const QString command = QStringLiteral("<Do:Podcast><ArticleId:ART00001>");
    peer.Send(port, command);
    // The look was not answered: the command waits in the queue, to be asked again.
    ASSERT_TRUE(WaitFor([&] { return !Udp().UdpCommandQueue().isEmpty(); }, 60000));
    EXPECT_EQ(Udp().UdpCommandQueue(), QStringList{command});
    // Its answer is still to come, the server held: checks are answered meanwhile.
    for (const char* id : {"held1", "held2", "held3"}) EXPECT_TRUE(Answered(QLatin1String(id)));

    // Answering again, the server goes on on the same connection: a call of the program's gets
    // its own answer, not a network status.
    server.Resume();
    QString key = QStringLiteral("ART00001");
    EXPECT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, key, 0,
                                              DbFile::PodcastArticles, 1, QStringLiteral("Test")),
              RecordManager::Status::KeyNotFound);
    // The drain takes the command: asked again it is refused, or its run finds nothing.
    const MainWindowLoaded loaded;
    EXPECT_TRUE(WaitFor([&] { return Udp().UdpCommandQueue().isEmpty(); }, 60000));
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("Reboot the Computer")).isEmpty());
    EXPECT_TRUE(setup.boxes.isEmpty());
}

}  // namespace
