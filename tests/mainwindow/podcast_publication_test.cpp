// The main program publishing podcasts from end to end: "<Do:Podcast>" datagrams from 127.0.0.1
// reach a listening row of a running main window, and the station's sounds, converted by the real
// ffmpeg, go with the pictures and the feeds to a real FTP server, or to a local GIE server; the
// article records, the log and the program's answers while a publication waits are checked, and a
// sound that a converter or a montage program did not truly make is never published.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <csignal>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "core/now.h"
#include "core/number_text.h"
#include "core/sound_folders.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "options/frm_setup.h"
#include "options/podcast_settings.h"
#include "platform/ftp/ftp_client.h"
#include "platform/recordmanager/btrcall.h"
#include "state/montage_link.h"
#include "state/program_news.h"
#include "support/demo_site.h"
#include "support/ftp_server.h"
#include "support/gie_server.h"
#include "support/hook_scope.h"
#include "support/loopback_peer.h"
#include "support/path_scope.h"
#include "support/stand_in.h"
#include "support/supervisor.h"
#include "support/tone_wav.h"
#include "system/ini.h"
#include "transfer/montage_driver.h"
#include "transfer/montage_program.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_slot.h"
#include "udp/udp_hub.h"

namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;
using UdpTest::FreeUdpPort;
using UdpTest::kLoopback;
using UdpTest::ListeningRow;
using UdpTest::Supervisor;

constexpr int kBoundMs = 60000;
// Short pauses between queued commands keep each case within a few seconds.
constexpr int kCommandPauseMs = 100;

const QString kMusic = QStringLiteral("C:\\KX_Sons\\Musique\\");
const QString kLocal = QStringLiteral("C:\\KX_Local\\");
const QString kWork = QStringLiteral("C:\\Podcast");
const QString kPicture = QStringLiteral("C:\\Podcast\\Images\\cover.jpg");
const QByteArray kPictureBytes = QByteArray("\xFF\xD8\xFF\xE0 a cover \xFF\xD9", 15);
const QString kFeedFolder = QStringLiteral("C:\\BTRieve\\Data\\PodCast\\XML\\");
const QString kRemoteFolder = QStringLiteral("/podcast");

// The ids are the test's own, so that the samples of the empty base never meet them.
const QString kFtpEmission = QStringLiteral("POD00911");
const QString kItunesEmission = QStringLiteral("POD00912");
const QString kGieEmission = QStringLiteral("POD00913");
const QString kIdleEmission = QStringLiteral("POD00914");

struct Song {
    QString id;
    int64_t durationMs;
};
const Song kFirstSong{QStringLiteral("00000911"), 1000};
const Song kSecondSong{QStringLiteral("00000912"), 1000};

bool IsMp3(const QByteArray& bytes) {
    return bytes.startsWith("ID3") ||
           (bytes.size() > 1 && uchar(bytes[0]) == 0xFF && (uchar(bytes[1]) & 0xE0) == 0xE0);
}

// What an article is made of.
struct ArticleSpec {
    QString id;
    QString emission;
    QString sequence;
    Song song;
    QString mode;             // publication mode digit
    QString published = "N";  // SonPublie
    QString second = {};      // a second song: the sound is then a montage
};

