// Podcast commands through the UDP queue with the real publication on a real FTP server: a
// command whose publication stops before it sends anything (its song's sound cannot be made) takes
// no pause and says so, so that a thousand of them do not hold a real command back, and none is
// dropped.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTimer>

#include "podcast/command_execution.h"
#include "podcast/command_work.h"
#include "support/publication_site.h"
#include "support/udp_peer.h"
#include "udp/udp_hub.h"

namespace {

struct QueuedPublicationTest : PublicationTest {
    void SetUp() override {
        PublicationTest::SetUp();
        // The ready sound lies in the podcast work folder, where a command may name it.
        site.dialog.SetTexteDossier(2, QStringLiteral("C:\\Podcast\\"));
        // The song is known to the recorder, but its sound is not on disk: the conversion has no
        // source.
        Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, DbFile::RecorderTracks, 0);
        site.Insert(RecorderTrackRecord::Layout, [](RecordImage& r) {
            r.SetText(RecorderTrackRecord::Code, kSong);
            r.SetText(RecorderTrackRecord::FolderIndex, QStringLiteral("1"));
        });
        Emission();
        Article(kArticle);
        Article(kReal, [](RecordImage& r) {
            r.SetText(PodcastArticleRecord::ArticleSequence, QStringLiteral("00002"));
        });
    }
    void TearDown() override {
        Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, DbFile::RecorderTracks);
        PublicationTest::TearDown();
    }

    UdpHub& Udp() { return site.dialog.Udp(); }
    void Take(const QString& text) { Udp().TakeDatagram(0, QNetworkDatagram(text.toLatin1())); }
    // How many datagrams of kind row 0 counted instead of logging them.
    int Counted(const QString& kind) const {
        static const QRegularExpression line(
            QStringLiteral("UDP: ([0-9,]+) more datagrams? of this kind in the last second: "
                           "(.+); row 0: [0-9,]+; the first, on row 0: "));
        int counted = 0;
        for (const QString& text : LogLinesWith(QStringLiteral(" of this kind "))) {
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch() && m.captured(2) == kind)
                counted += m.captured(1).remove(u',').toInt();
        }
        return counted;
    }

    static inline const QString kReal = QStringLiteral("ART00002");
    CommandHandlerScope handler{&Podcast::UDPArrival};
    CommandReaderScope reader{&Podcast::ReadForQueue};
};

// A thousand commands, each its own work (its zone), fill the queue; their publications stop at
// the conversion. A real command sent once the first has started runs after them although the
// pause after work outlasts the test's wait: none of the thousand paused, and none of them or it
// was dropped. The real one uploads, and the pause follows it.
TEST_F(QueuedPublicationTest, AThousandCommandsWhosePublicationStopsTakeNoPauseNorHoldARealOne) {
    constexpr int kStopped = int(UdpHub::kQueueBound);
    constexpr int kLongPauseMs = 600000;
    Udp().SetCommandPause(kLongPauseMs);
    const UdpTest::MainWindowLoaded loaded;
    const QString stopped = QStringLiteral("<Do:Podcast><ArticleId:ART00001><NoZone:%1>");
    for (int n = 0; n < kStopped; ++n) Take(stopped.arg(n));
    ASSERT_EQ(Udp().UdpCommandQueue().size(), kStopped);
    ASSERT_TRUE(UdpTest::WaitFor([&] { return Udp().UdpCommandQueue().size() < kStopped; }, 60000));

    const QString real = QStringLiteral("<Do:Podcast><ArticleId:ART00002><SoundFile:") + kSound +
                         QStringLiteral(">");
    Take(real);
    const QString realEnd = QStringLiteral("Processing: ") + real + QStringLiteral(": End");
    const auto* pause = Udp().findChild<QTimer*>(QStringLiteral("PauseUDP"));
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(UdpTest::WaitFor(
        [&] { return !LogLinesWith(realEnd).isEmpty() && pause->isActive(); }, 300000));
    EXPECT_EQ(pause->interval(), kLongPauseMs);
    EXPECT_TRUE(Udp().UdpCommandQueue().isEmpty());
    EXPECT_TRUE(LogLinesWith(QStringLiteral("UDP: Queue full")).isEmpty());
    EXPECT_TRUE(LogLinesWith(QStringLiteral("UDP: Dropped: ")).isEmpty());
    // The real one did its work, its end line as the Part writes it.
    EXPECT_TRUE(LogLinesWith(realEnd)[0].endsWith(realEnd));
    EXPECT_EQ(Field(kReal, PodcastArticleRecord::SonPublie), QStringLiteral("O"));
    ExpectUnpublished(kArticle);

    // Each of the thousand ran and stopped at the conversion, its end line saying it takes no
    // pause: written, or past the rows' budget counted with its run.
    site.setup.Unload();
    const QStringList ends =
        LogLinesWith(QStringLiteral(": End: nothing sent, no pause"))
            .filter(QRegularExpression(QStringLiteral("Processing: <Do:Podcast><ArticleId:ART00001>"
                                                      "<NoZone:[0-9]+>: End: nothing sent")));
    EXPECT_EQ(ends.size() + Counted(QStringLiteral("commands refused")), kStopped) << ends.size();
    EXPECT_FALSE(LogLinesWith(QStringLiteral("Err: Convert: Source file not found: ")).isEmpty());
    EXPECT_FALSE(
        LogLinesWith(QStringLiteral("Err: UL: Publication stopped, no sound was made: ART00001"))
            .isEmpty());
}

}  // namespace
