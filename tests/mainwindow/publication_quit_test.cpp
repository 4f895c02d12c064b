// A stop signal while a queued publication talks to a server that no longer answers: whether the
// server keeps silent on the sound's STOR or on the QUIT that ends the session, the close cancels
// what is under way, starts no other upload, and the program has ended soon, its article
// left unpublished.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <csignal>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "platform/ftp/ftp_client.h"
#include "platform/paths/path_mapper.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "support/demo_site.h"
#include "support/ftp_server.h"
#include "support/supervisor.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_slot.h"

namespace {

namespace E = PodcastEmissionRecord;

const QString kLabel = QStringLiteral("Test:PublicationQuit");
const QString kEmission = QStringLiteral("POD00001");
// What the end may take at most after the stop.
constexpr int kEndBoundMs = 20000;

// Reads a record of the demo's station 1 into its buffer, changes it and writes it back.
bool Change(int16_t fileNo, const QString& id, const RecordLayout& layout,
            const std::function<void(RecordImage&)>& change) {
    QString key = id;
    if (Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, key, 0, fileNo, 1,
                                        kLabel) != 0) {
        return false;
    }
    RecordImage record(layout, Db.DbRecordBuffer[size_t(fileNo)]);
    if (change) change(record);
    key = id;
    return Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::Update, key, 0, fileNo, 1,
                                           kLabel) == 0;
}

TEST(PublicationQuit, AStopSignalDuringAPublicationToASilentServerEndsTheProgramWithinSeconds) {
    for (const char* silence : {"--silent-stor", "--silent-quit"}) {
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(std::string(silence) + " run " + std::to_string(run));
            DemoSite demo;
            const quint16 row = UdpTest::FreeUdpPort();
            WriteBytes(demo.base.site.Native(
                           QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder.Ini")),
                       UdpTest::ListeningRow(row));
            FtpServer server(0, {QString::fromLatin1(silence)});
            ASSERT_TRUE(QDir(server.Home()).mkpath(QStringLiteral("podcast")));
            ASSERT_TRUE(server.Start());
            Frm_Main* window = demo.Start();
            ASSERT_TRUE(demo.loaded);

            // The sample emission on this test's server; its article's song as the demo has it.
            ASSERT_TRUE(Change(DbFile::PodcastEmissions, kEmission, E::Layout, [&](RecordImage& r) {
                r.SetText(E::FtpPort, QString::number(server.Port()));
                r.SetText(E::FtpUserName, FtpServer::kUser);
                r.SetText(E::FtpPassword, FtpServer::kPassword);
            }));
            const QString song =
                Paths::ToNative(Program.RootFolder + QStringLiteral("00000001.s48"));
            ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                                        {"-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                         "-f", "lavfi", "-i", "sine=frequency=440:duration=4",
                                         "-ar", "48000", "-c:a", "mp2", "-f", "mp2", song}),
                      0);

            // The stop comes as the sound starts on its way.
            QElapsedTimer sinceSignal;
            QObject::connect(Lib_UL::Panel(0).FileTransferUL, &Net::FtpClient::OnTransferStart,
                             window, [&sinceSignal] {
                                 if (sinceSignal.isValid()) return;
                                 sinceSignal.start();
                                 std::raise(SIGTERM);
                             });
            UdpTest::Supervisor suite(row);
            suite.Send(QStringLiteral("<Do:Podcast><EmissionId:") + kEmission + u'>');

            // The silent server holds a reply for ever and the panel's time-out is 60 s: a close
            // that waited for either would come past this bound, which the close's own work, a
            // second or so on a machine loaded twice over its cores, stays far from.
            ASSERT_TRUE(QTest::qWaitFor([&] { return sinceSignal.isValid(); }, 60000));
            EXPECT_TRUE(QTest::qWaitFor([] { return !Program.FrmMainLoaded; }, kEndBoundMs));
            EXPECT_LT(sinceSignal.elapsed(), kEndBoundMs);
            const QStringList log = demo.DailyLogLines();
            EXPECT_EQ(CountWith(log, "Form closed by the Taskmanager"), 1);
            EXPECT_EQ(CountWith(log, "UL: Update Publication Date to: "), 0);
            // The signal reaches the program through its event loop: on a busy machine the sound
            // may be sent before the stop is read, but no upload starts once it has been.
            const auto stop = std::find_if(log.begin(), log.end(), [](const QString& line) {
                return line.contains(QStringLiteral("Form closed by the Taskmanager"));
            });
            ASSERT_NE(stop, log.end());
            const qsizetype stopRead = stop - log.begin();
            EXPECT_GE(CountWith(log.mid(0, stopRead), "Try to Upload: FTP: "), 1);
            EXPECT_EQ(CountWith(log.mid(stopRead), "Try to Upload: FTP: "), 0);
        }
    }
}

}  // namespace