// A running main window on a demo site, with a listening row, the station's sounds as WAV files
// in zone 0's music folder, the podcast work folder, and a real FTP server.
class Station {
public:
    explicit Station(int64_t ftpReadLimit = 0) : ftp(ftpReadLimit) {
        EXPECT_TRUE(QDir(ftp.Home()).mkpath(kRemoteFolder.mid(1)));
        started = ftp.Start();
        EXPECT_TRUE(started) << "the FTP server did not start";
        // Picked right before the start that binds it: another test program may pick the same
        // free port in between.
        row_ = FreeUdpPort();
        WriteBytes(Native(QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder.Ini")),
                   ListeningRow(row_));
        window = demo.Start();
        EXPECT_TRUE(demo.loaded);
        if (!demo.loaded || FrmSetup::Instance() == nullptr) {
            started = false;
            return;
        }
        FrmSetup::Instance()->Udp().SetCommandPause(kCommandPauseMs);
        FrmSetup::Instance()->SetTexteDossier(2, kWork);
        Settings.ZoneSoundFolder[0][0][0] = kMusic;
        Settings.ZoneLocalFolder[0] = kLocal;
        Lib_Systeme::EcritureIni(kLocal + QStringLiteral("QZ_PCX.ini"),
                                 QStringLiteral("Format_Son"), QStringLiteral("Format_Son_In"),
                                 QStringLiteral("2"));
        // The zone's sound extension is read again from the file just written.
        Lib_Public::ResetSoundFolderState();
        WriteBytes(Native(kPicture), kPictureBytes);
        supervisor = std::make_unique<Supervisor>(row_);
    }

    QString Native(const QString& windowsPath) const { return demo.base.site.Native(windowsPath); }

    // A record of layout's file for station 1: inserted, or written over the one of the same
    // key 0.
    void Store(const RecordLayout& layout, const QString& key0,
               const std::function<void(RecordImage&)>& fill) {
        QString key = key0;
        const bool exists =
            Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, key, 0, layout.fileNo,
                                            1, QStringLiteral("Test")) == RecordManager::Status::Ok;
        RecordImage image(layout, Db.DbRecordBuffer[size_t(layout.fileNo)]);
        image.Clear();
        fill(image);
        key = key0;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            0, exists ? RecordManager::Op::Update : RecordManager::Op::Insert, key, 0,
            layout.fileNo, 1, QStringLiteral("Test"));
        EXPECT_EQ(status, RecordManager::Status::Ok)
            << layout.typeName << " " << key0.toStdString();
    }

    // The song: its track and recorder-track records, and its sound, a tone.
    void AddSong(const Song& song) {
        Store(TrackRecord::Layout, song.id, [&](RecordImage& r) {
            r.SetText(TrackRecord::Code, song.id);
            r.SetText(TrackRecord::Title, QStringLiteral("Tone ") + song.id);
        });
        Store(RecorderTrackRecord::Layout, song.id, [&](RecordImage& r) {
            r.SetText(RecorderTrackRecord::Code, song.id);
            r.SetText(RecorderTrackRecord::FolderIndex, QStringLiteral("0"));
        });
        ASSERT_TRUE(QDir().mkpath(Native(kMusic)));
        ASSERT_TRUE(WriteToneWav(Native(kMusic + song.id + QStringLiteral(".wav")), 44100, 2,
                                 song.durationMs, {{440, 0.5, 0, song.durationMs}}));
    }

    void AddEmission(const QString& id, const QString& type, bool active = true,
                     const QString& stations = QString()) {
        Store(E::Layout, id, [&](RecordImage& r) {
            r.SetText(E::EmissionCode, id);
            r.SetText(E::EmissionLabel, QStringLiteral("Emission ") + id);
            r.SetText(E::ChannelDescription, QStringLiteral("Les sons de ") + id);
            r.SetText(E::ChannelLink, QStringLiteral("http://127.0.0.1/podcast"));
            r.SetText(E::ChannelAuthor, QStringLiteral("La station"));
            r.SetText(E::Active, active ? QStringLiteral("O") : QStringLiteral("N"));
            r.SetText(E::FtpServer, QStringLiteral("127.0.0.1"));
            r.SetText(E::FtpPort, QString::number(ftp.Port()));
            r.SetText(E::SecondFtpNumber, QStringLiteral("10"));
            r.SetText(E::FtpUserName, FtpServer::kUser);
            r.SetText(E::FtpPassword, FtpServer::kPassword);
            r.SetText(E::FtpPassiveMode, QStringLiteral("O"));
            r.SetText(E::FtpRemoteFolder, kRemoteFolder);
            r.SetText(E::EmissionType, type);
            r.SetText(E::VariantSetting, QStringLiteral("1"));
            r.SetText(E::Stations, stations);
            r.SetText(E::FeedKind, QStringLiteral("0"));
            r.SetText(E::SameNameFlag, QStringLiteral("0"));
        });
    }

    // The picture of a key: the emission for a standard publication, the article for iTunes.
    void AddPicture(const QString& key) {
        Store(PodcastImageRecord::Layout, key, [&](RecordImage& r) {
            r.SetText(PodcastImageRecord::PictureCode, key);
            r.SetText(PodcastImageRecord::ItemPictureFile, kPicture);
        });
    }

    void AddArticle(const ArticleSpec& a) {
        Store(A::Layout, a.id, [&](RecordImage& r) {
            r.SetText(A::ArticleCode, a.id);
            r.SetText(A::EmissionCode, a.emission);
            r.SetText(A::ArticleSequence, a.sequence);
            r.SetText(A::SongId, a.song.id);
            r.SetText(A::ArticleLabel, QStringLiteral("Article ") + a.id);
            r.SetText(A::Description, QStringLiteral("Le son ") + a.song.id);
            r.SetText(A::PublicationMode, a.mode);
            r.SetText(A::SonPublie, a.published);
            r.SetText(A::SecondSongId, a.second);
            r.SetInt16(A::SoundFormat, 1);
            r.SetInt32(A::SamplingFrequency, 44100);
            r.SetInt16(A::BitRate, 128);
        });
    }

    // The article record as the file holds it now.
    QByteArray Article(const QString& id) {
        QString key = id;
        const int16_t status =
            Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, key, 0,
                                            DbFile::PodcastArticles, 1, QStringLiteral("Test"));
        EXPECT_EQ(status, RecordManager::Status::Ok) << id.toStdString();
        return Db.DbRecordBuffer[size_t(DbFile::PodcastArticles)];
    }
    QString ArticleField(const QString& id, const FieldDef& field) {
        QByteArray bytes = Article(id);
        return RecordImage(A::Layout, bytes).Text(field).trimmed();
    }
    void SetArticleField(const QString& id, const FieldDef& field, const QString& value) {
        // The read just before is the update's position.
        QByteArray& buffer = Db.DbRecordBuffer[size_t(DbFile::PodcastArticles)];
        buffer = Article(id);
        RecordImage(A::Layout, buffer).SetText(field, value);
        QString key = id;
        EXPECT_EQ(
            Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::Update, key, 0,
                                            DbFile::PodcastArticles, 1, QStringLiteral("Test")),
            RecordManager::Status::Ok);
    }

    // A file on the FTP server, read empty when it is not there.
    QByteArray Remote(const QString& name) const {
        return ReadBytes(ftp.Home() + kRemoteFolder + u'/' + name);
    }
    // Every file on the FTP server, by name.
    QMap<QString, QByteArray> RemoteFiles() const {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(ftp.Home() + kRemoteFolder).entryList(QDir::Files)) {
            files.insert(name, Remote(name));
        }
        return files;
    }

    QStringList Log() const { return demo.DailyLogLines(); }

    // Sends the command and runs the main loop until the queue has carried it out.
    bool Run(const QString& command) {
        const QString end =
            QStringLiteral("Processing: ") + UdpHub::Logged(command) + QStringLiteral(": End");
        const qsizetype before = CountWith(Log(), end);
        supervisor->Send(command);
        const bool done = QTest::qWaitFor([&] { return CountWith(Log(), end) > before; }, kBoundMs);
        if (!done) ADD_FAILURE() << Log().join('\n').toStdString();
        return done;
    }

    // Sends a check and runs the main loop until it is answered.
    bool Answers() {
        const int before = supervisor->Answered();
        supervisor->Check();
        return QTest::qWaitFor([&] { return supervisor->Answered() > before; }, kBoundMs);
    }

    quint16 RowPort() const { return row_; }

    DemoSite demo;
    FtpServer ftp;
    bool started = false;
    Frm_Main* window = nullptr;
    std::unique_ptr<Supervisor> supervisor;

