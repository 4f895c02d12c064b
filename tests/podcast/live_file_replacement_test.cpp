// Publishing POD00001's ART00001 over an earlier publication, against FTP servers that fail as
// real ones do, then once more against an ordinary server in their place: after each publication
// Article_ART00001.mp3 holds the earlier sound or the new one, whole (or, where the server refuses
// renames and the upload in place was cut, the publication says the live file is damaged), the
// article is published only with the new one, and once the next session has run the server
// holds nothing under an aside or temporary name.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>

#include "database/record_image.h"
#include "platform/net/ftp_client.h"
#include "state/program_state.h"
#include "support/publication_site.h"

namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

const QString kMp3 = QStringLiteral("Article_ART00001.mp3");
const QString kJpg = QStringLiteral("Article_ART00001.jpg");
const QString kFeed = QStringLiteral("Emission_POD00001.xml");
const QString kTemporary = QStringLiteral(".Article_ART00001.mp3.part");
const QString kAside = QStringLiteral(".Article_ART00001.mp3.old");
// Some thirteen seconds at the slow uplink's pace, over its time-out.
constexpr int kSoundSize = 16 * 1024;
constexpr int kQuotaBytes = 6000;
constexpr int64_t kSlowUplink = 1024;
// Where a case needs the time-out to fire, or to be outlasted: well above the longest silence of
// a sound exchange here (a reply on a loaded machine, a greeting held a second, or the two
// seconds at most that the slow server pauses between its reads, which the system's scheduling
// on a loaded machine lengthens by far less than a second), and below what a case makes the
// server do (a reply held an hour, an upload of some thirteen seconds).
constexpr int kShortTimeoutSeconds = 6;

// What Article_ART00001.mp3 holds once the hostile server's session is over.
enum class Holds {
    Earlier,  // the earlier publication's sound, whole
    New,      // the new sound, whole
    Aside,    // nothing: the earlier sound waits under its aside name for the next session
    Cut,      // the new sound's first bytes: written in place, and cut
};

struct HostileServer {
    const char* name;
    QStringList options;  // ftp_server.py's
    int64_t readLimit;
    int timeoutSeconds;  // 0: the usual one
    Holds holds;
    QStringList lines;      // log lines of the hostile session
    QStringList nextLines;  // log lines of the next session
    bool staleAside = false;
};

QByteArray Sound() {
    QByteArray bytes(kSoundSize, '\0');
    for (int i = 0; i < kSoundSize; ++i) bytes[i] = char((i * 13 + i / 97) & 0xff);
    return bytes;
}

class LiveFileTest : public PublicationTest, public ::testing::WithParamInterface<HostileServer> {};

TEST_P(LiveFileTest, KeepsTheFinalNameWholeAndLeavesNothingAsideAfterTheNextSession) {
    const HostileServer& c = GetParam();
    const QByteArray sound = Sound();
    WriteBytes(site.Native(kSound), sound);
    FtpServer hostile(c.readLimit, c.options);
    const QString folder = hostile.Home() + QStringLiteral("/podcast/");
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral(".")));
    for (const QString& name : {kMp3, kJpg, kFeed}) {
        WriteBytes(folder + name, "earlier " + name.toLatin1());
    }
    if (c.staleAside) WriteBytes(folder + kAside, "a stale aside copy");
    ASSERT_TRUE(hostile.Start());
    Emission([&](RecordImage& r) {
        r.SetText(E::FtpPort, QString::number(hostile.Port()));
        if (c.timeoutSeconds > 0) r.SetText(E::SecondFtpNumber, QString::number(c.timeoutSeconds));
    });
    Article(kArticle);
    Picture(kEmission);
    QList<qint64> shown;
    QObject::connect(panel->FileTransferUL, &Net::FtpClient::OnProgress, panel.get(),
                     [&](const QString& name, qint64, qint64 sent, double) {
                         if (name == kMp3) shown << sent;
                     });
    const QByteArray earlier = "earlier " + kMp3.toLatin1();

    Publish();

    const bool fresh = c.holds == Holds::New;
    switch (c.holds) {
        case Holds::Earlier: EXPECT_EQ(ReadBytes(folder + kMp3), earlier); break;
        case Holds::New: EXPECT_EQ(ReadBytes(folder + kMp3), sound); break;
        case Holds::Aside:
            EXPECT_FALSE(QFile::exists(folder + kMp3));
            EXPECT_EQ(ReadBytes(folder + kAside), earlier);
            break;
        case Holds::Cut: EXPECT_EQ(ReadBytes(folder + kMp3), sound.left(kQuotaBytes)); break;
    }
    EXPECT_EQ(Field(kArticle, A::SonPublie), fresh ? QStringLiteral("O") : QStringLiteral("N"));
    // The server's feed announces the new sound only once it is there.
    if (fresh) {
        EXPECT_TRUE(ReadBytes(folder + kFeed).contains("Article_ART00001.mp3"));
    } else {
        EXPECT_EQ(ReadBytes(folder + kFeed), "earlier " + kFeed.toLatin1());
    }
    // A server that answers nothing more keeps the upload's temporary file too, till next time.
    EXPECT_EQ(QFile::exists(folder + kTemporary), c.holds == Holds::Aside);
    for (const QString& line : c.lines)
        EXPECT_EQ(LogLinesWith(line).size(), 1) << line.toStdString();
    EXPECT_EQ(LogLinesWith(QStringLiteral("UL: TimeOut |NoUL: 0")).isEmpty(),
              !c.lines.contains(QStringLiteral("UL: TimeOut |NoUL: 0")));
    EXPECT_EQ(Program.ListeIncidents[0]
                  .filter(QStringLiteral("live file on the server is damaged"))
                  .size(),
              c.holds == Holds::Cut ? 1 : 0);
    if (c.readLimit > 0) {
        // The panel followed the bytes as they left, not as the system took them in.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_LE(shown.last(), kSoundSize);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [](qint64 sent) { return sent > 0 && sent < kSoundSize / 2; }));
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    }
    ExpectSlotIdle();

    // The next session, with the same server behaving.
    ASSERT_TRUE(hostile.Restart());
    Publish();

    EXPECT_EQ(ReadBytes(folder + kMp3), sound);
    EXPECT_EQ(Field(kArticle, A::SonPublie), QStringLiteral("O"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name),
              (QStringList{kJpg, kMp3, kFeed}));
    for (const QString& line : c.nextLines) {
        EXPECT_EQ(LogLinesWith(line).size(), 1) << line.toStdString();
    }
    ExpectSlotIdle();
}