private:
    quint16 row_ = 0;
};

// The items of a feed: their guid texts, in feed order. ok is false when the feed does not parse.
struct Feed {
    bool ok = false;
    bool itunesNamespace = false;
    bool channel = false;
    QStringList guids;
    QStringList enclosures;
};

Feed ParseFeed(const QByteArray& bytes) {
    Feed feed;
    pugi::xml_document document;
    feed.ok = document.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!feed.ok) return feed;
    const pugi::xml_node rss = document.child("rss");
    feed.itunesNamespace = !rss.attribute("xmlns:itunes").empty();
    const pugi::xml_node channel = rss.child("channel");
    feed.channel = !channel.empty();
    for (pugi::xml_node item : channel.children("item")) {
        feed.guids << QString::fromUtf8(item.child_value("guid")).trimmed();
        feed.enclosures << QString::fromUtf8(item.child("enclosure").attribute("url").value());
    }
    return feed;
}

TEST(PodcastPublication, AnFtpEmissionSendsSoundPictureAndFeedAndMarksTheArticle) {
    Station station;
    ASSERT_TRUE(station.started);
    ASSERT_NO_FATAL_FAILURE(station.AddSong(kFirstSong));
    station.AddEmission(kFtpEmission, QStringLiteral("1"));
    station.AddPicture(kFtpEmission);
    const QString article = QStringLiteral("ART00911");
    station.AddArticle({article, kFtpEmission, QStringLiteral("00001"), kFirstSong, "1"});

    ASSERT_TRUE(station.Run(QStringLiteral("<Do:Podcast><EmissionId:") + kFtpEmission + u'>'));

    EXPECT_TRUE(IsMp3(station.Remote(QStringLiteral("Article_ART00911.mp3"))));
    EXPECT_EQ(station.Remote(QStringLiteral("Article_ART00911.jpg")), kPictureBytes);
    const QByteArray sent = station.Remote(QStringLiteral("Emission_POD00911.xml"));
    EXPECT_EQ(sent, ReadBytes(station.Native(kFeedFolder + kFtpEmission + QStringLiteral(".xml"))));
    const Feed feed = ParseFeed(sent);
    ASSERT_TRUE(feed.ok) << sent.toStdString();
    const QString guid = station.ArticleField(article, A::Guid);
    EXPECT_FALSE(guid.isEmpty());
    EXPECT_EQ(feed.guids, QStringList{guid});

    EXPECT_EQ(station.ArticleField(article, A::SonPublie), QStringLiteral("O"));
    EXPECT_EQ(station.ArticleField(article, A::LastPublicationDate),
              Lib_Public::D2S(Lib_Public::Now()));
    EXPECT_EQ(station.ArticleField(article, A::PublishedFileName),
              QStringLiteral("Emission_POD00911"));
    const QStringList log = station.Log();
    EXPECT_EQ(CountWith(log, QStringLiteral("UL: Update Publication Date to: ")), 1);
    EXPECT_EQ(CountWith(log, QStringLiteral("Err: ")), 0)
        << log.filter("Err: ").join('\n').toStdString();
}

TEST(PodcastPublication, ASecondArticleAddsAnItemAndARepublicationRewritesItsOwn) {
    Station station;
    ASSERT_TRUE(station.started);
    ASSERT_NO_FATAL_FAILURE(station.AddSong(kFirstSong));
    ASSERT_NO_FATAL_FAILURE(station.AddSong(kSecondSong));
    station.AddEmission(kFtpEmission, QStringLiteral("1"));
    station.AddPicture(kFtpEmission);
    station.AddArticle(
        {QStringLiteral("ART00911"), kFtpEmission, QStringLiteral("00001"), kFirstSong, "1"});
    const QString feedName = QStringLiteral("Emission_POD00911.xml");

    ASSERT_TRUE(station.Run(QStringLiteral("<Do:Podcast><ArticleId:ART00911>")));
    ASSERT_EQ(ParseFeed(station.Remote(feedName)).guids.size(), 1);

    station.AddArticle(
        {QStringLiteral("ART00912"), kFtpEmission, QStringLiteral("00002"), kSecondSong, "1"});
    ASSERT_TRUE(station.Run(QStringLiteral("<Do:Podcast><ArticleId:ART00912>")));
    const Feed two = ParseFeed(station.Remote(feedName));
    ASSERT_TRUE(two.ok);
    const QStringList guids{station.ArticleField(QStringLiteral("ART00911"), A::Guid),
                            station.ArticleField(QStringLiteral("ART00912"), A::Guid)};
    EXPECT_EQ(QSet<QString>(two.guids.begin(), two.guids.end()),
              QSet<QString>(guids.begin(), guids.end()));
    EXPECT_TRUE(IsMp3(station.Remote(QStringLiteral("Article_ART00912.mp3"))));

    ASSERT_TRUE(station.Run(QStringLiteral("<Do:Podcast><ArticleId:ART00912>")));
    const Feed again = ParseFeed(station.Remote(feedName));
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.guids, two.guids);
    EXPECT_EQ(station.ArticleField(QStringLiteral("ART00911"), A::Guid), guids[0]);
    EXPECT_EQ(station.ArticleField(QStringLiteral("ART00912"), A::Guid), guids[1]);
    EXPECT_EQ(CountWith(station.Log(), QStringLiteral("UL: Update Publication Date to: ")), 3);
}

TEST(PodcastPublication, AnItunesEmissionSendsAFullItunesFeed) {
    Station station;
    ASSERT_TRUE(station.started);
    ASSERT_NO_FATAL_FAILURE(station.AddSong(kFirstSong));
    ASSERT_NO_FATAL_FAILURE(station.AddSong(kSecondSong));
    station.AddEmission(kItunesEmission, QStringLiteral("5"));
    station.AddArticle(
        {QStringLiteral("ART00921"), kItunesEmission, QStringLiteral("00001"), kFirstSong, "1"});
    station.AddArticle(
        {QStringLiteral("ART00922"), kItunesEmission, QStringLiteral("00002"), kSecondSong, "1"});
    station.AddPicture(QStringLiteral("ART00922"));

    ASSERT_TRUE(station.Run(QStringLiteral("<Do:Podcast><EmissionId:") + kItunesEmission + u'>'));

    for (const QString& id : {QStringLiteral("ART00921"), QStringLiteral("ART00922")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(
            IsMp3(station.Remote(QStringLiteral("Article_") + id + QStringLiteral(".mp3"))));
        EXPECT_EQ(station.ArticleField(id, A::SonPublie), QStringLiteral("O"));
    }
    // The picture of the article that has one.
    EXPECT_EQ(station.Remote(QStringLiteral("Article_ART00922.jpg")), kPictureBytes);
    EXPECT_TRUE(station.Remote(QStringLiteral("Article_ART00921.jpg")).isEmpty());
    const QByteArray sent = station.Remote(QStringLiteral("Emission_POD00912.xml"));
    EXPECT_EQ(sent,
              ReadBytes(station.Native(kFeedFolder + kItunesEmission + QStringLiteral(".xml"))));
    const Feed feed = ParseFeed(sent);
    ASSERT_TRUE(feed.ok) << sent.toStdString();
    EXPECT_TRUE(feed.itunesNamespace);
    EXPECT_TRUE(feed.channel);
    EXPECT_EQ(feed.guids.size(), 2);
    EXPECT_EQ(CountWith(station.Log(), QStringLiteral("Podcast: POD00912: ITunes")), 1);
}

TEST(PodcastPublication, AGieEmissionPostsTheSoundAndIsMarkedOnlyWhenTheServerTookIt) {
    struct Case {
        const char* name;
        int status;
        QString published;
    };
    const Case cases[] = {{"accepted", 200, QStringLiteral("O")},
                          {"server error", 500, QStringLiteral("N")}};
    Station station;
    ASSERT_TRUE(station.started);
    ASSERT_NO_FATAL_FAILURE(station.AddSong(kFirstSong));
    // The kind of feed of a GIE emission plays no part.
    station.AddEmission(kGieEmission, QStringLiteral("10"));
    const QString article = QStringLiteral("ART00931");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GieServer gie(c.status);
        FrmSetup::Instance()->Podcast().SetTextePodcastGIE(0, QStringLiteral("R42"));
        FrmSetup::Instance()->Podcast().SetTextePodcastGIE(1, gie.Url());
        station.AddArticle({article, kGieEmission, QStringLiteral("00001"), kFirstSong, "1"});

        ASSERT_TRUE(station.Run(QStringLiteral("<Do:Podcast><EmissionId:") + kGieEmission + u'>'));

        const auto posts = gie.Posts();
        ASSERT_EQ(posts.size(), 1u);
        ASSERT_FALSE(posts[0].empty());
        const GieServer::Field& audio = posts[0].back();
        EXPECT_EQ(audio.name, "audio");
        const QByteArray sound = QByteArray::fromStdString(audio.content);
        EXPECT_TRUE(IsMp3(sound));
        EXPECT_EQ(sound, ReadBytes(station.Native(kWork + QStringLiteral("\\Convert\\") +
                                                  QString::fromStdString(audio.filename))));
        EXPECT_EQ(station.ArticleField(article, A::SonPublie), c.published);
    }
    EXPECT_TRUE(station.Remote(QStringLiteral("Emission_POD00913.xml")).isEmpty());
}