const QString kWindowsLike = QStringLiteral("--refuse-rnto-existing");
const QString kPutBackNow = QStringLiteral("The earlier file is back under its name: ");
const QString kPutBackLater = QStringLiteral("Put back at the start of this session: ");

INSTANTIATE_TEST_SUITE_P(
    Servers, LiveFileTest,
    ::testing::Values(
        // The set-aside is judged on its own reply: the rename onto the final name follows, on a
        // new connection.
        HostileServer{"DropRightAfterTheSetAside",
                      {kWindowsLike, QStringLiteral("--drop-after"),
                       QStringLiteral("RNTO:.Article_ART00001.mp3.old")},
                      0,
                      0,
                      Holds::New,
                      {},
                      {}},
        // The connection goes once the live file is aside: it is put back on a new one.
        HostileServer{"DropOnceTheLiveFileIsAside",
                      {kWindowsLike, QStringLiteral("--drop-after"),
                       QStringLiteral("RNFR:.Article_ART00001.mp3.part:2")},
                      0,
                      0,
                      Holds::Earlier,
                      {kPutBackNow + QStringLiteral("/podcast/") + kMp3},
                      {}},
        // Nothing answers once the live file is aside: it goes back first thing next session.
        HostileServer{
            "ServerGoneOnceTheLiveFileIsAside",
            {kWindowsLike, QStringLiteral("--die-after"),
             QStringLiteral("RNTO:.Article_ART00001.mp3.old")},
            0,
            0,
            Holds::Aside,
            {QStringLiteral("The earlier file stays under /podcast/") + kAside},
            {kPutBackLater + QStringLiteral("/podcast/") + kAside,
             QStringLiteral("Removed a leftover of an earlier session: /podcast/") + kTemporary}},
        // The rename onto the final name is done at once and answered after the time-out, on a
        // server that greets late: a look on a new connection finds it done.
        HostileServer{"LateAnswerToTheRenameOntoTheFinalName",
                      {kWindowsLike, QStringLiteral("--late-reply"),
                       QStringLiteral("RNTO:Article_ART00001.mp3"),
                       QStringLiteral("--slow-greeting"), QStringLiteral("1")},
                      0,
                      kShortTimeoutSeconds,
                      Holds::New,
                      {QStringLiteral("UL: TimeOut |NoUL: 0"),
                       QStringLiteral("was done, though its answer never came")},
                      {}},
        // A stale aside copy the server will not delete, and no SIZE or MDTM: another aside
        // name, and a look through the listing.
        HostileServer{
            "StaleAsideUndeletableAndNoSize",
            {kWindowsLike, QStringLiteral("--refuse-dele"), QStringLiteral("*.old"),
             QStringLiteral("--refuse"), QStringLiteral("SIZE"), QStringLiteral("--refuse"),
             QStringLiteral("MDTM")},
            0,
            0,
            Holds::New,
            {},
            {QStringLiteral("Removed a leftover of an earlier session: /podcast/") + kAside},
            true},
        HostileServer{"QuotaCutsTheUpload",
                      {kWindowsLike, QStringLiteral("--quota-cut"),
                       kTemporary + QLatin1Char(':') + QString::number(kQuotaBytes)},
                      0,
                      0,
                      Holds::Earlier,
                      {},
                      {}},
        // Only where renames really are refused does the file go in place; cut there, the
        // publication says so, and the feed is left as it was.
        HostileServer{
            "RenamesRefusedAndQuotaCutsTheUploadInPlace",
            {QStringLiteral("--perm"), QStringLiteral("elradmwMT"), QStringLiteral("--quota-cut"),
             kMp3 + QLatin1Char(':') + QString::number(kQuotaBytes)},
            0,
            0,
            Holds::Cut,
            {QStringLiteral("|Rename refused, files are sent under their final names: "),
             QStringLiteral("live file on the server is damaged")},
            {}},
        // The time-out bounds silence, not work.
        HostileServer{"SlowUplinkLongerThanTheTimeOut",
                      {},
                      kSlowUplink,
                      kShortTimeoutSeconds,
                      Holds::New,
                      {},
                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