TEST(PodcastPublication, RefusalsAndRewritesAreLogged) {
    Station station;
    ASSERT_TRUE(station.started);
    ASSERT_NO_FATAL_FAILURE(station.AddSong(kFirstSong));
    station.AddEmission(kIdleEmission, QStringLiteral("1"), false);
    station.AddEmission(kFtpEmission, QStringLiteral("1"));
    station.AddArticle(
        {QStringLiteral("ART00941"), kIdleEmission, QStringLiteral("00001"), kFirstSong, "1"});
    station.AddArticle(
        {QStringLiteral("ART00942"), kFtpEmission, QStringLiteral("00001"), kFirstSong, "2", "O"});
    struct Case {
        const char* name;
        QString command;
        QString line;
    };
    const Case cases[] = {
        {"notice of a podcast sound",
         QStringLiteral("<POD:C:\\KX_Sons\\Musique\\00000919_Podcast.mp3>"),
         QStringLiteral("Podcast: Change: <POD:C:\\KX_Sons\\Musique\\00000919_Podcast.mp3> |To: "
                        "<Do:Podcast><SongId:00000919>")},
        {"inactive emission", QStringLiteral("<Do:Podcast><EmissionId:POD00914>"),
         QStringLiteral("Podcast: POD00914: Unable to Podcast: Not active")},
        {"published once already", QStringLiteral("<Do:Podcast><ArticleId:ART00942>"),
         QStringLiteral("Podcast: POD00911: Unable to Podcast: PbTBtrBuf044.SonPublie = OUI")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(station.Run(c.command));
        EXPECT_EQ(CountWith(station.Log(), c.line), 1);
    }
    // Nothing went to the server and no article was marked.
    EXPECT_TRUE(QDir(station.ftp.Home() + kRemoteFolder).isEmpty());
    EXPECT_EQ(station.ArticleField(QStringLiteral("ART00941"), A::SonPublie), QStringLiteral("N"));
    EXPECT_EQ(CountWith(station.Log(), QStringLiteral("UL: Update Publication Date to: ")), 0);
}

TEST(PodcastPublication, AServerGoneLeavesTheArticleUnpublishedAndTheOldFeedIntact) {
    Station station;
    ASSERT_TRUE(station.started);
    ASSERT_NO_FATAL_FAILURE(station.AddSong(kFirstSong));
    station.AddEmission(kFtpEmission, QStringLiteral("1"));
    const QString article = QStringLiteral("ART00951");
    station.AddArticle({article, kFtpEmission, QStringLiteral("00001"), kFirstSong, "1"});
    const QString command = QStringLiteral("<Do:Podcast><ArticleId:ART00951>");
    ASSERT_TRUE(station.Run(command));
    const QByteArray feed = station.Remote(QStringLiteral("Emission_POD00911.xml"));
    ASSERT_EQ(ParseFeed(feed).guids.size(), 1);

    station.SetArticleField(article, A::SonPublie, QStringLiteral("N"));
    station.ftp.Stop();
    ASSERT_TRUE(station.Run(command));

    EXPECT_EQ(station.ArticleField(article, A::SonPublie), QStringLiteral("N"));
    EXPECT_EQ(station.Remote(QStringLiteral("Emission_POD00911.xml")), feed);
    const QStringList log = station.Log();
    EXPECT_GE(CountWith(log, QStringLiteral("Err: UL: FTP: Fail to connect: ")), 1);
    // Nothing goes to a connection that failed: the feed is neither written nor sent.
    EXPECT_EQ(CountWith(log, QStringLiteral("UL: Not sent, the connection to the server "
                                            "failed: ") +
                                 kFeedFolder + kFtpEmission + QStringLiteral(".xml")),
              1);
    EXPECT_EQ(CountWith(log, QStringLiteral("UL: Update Publication Date to: ")), 1);
    EXPECT_TRUE(station.Answers());
}

// Where a publication is caught while it waits.
enum class During { Conversion, Transfer };
// What comes then.
enum class Then { CheckAndCommand, Quit };

struct HostileCase {
    const char* name;
    During during;
    Then then;
};

// Calls act once, from inside the first wait of the kind asked: the conversion (its work copy is
// on the disk from before the converter starts until it has ended) or the sound's transfer (its
// progress arrives only while the upload is waited for).
class Catch {
public:
    Catch(Station& station, During during, std::function<void()> act) : act_(std::move(act)) {
        if (during == During::Transfer) {
            QObject::connect(Lib_UL::Panel(0).FileTransferUL, &Net::FtpClient::OnProgress, &guard_,
                             [this] { Fire(); });
            return;
        }
        const QString folder = station.Native(kWork + QStringLiteral("\\Convert"));
        QObject::connect(&poll_, &QTimer::timeout, &guard_, [this, folder] {
            if (!QDir(folder).entryList({QStringLiteral("*.mp2")}, QDir::Files).isEmpty()) Fire();
        });
        poll_.start(2);
    }
    bool Fired() const { return fired_; }

private:
    void Fire() {
        if (fired_) return;
        fired_ = true;
        poll_.stop();
        act_();
    }

    std::function<void()> act_;
    QObject guard_;
    QTimer poll_;
    bool fired_ = false;
};

// Where a line holding text first is, -1 when nowhere.
qsizetype IndexOf(const QStringList& lines, const QString& text) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(text)) return i;
    }
    return -1;
}

TEST(PodcastPublication, CommandsChecksAndAQuitDuringAPublicationWaitForItsEnd) {
    const HostileCase cases[] = {
        {"check and command during the conversion", During::Conversion, Then::CheckAndCommand},
        {"check and command during the transfer", During::Transfer, Then::CheckAndCommand},
        {"quit during the conversion", During::Conversion, Then::Quit},
        {"quit during the transfer", During::Transfer, Then::Quit},
    };
    constexpr int kRounds = 2;
    // A sound long enough to be caught while it converts and while it goes to the slow server.
    const Song longSong{QStringLiteral("00000961"), 6000};
    const QString first = QStringLiteral("<Do:Podcast><ArticleId:ART00961>");
    const QString second = QStringLiteral("<Do:Podcast><ArticleId:ART00962>");
    const auto processing = [](const QString& command, const char* step) {
        return QStringLiteral("Processing: ") + UdpHub::Logged(command) + QLatin1String(step);
    };
    for (const HostileCase& c : cases) {
        for (int round = 1; round <= kRounds; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            // A quit must land while the server still reads the sound: slower for those.
            Station station(c.then == Then::Quit ? 16 * 1024 : 64 * 1024);
            ASSERT_TRUE(station.started);
            ASSERT_NO_FATAL_FAILURE(station.AddSong(longSong));
            ASSERT_NO_FATAL_FAILURE(station.AddSong(kSecondSong));
            station.AddEmission(kFtpEmission, QStringLiteral("1"));
            station.AddArticle(
                {QStringLiteral("ART00961"), kFtpEmission, QStringLiteral("00001"), longSong, "1"});
            station.AddArticle({QStringLiteral("ART00962"), kFtpEmission, QStringLiteral("00002"),
                                kSecondSong, "1"});

            bool answeredInside = false;
            station.supervisor->onAnswer = [&] {
                answeredInside = CountWith(station.Log(), processing(first, ": End")) == 0;
            };
            int ends = 0;
            QObject guard;
            QObject::connect(&ProgramNews::Instance(), &ProgramNews::ProcessEndAsked, &guard,
                             [&](int) { ++ends; });
            Catch caught(station, c.during, [&] {
                station.supervisor->Check();
                station.supervisor->Send(second);
                if (c.then == Then::Quit) station.window->MnuQuitter->trigger();
            });
            station.supervisor->Send(first);

            if (c.then == Then::CheckAndCommand) {
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return CountWith(station.Log(), processing(second, ": End")) > 0; },
                    kBoundMs));
                EXPECT_TRUE(caught.Fired());
                EXPECT_TRUE(answeredInside);
                const QStringList log = station.Log();
                EXPECT_LT(IndexOf(log, processing(first, ": End")),
                          IndexOf(log, processing(second, ": Start")));
                for (const QString& id : {QStringLiteral("ART00961"), QStringLiteral("ART00962")}) {
                    EXPECT_EQ(station.ArticleField(id, A::SonPublie), QStringLiteral("O"));
                }
                EXPECT_EQ(
                    ParseFeed(station.Remote(QStringLiteral("Emission_POD00911.xml"))).guids.size(),
                    2);
                continue;
            }
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !Program.FrmMainLoaded && ends > 0; }, kBoundMs));
            EXPECT_TRUE(caught.Fired());
            EXPECT_FALSE(DemoSite::AnyBaseFileOpen());
            // The close stops the converter and the transfer under way: the publication ends
            // without its sound on the server, sends no feed and marks nothing; then the program
            // ends, without the command that waited.
            const QStringList log = station.Log();
            EXPECT_EQ(IndexOf(log, QStringLiteral("UL: Update Publication Date")), -1);
            if (c.during == During::Conversion) {
                EXPECT_EQ(
                    CountWith(log,
                              QStringLiteral(
                                  "Err: Convert: Converter stopped, the program is closing: ")),
                    1);
            }
            EXPECT_LT(IndexOf(log, processing(first, ": End")),
                      IndexOf(log, QStringLiteral("Pervasive Files: Closed")));
            EXPECT_EQ(
                CountWith(log, QStringLiteral("UDP: Not processed, the program is closing: ") +
                                   UdpHub::Named(second)),
                1);
            EXPECT_EQ(CountWith(log, processing(second, ": Start")), 0);
            const QByteArray sent = station.Remote(QStringLiteral("Article_ART00961.mp3"));
            if (c.during == During::Conversion) {
                EXPECT_FALSE(IsMp3(sent));
            } else {
                // What left before the cancel may be there, never the whole sound.
                const QFileInfoList converted =
                    QDir(station.Native(kWork + QStringLiteral("\\Convert")))
                        .entryInfoList({QStringLiteral("*.mp3")}, QDir::Files);
                ASSERT_EQ(converted.size(), 1);
                EXPECT_LT(sent.size(), converted.first().size());
            }
            EXPECT_TRUE(station.Remote(QStringLiteral("Emission_POD00911.xml")).isEmpty());
        }
    }
}

// The count of lines holding text that a publication added to the log (before: the log then).
qsizetype Added(const QStringList& before, const QStringList& after, const QString& text) {
    return CountWith(after, text) - CountWith(before, text);
}

// The server's files, the feed first, as an earlier publication of the emission left them; a
// failed publication must leave them so.
void ExpectServerUnchanged(const Station& station, const QMap<QString, QByteArray>& sent) {
    const QString feed = QStringLiteral("Emission_POD00911.xml");
    EXPECT_TRUE(station.Remote(feed) == sent.value(feed)) << "the feed on the server changed";
    const QMap<QString, QByteArray> now = station.RemoteFiles();
    EXPECT_TRUE(now == sent) << "on the server: " << now.keys().join(u' ').toStdString();
}

// The FTP emission with its picture, and article (its sound the first song, converted) published
// once: sent gets the server's files then, the emission's feed among them.
void PublishOnce(Station& station, const QString& article, QMap<QString, QByteArray>& sent) {
    ASSERT_NO_FATAL_FAILURE(station.AddSong(kFirstSong));
    station.AddEmission(kFtpEmission, QStringLiteral("1"));
    station.AddPicture(kFtpEmission);
    station.AddArticle({article, kFtpEmission, QStringLiteral("00001"), kFirstSong, "1"});
    ASSERT_TRUE(station.Run(QStringLiteral("<Do:Podcast><ArticleId:") + article + u'>'));
    ASSERT_EQ(station.ArticleField(article, A::SonPublie), QStringLiteral("O"));
    sent = station.RemoteFiles();
    ASSERT_EQ(ParseFeed(sent.value(QStringLiteral("Emission_POD00911.xml"))).guids.size(), 1);
}

TEST(PodcastPublication, AConversionWithoutAWholeSoundSendsNothingAndLeavesTheArticleAsItWas) {
    Station station;
    ASSERT_TRUE(station.started);
    // Conversions are named to the second: a pause of a second or more between commands, as the
    // program's own, keeps each one's sound apart from the one before.
    FrmSetup::Instance()->Udp().SetCommandPause(1000);
    const QString article = QStringLiteral("ART00971");
    QMap<QString, QByteArray> sent;
    ASSERT_NO_FATAL_FAILURE(PublishOnce(station, article, sent));
    const QByteArray published = station.Article(article);
    const QString command = QStringLiteral("<Do:Podcast><ArticleId:ART00971>");
    const QString convertFolder = station.Native(kWork + QStringLiteral("\\Convert"));
    const QStringList converted = QDir(convertFolder).entryList(QDir::Files);

    // The real converter made that sound. Stand-ins for it follow, first on the PATH: they end
    // well and leave no whole sound at the target, their last argument.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    ASSERT_FALSE(ffmpeg.isEmpty());
    const QString noSound =
        QStringLiteral("Err: Convert: Target file holds no sound (not a sound file): ");
    struct Case {
        const char* name;
        QString end;
        QString line;  // the end of the line that says why, up to the target's folder
    };
    const Case cases[] = {
        {"a few bytes", QStringLiteral("printf partial > \"$out\""), noSound},
        {"an MP3 of no sound",
         QStringLiteral(
             "exec '%1' -nostdin -v error -y -f lavfi -i anullsrc=r=44100:cl=stereo -t 0 "
             "-c:a libmp3lame -f mp3 \"$out\"")
             .arg(ffmpeg),
         noSound},
        // What a full disk leaves: the converter's MP3 cut short, and a trailer it could not
        // write; the converter still ends well.
        {"an MP3 cut short",
         QStringLiteral(
             "'%1' \"$@\"; head -c $(($(wc -c < \"$out\") / 2)) \"$out\" > \"$out.cut\"; "
             "mv \"$out.cut\" \"$out\"; "
             "echo \"Error writing trailer of $last: No space left on device\" >&2; "
             "exit 0")
             .arg(ffmpeg),
         // The decode finds it short, and the converter's words say why.
         QStringLiteral("s decoded: No space left on device): ")},
    };
    const QString bin = station.demo.base.site.Root() + QStringLiteral("/bin");
    const QString program = bin + QStringLiteral("/ffmpeg");
    const PathScope path(bin, false);
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteStandIn(program, ConverterStandIn(c.end.toUtf8() + '\n')));
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            const QStringList before = station.Log();

            ASSERT_TRUE(station.Run(command));

            const QStringList log = station.Log();
            // The one line that says why, then the publication's own: it had no file to send.
            EXPECT_EQ(Added(before, log, QStringLiteral("Err: ")), 2)
                << log.mid(before.size() - 1)
                       .filter(QStringLiteral("Err: "))
                       .join('\n')
                       .toStdString();
            EXPECT_EQ(Added(before, log, c.line + QStringLiteral("C:\\Podcast\\Convert\\Convert_")),
                      1);
            EXPECT_EQ(Added(before, log,
                            QStringLiteral("Err: UL: Publication stopped, no sound was made: ") +
                                article),
                      1);
            EXPECT_EQ(Added(before, log, QStringLiteral("File to upload not found")), 0);
            EXPECT_EQ(Added(before, log, QStringLiteral("Try to Upload: FTP: ")), 0);
            EXPECT_EQ(Added(before, log, QStringLiteral("UL: Update Publication Date to: ")), 0);
            EXPECT_TRUE(station.Article(article) == published) << "the article was written";
            ExpectServerUnchanged(station, sent);
            EXPECT_EQ(QDir(convertFolder).entryList(QDir::Files).join(u' ').toStdString(),
                      converted.join(u' ').toStdString());
        }
    }
}

// The montage program's stand-in: it announces itself from its own socket, as the real program
// does, answers its loads and its mix, then writes part of its export and never says it is done;
// it ends on its unload. WORK_FOLDER: the native podcast work folder.
constexpr const char* kSilentExport = R"py(#!/usr/bin/python3
import os, re, socket, sys

def token(text, key):
    return re.search("<" + key + ":([^>]*)>", text, re.I).group(1)

tokens = sys.argv[1]
driver = (token(tokens, "IP"), int(token(tokens, "Port")))
folder = token(tokens, "Folder")
own = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
own.bind(("127.0.0.1", 0))
own.settimeout(60)
own.sendto(b"<Receipt:Ok><IP:127.0.0.1><Port:%d>" % own.getsockname()[1], driver)
while True:
    command = own.recv(65536).decode("cp1252")
    if command.startswith("<Do:Load>"):
        own.sendto(b"<Load:True><Track:%s>" % token(command, "Track").encode(), driver)
    elif command.startswith("<Do:Mixe>"):
        own.sendto(b"<Mixe:True>", driver)
    elif command.startswith("<Do:SaveAs>"):
        target = token(command, "SoundFile")[len(folder):].split("\\")
        with open(os.path.join("WORK_FOLDER", *target), "wb") as part:
            part.write(b"ID3\x04\x00\x00\x00\x00")
    elif command.startswith("<Do:Unload>"):
        own.sendto(b"<UnLoad:True>", driver)
        break
)py";

TEST(PodcastPublication, AStrangersSaveReplyIsDroppedAndTheUnconfirmedMontageIsNotPublished) {
    Lib_Montage::MontageTimings timings;
    timings.AnnounceMs = 10000;
    timings.LoadMs = 10000;
    timings.MixMs = 10000;
    timings.SaveMs = 1500;
    timings.UnloadMs = 5000;
    timings.PauseMs = 100;
    timings.StopRoundMs = 2000;
    // After the station: its site starts a fresh run, which gives the program's own waits back.
    Station station;
    const MontageTimingsScope shorter(timings);
    ASSERT_TRUE(station.started);
    QMap<QString, QByteArray> sent;
    ASSERT_NO_FATAL_FAILURE(PublishOnce(station, QStringLiteral("ART00981"), sent));
    ASSERT_NO_FATAL_FAILURE(station.AddSong(kSecondSong));

    const QString montaged = QStringLiteral("ART00982");
    station.AddArticle(
        {montaged, kFtpEmission, QStringLiteral("00002"), kFirstSong, "1", "N", kSecondSong.id});
    const QString program = station.Native(Lib_Montage::MontageProgramPath());
    ASSERT_TRUE(
        WriteStandIn(program, QString::fromLatin1(kSilentExport)
                                  .replace(QStringLiteral("WORK_FOLDER"), station.Native(kWork))
                                  .toUtf8()));
    // A stranger says the export is done, once for each montage program while it saves.
    UdpTest::Peer stranger;
    int64_t answered = 0;
    int strangerReplies = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!MontageLink.MontageWaiting ||
            MontageLink.MontageExpected != QStringLiteral("<SaveAs:") ||
            MontageLink.MontageProcessId == answered) {
            return;
        }
        answered = MontageLink.MontageProcessId;
        ++strangerReplies;
        stranger.Send(station.RowPort(), QStringLiteral("<SaveAs:True>"));
    });
    watch.start(5);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const QStringList before = station.Log();
        const int repliesBefore = strangerReplies;

        ASSERT_TRUE(station.Run(QStringLiteral("<Do:Podcast><ArticleId:ART00982>")));

        const QStringList log = station.Log();
        // The montage and its one retry, each caught while it saved, each saying why.
        EXPECT_EQ(strangerReplies - repliesBefore, 2);
        EXPECT_EQ(Added(before, log, QStringLiteral("UDP: Launch: ")), 2);
        EXPECT_EQ(Added(before, log,
                        QStringLiteral("UDP: Dropped: <SaveAs:True> |sender 127.0.0.1:%1 is not "
                                       "the montage program 127.0.0.1:")
                            .arg(stranger.Port())),
                  2);
        EXPECT_EQ(Added(before, log, QStringLiteral("UDP: Receipted string: <SaveAs:")), 0);
        EXPECT_EQ(Added(before, log,
                        QStringLiteral("UDP: Err: File not confirmed: ") + kWork +
                            QStringLiteral("\\Montage\\Montage_")),
                  2);
        EXPECT_EQ(Added(before, log, QStringLiteral("UDP: File created: ")), 0);
        // Those two, and the publication's own: it had no file to send.
        EXPECT_EQ(Added(before, log, QStringLiteral("Err: ")), 3);
        EXPECT_EQ(
            Added(before, log,
                  QStringLiteral("Err: UL: Publication stopped, no sound was made: ") + montaged),
            1);
        EXPECT_EQ(Added(before, log, QStringLiteral("File to upload not found")), 0);
        EXPECT_EQ(Added(before, log, QStringLiteral("Try to Upload: FTP: ")), 0);
        EXPECT_EQ(Added(before, log, QStringLiteral("UL: Update Publication Date to: ")), 0);
        EXPECT_EQ(station.ArticleField(montaged, A::SonPublie), QStringLiteral("N"));
        EXPECT_EQ(station.ArticleField(montaged, A::LastPublicationDate), QString());
        ExpectServerUnchanged(station, sent);
        EXPECT_FALSE(Lib_Montage::MontageProgramRunning());
    }
}

// The montage program's stand-in that takes its tracks and then mixes for ever: a stop comes
// while the driver waits for the mix. It ends on its stop, or after a minute alone.
constexpr const char* kEndlessMix = R"py(#!/usr/bin/python3
import re, socket, sys

def token(text, key):
    return re.search("<" + key + ":([^>]*)>", text, re.I).group(1)

tokens = sys.argv[1]
driver = (token(tokens, "IP"), int(token(tokens, "Port")))
own = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
own.bind(("127.0.0.1", 0))
own.settimeout(60)
own.sendto(b"<Receipt:Ok><IP:127.0.0.1><Port:%d>" % own.getsockname()[1], driver)
while True:
    command = own.recv(65536).decode("cp1252")
    if command.startswith("<Do:Load>"):
        own.sendto(b"<Load:True><Track:%s>" % token(command, "Track").encode(), driver)
)py";

TEST(PodcastPublication, AStopDuringItsMontageLogsThatThePublicationWasStopped) {
    Lib_Montage::MontageTimings timings;
    timings.AnnounceMs = 30000;
    timings.LoadMs = 30000;
    timings.MixMs = 60000;
    timings.PauseMs = 100;
    timings.StopRoundMs = 2000;
    const QString article = QStringLiteral("ART00991");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Station station;
        const MontageTimingsScope longMix(timings);
        ASSERT_TRUE(station.started);
        ASSERT_NO_FATAL_FAILURE(station.AddSong(kFirstSong));
        ASSERT_NO_FATAL_FAILURE(station.AddSong(kSecondSong));
        station.AddEmission(kFtpEmission, QStringLiteral("1"));
        station.AddPicture(kFtpEmission);
        station.AddArticle(
            {article, kFtpEmission, QStringLiteral("00001"), kFirstSong, "1", "N", kSecondSong.id});
        const QString program = station.Native(Lib_Montage::MontageProgramPath());
        ASSERT_TRUE(WriteStandIn(program, QByteArray(kEndlessMix)));
        // The stop comes once the driver waits for the mix.
        bool stopped = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (stopped || !MontageLink.MontageWaiting ||
                MontageLink.MontageExpected != QStringLiteral("<Mixe:")) {
                return;
            }
            stopped = true;
            std::raise(SIGTERM);
        });
        watch.start(5);
        station.supervisor->Send(QStringLiteral("<Do:Podcast><ArticleId:") + article + u'>');
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return stopped && !Program.FrmMainLoaded && EmptyBaseSite::EndedWith() >= 0; },
            kBoundMs));
        watch.stop();

        const QStringList log = station.Log();
        EXPECT_EQ(CountWith(log, QStringLiteral("Form closed by the Taskmanager")), 1);
        EXPECT_EQ(CountWith(log, QStringLiteral(
                                     "Err: UL: Publication stopped, the program is closing: ") +
                                     article),
                  1);
        EXPECT_EQ(CountWith(log, QStringLiteral("File to upload not found")), 0);
        EXPECT_EQ(CountWith(log, QStringLiteral("Try to Upload: FTP: ")), 0);
        EXPECT_EQ(CountWith(log, QStringLiteral("UL: Update Publication Date")), 0);
        EXPECT_LT(IndexOf(log, QStringLiteral("Err: UL: Publication stopped")),
                  IndexOf(log, QStringLiteral("Pervasive Files: Closed")));
        EXPECT_FALSE(Lib_Montage::MontageProgramRunning());
    }
}

}  // namespace
