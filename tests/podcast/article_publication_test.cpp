// The publication of one article against a real FTP server on 127.0.0.1: the names its files take
// on the server, the GUID it is given once, the write-back only after everything arrived, and the
// emissions and articles it refuses. The sound is a ready file, so no converter runs here.
#include "podcast/article_publication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <map>
#include <pugixml.hpp>

#include "options/frm_setup.h"
#include "options/podcast_settings.h"
#include "podcast/ftp_publication.h"
#include "support/hook_scope.h"
#include "support/publication_site.h"
#include "support/time_zone_scope.h"
#include "transfer/podcast_gie_page.h"

namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

// The sound and picture share the article's remote sound name, or Article_ plus the article id
// when that is blank. The feed has its own rule: with the same-name flag "1" it takes the
// article's name too, even though the emission names "feed"; with "0" it takes the emission's
// remote feed name, or Emission_ plus the emission id when that is blank.
TEST_F(PublicationTest, TheFilesTakeTheNamesTheRecordsGiveThem) {
    struct Case {
        const char* name;
        const char* remoteSound;  // the article's remote sound name
        const char* sameName;
        const char* feedKind;
        const char* remoteFeed;  // the emission's remote feed name
        QString sound;
        bool picture;
        QStringList sent;
        const char* publishedName;
    };
    // The only sound here that is not an .mp3: the second case expects Show.wav, so the extension
    // on the server has to come from the sound file and not from a constant.
    const QString wav = QStringLiteral("C:\\Podcast\\Ready.wav");
    const Case cases[] = {
        {"named after the ids",
         "",
         "0",
         "0",
         "",
         kSound,
         true,
         {"Article_ART00001.jpg", "Article_ART00001.mp3", "Emission_POD00001.xml"},
         "Emission_POD00001"},
        {"one name for all three",
         "Show",
         "1",
         "0",
         "feed",
         wav,
         true,
         {"Show.jpg", "Show.wav", "Show.xml"},
         "Show"},
        {"the emission's feed name",
         "Show",
         "0",
         "0",
         "feed",
         kSound,
         true,
         {"Show.jpg", "Show.mp3", "feed.xml"},
         "feed"},
        {"no feed",
         "",
         "0",
         "5",
         "",
         kSound,
         true,
         {"Article_ART00001.jpg", "Article_ART00001.mp3"},
         "Article_ART00001"},
        {"no picture",
         "",
         "0",
         "0",
         "",
         kSound,
         false,
         {"Article_ART00001.mp3", "Emission_POD00001.xml"},
         "Emission_POD00001"},
    };
    WriteBytes(site.Native(wav), kSoundBytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a fresh server folder and fresh records.
        QDir(server.Home() + QStringLiteral("/podcast")).removeRecursively();
        // The folder has to be put back before the next case, since a publication does not create
        // the remote folder it is told to use; without it nothing would arrive.
        ASSERT_TRUE(QDir(server.Home()).mkpath(QStringLiteral("podcast")));
        // All cases use the same emission id and so the same local feed file; one left by the case
        // before could otherwise pass for the feed of this one.
        QFile::remove(site.Native(QStringLiteral("C:\\BTRieve\\Data\\PodCast\\XML\\POD00001.xml")));
        // The emission, the article and the emission's picture go, each under its own key. The
        // picture matters for the last case: the case before it inserts one, and "no picture"
        // would find it and send a .jpg.
        for (const auto& [layout, key] :
             {std::pair{&E::Layout, kEmission}, std::pair{&A::Layout, kArticle},
              std::pair{&PodcastImageRecord::Layout, kEmission}}) {
            QString callKey = key;
            // Delete acts on the record the file is positioned on, so GetEqual has to find it
            // first. A status other than 0 means there is nothing to delete, as in the first case
            // for records not inserted yet.
            if (Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, callKey, 0,
                                                layout->fileNo, 1, QStringLiteral("Test")) == 0) {
                Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::Delete, callKey, 0,
                                                layout->fileNo, 1, QStringLiteral("Test"));
            }
        }
        Emission([&](RecordImage& r) {
            r.SetText(E::SameNameFlag, QString::fromLatin1(c.sameName));
            r.SetText(E::FeedKind, QString::fromLatin1(c.feedKind));
            r.SetText(E::RemoteFeedName, QString::fromLatin1(c.remoteFeed));
        });
        Article(kArticle, [&](RecordImage& r) {
            r.SetText(A::RemoteSoundName, QString::fromLatin1(c.remoteSound));
        });
        if (c.picture) Picture(kEmission);

        Publish(kArticle, c.sound);

        // The whole list is compared, so a file too many fails the case as surely as one that did
        // not arrive: "no feed" allows no .xml at all, "no picture" no .jpg.
        EXPECT_EQ(Sent(), c.sent);
        for (const QString& name : Sent()) {
            if (name.endsWith(QStringLiteral(".jpg"))) {
                EXPECT_EQ(SentBytes(name), kPictureBytes);
            }
            if (name.endsWith(QStringLiteral(".mp3")) || name.endsWith(QStringLiteral(".wav"))) {
                EXPECT_EQ(SentBytes(name), kSoundBytes);
            }
        }
        EXPECT_EQ(Field(kArticle, A::SonPublie), QStringLiteral("O"));
        // Dates are stored as year, month, day and times as hours, minutes, seconds, both without
        // separators: 20261214 and 090507 stand for 14 December 2026 at 09:05:07.
        EXPECT_EQ(Field(kArticle, A::LastPublicationDate), QStringLiteral("20261214"));
        EXPECT_EQ(Field(kArticle, A::LastPublicationTime), QStringLiteral("090507"));
        // The name kept in the article has no extension and is the feed's where a feed is sent:
        // "feed" in the third case, although the sound went as Show.mp3. Without a feed it is the
        // article's own, Article_ART00001.
        EXPECT_EQ(Field(kArticle, A::PublishedFileName), QString::fromLatin1(c.publishedName));
        ExpectSlotIdle();
    }
}

// With feed kind "10" the file named in the article is sent byte for byte in place of a generated
// feed. It becomes Article_ART00001.xml, beside the .jpg and .mp3 of that name, and not
// Emission_POD00001.xml.
TEST_F(PublicationTest, AFeedMadeOutsideIsSentUnderThePicturesName) {
    const QString outside = QStringLiteral("C:\\Podcast\\Outside.xml");
    WriteBytes(site.Native(outside), "<rss version=\"2.0\"/>");
    Emission([](RecordImage& r) { r.SetText(E::FeedKind, QStringLiteral("10")); });
    Article(kArticle, [&](RecordImage& r) { r.SetText(A::ExternalFeedFile, outside); });
    Picture(kEmission);

    Publish();

    EXPECT_EQ(Sent(), (QStringList{"Article_ART00001.jpg", "Article_ART00001.mp3",
                                   "Article_ART00001.xml"}));
    EXPECT_EQ(SentBytes(QStringLiteral("Article_ART00001.xml")), "<rss version=\"2.0\"/>");
    EXPECT_EQ(Field(kArticle, A::SonPublie), QStringLiteral("O"));
}

TEST(FtpPublicationTexts, TheAverageSpeedHasTwoDecimalsAndGroupedThousands) {
    struct Case {
        float speed;
        const char* text;
    };
    // The third value shows rounding, 1866.666 to 1,866.67, and the last a second thousands
    // separator. A float holds 1234567 exactly, being below 2 to the power 24, so its .00 does not
    // depend on rounding.
    const Case cases[] = {
        {0.5f, "0.50"},
        {150.0f, "150.00"},
        {1866.666f, "1,866.67"},
        {1234567.0f, "1,234,567.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Podcast::AverageSpeedText(c.speed), QString::fromLatin1(c.text)) << c.text;
    }
}

TEST_F(PublicationTest, AnArticleWithoutGuidGetsOneThatItsNextPublicationKeeps) {
    Emission();
    Article(kArticle);
    Publish();
    const QString guid = Field(kArticle, A::Guid);
    // The test has to stop on an empty GUID: the comparison after the second publication would
    // otherwise hold between two empty texts and prove nothing.
    ASSERT_FALSE(guid.isEmpty());
    EXPECT_EQ(site.setup.LogLinesWith(QStringLiteral("UL: Update GUID to: ") + guid).size(), 1);

    Publish();
    EXPECT_EQ(Field(kArticle, A::Guid), guid);
    pugi::xml_document feed;
    const QByteArray bytes = SentBytes(QStringLiteral("Emission_POD00001.xml"));
    ASSERT_TRUE(feed.load_buffer(bytes.constData(), size_t(bytes.size())));
    const pugi::xpath_node_set items = feed.select_nodes("/rss/channel/item");
    // Checked with ASSERT because the next line reads items[0]. Two publications of the same
    // article still make one item, which carries the GUID given by the first.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(items[0].node().child("guid").text().get()), guid);
}

TEST_F(PublicationTest, AStoppedServerMarksNothingAndTheSlotComesBackIdle) {
    Emission();
    Article(kArticle);
    server.Stop();
    Publish();
    ExpectUnpublished();
    EXPECT_FALSE(
        site.setup.LogLinesWith(QStringLiteral("Err: UL: FTP: Fail to connect: ")).isEmpty());
    // Nothing goes after a failed connection, and the log says so for each file.
    EXPECT_EQ(
        LogLinesWith(QStringLiteral("UL: Not sent, the connection to the server failed: ") + kSound)
            .size(),
        1);
    // The log keeps two reasons apart: a connection that failed, and an earlier file that did not
    // arrive on a working connection. Only the first may be given here; the next test covers the
    // second.
    EXPECT_TRUE(LogLinesWith(QStringLiteral("a file before it did not reach")).isEmpty());
    ExpectSlotIdle();
}

TEST_F(PublicationTest, AMissingRemoteFolderSendsNoFeedAndMarksNothing) {
    // The server runs and accepts the connection, but the target folder does not exist. The sound
    // therefore fails to arrive, and the feed that would follow it is held back.
    Emission([](RecordImage& r) { r.SetText(E::FtpRemoteFolder, QStringLiteral("/missing")); });
    Article(kArticle);
    Publish();
    ExpectUnpublished();
    EXPECT_FALSE(QDir(server.Home() + QStringLiteral("/missing")).exists());
    // The feed is neither written nor sent for a sound that is not on the server.
    EXPECT_EQ(LogLinesWith(QStringLiteral("UL: Not sent, a file before it did not reach the "
                                          "server: ") +
                           kFeedFolder + kEmission + QStringLiteral(".xml"))
                  .size(),
              1);
    EXPECT_FALSE(QFile::exists(site.Native(kFeedFolder + kEmission + QStringLiteral(".xml"))));
    ExpectSlotIdle();
}

TEST_F(PublicationTest, ArticlesThatCannotBePublishedLeaveNoTrace) {
    struct Case {
        const char* name;
        const char* type;
        QString song;
        QString sound;
        const char* logged;
    };
    // Each case stops at a different check. The type is logged as a number, so a blank one appears
    // as 0. Type "11" has no expected line: nullptr leaves the log unchecked for it, and only the
    // unmarked article and the empty server count.
    const Case cases[] = {
        {"song not in the song file", "1", QStringLiteral("00000099"), QString(),
         "Err: UL: SongId Not found: 00000099"},
        {"sound missing", "1", kSong, QStringLiteral("C:\\Podcast\\Gone.mp3"),
         "Err: UL: FTP: File to upload not found: C:\\Podcast\\Gone.mp3"},
        {"type without publication", "11", kSong, kSound, nullptr},
        {"blank type", "", kSong, kSound, "Err: UL: Unknown Podcast type: 0"},
        {"unknown type", "7", kSong, kSound, "Err: UL: Unknown Podcast type: 7"},
    };
    int article = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new article id for each case, ART00001 to ART00005, so the "N" read back belongs to
        // this case's record and the articles need no deleting.
        const QString id = QStringLiteral("ART0000%1").arg(++article);
        Emission([&](RecordImage& r) { r.SetText(E::EmissionType, QString::fromLatin1(c.type)); });
        Article(id, [&](RecordImage& r) { r.SetText(A::SongId, c.song); });
        Publish(id, c.sound);
        EXPECT_EQ(Field(id, A::SonPublie), QStringLiteral("N"));
        EXPECT_TRUE(Sent().isEmpty());
        if (c.logged != nullptr) {
            EXPECT_EQ(site.setup.LogLinesWith(QString::fromLatin1(c.logged)).size(), 1);
        }
        // The emission keeps one id through all the cases, so its record is removed here before
        // the next case inserts it with another type.
        QString key = kEmission;
        Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, key, 0, E::Layout.fileNo, 1,
                                        QStringLiteral("Test"));
        Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::Delete, key, 0, E::Layout.fileNo, 1,
                                        QStringLiteral("Test"));
    }
    // Looked at after the loop, for all the cases together: the refusal comes before any
    // connection to the server, not merely before the first file.
    EXPECT_TRUE(site.setup.LogLinesWith(QStringLiteral("UL: FTP: Connect")).isEmpty());
}

TEST_F(PublicationTest, AnArticleGoneBeforeItsPublicationIsNotConfusedWithAnother) {
    Emission();
    // The only article in the file is a close neighbour of the ART00001 asked for. A lookup that
    // settled for the nearest key, or used whatever record it was left with, would mark this one
    // and give it a GUID.
    Article(QStringLiteral("ART00000"));
    Podcast::UDPArrivalPodcaster(0, 1, kEmission, QStringLiteral("Le journal"), kArticle,
                                 QStringLiteral("Gone"), 0, kSong, kSound, QString(), 0, 1,
                                 emission);
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(Field(QStringLiteral("ART00000"), A::SonPublie), QStringLiteral("N"));
    EXPECT_TRUE(Field(QStringLiteral("ART00000"), A::Guid).isEmpty());
    EXPECT_EQ(
        site.setup.LogLinesWith(QStringLiteral("Err: UL: Article not found: ART00001")).size(), 1);
}

TEST_F(PublicationTest, AnITunesArticleSendsItsOwnPictureAndTheWholeFeed) {
    Emission([](RecordImage& r) {
        r.SetText(E::EmissionType, QStringLiteral("5"));
        r.SetText(E::ChannelCategory, QStringLiteral("News"));
    });
    Article(kArticle);
    // This second article is never published itself; it is there to show that the feed lists the
    // emission's articles and not just the one being sent, hence the two items expected below.
    Article(QStringLiteral("ART00002"),
            [](RecordImage& r) { r.SetText(A::ArticleSequence, QStringLiteral("00002")); });
    Picture(kArticle);
    // Both the article and the emission have a picture, yet a single .jpg is expected on the
    // server, with the bytes of the article's.
    Picture(kEmission, QStringLiteral("C:\\Podcast\\Other.jpg"));

    Publish();

    EXPECT_EQ(Sent(), (QStringList{"Article_ART00001.jpg", "Article_ART00001.mp3",
                                   "Emission_POD00001.xml"}));
    EXPECT_EQ(SentBytes(QStringLiteral("Article_ART00001.jpg")), kPictureBytes);
    const QByteArray bytes = SentBytes(QStringLiteral("Emission_POD00001.xml"));
    EXPECT_EQ(
        bytes,
        ReadBytes(site.Native(QStringLiteral("C:\\BTRieve\\Data\\PodCast\\XML\\POD00001.xml"))));
    pugi::xml_document feed;
    ASSERT_TRUE(feed.load_buffer(bytes.constData(), size_t(bytes.size())));
    // pugixml does not resolve namespaces, so the declaration is found as an ordinary attribute
    // under its full literal name.
    EXPECT_STREQ(feed.child("rss").attribute("xmlns:itunes").value(),
                 "http://www.itunes.com/dtds/podcast-1.0.dtd");
    EXPECT_EQ(feed.select_nodes("/rss/channel/item").size(), 2u);
    EXPECT_EQ(Field(kArticle, A::SonPublie), QStringLiteral("O"));
    ExpectSlotIdle();
}

TEST_F(PublicationTest, AnITunesItemIsDatedWithThePublicationThatSendsIt) {
    // The records hold local times and the feed gives GMT, so the expected texts hold only in a
    // fixed zone. Paris is one hour ahead in December and two in July, which tests both offsets.
    const TimeZoneScope paris("Europe/Paris");
    Emission([](RecordImage& r) { r.SetText(E::EmissionType, QStringLiteral("5")); });
    Article(kArticle);
    Article(QStringLiteral("ART00002"), [](RecordImage& r) {
        r.SetText(A::ArticleSequence, QStringLiteral("00002"));
        // The accent is there on purpose: the feed is expected to give the title as "Ancien
        // numero".
        r.SetText(A::ArticleLabel, QStringLiteral("Ancien numéro"));
        r.SetText(A::LastPublicationDate, QStringLiteral("20240714"));
        r.SetText(A::LastPublicationTime, QStringLiteral("183005"));
    });
    // The pubDate of each item of the feed on the server, by title.
    const auto dates = [this] {
        pugi::xml_document feed;
        const QByteArray bytes = SentBytes(QStringLiteral("Emission_POD00001.xml"));
        EXPECT_TRUE(feed.load_buffer(bytes.constData(), size_t(bytes.size())));
        std::map<std::string, std::string> byTitle;
        for (const pugi::xpath_node& item : feed.select_nodes("/rss/channel/item")) {
            byTitle[item.node().child_value("title")] = item.node().child_value("pubDate");
        }
        return byTitle;
    };
    struct Case {
        QDateTime now;
        const char* date;
        const char* time;
        const char* pubDate;
    };
    // The feed must carry the date of the publication under way, not the one before it. 09:05:07
    // in Paris becomes 08:05:00 GMT: the hour is shifted and the seconds are set to zero.
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)), "20261214", "090507",
         "Mon, 14 Dec 2026 08:05:00 GMT"},
        {QDateTime(QDate(2026, 12, 15), QTime(18, 30, 42)), "20261215", "183042",
         "Tue, 15 Dec 2026 17:30:00 GMT"},
    };
    for (const Case& c : cases) {
        now_.Set([&c] { return c.now; });
        Publish();
        EXPECT_EQ(Field(kArticle, A::LastPublicationDate), QString::fromLatin1(c.date));
        EXPECT_EQ(Field(kArticle, A::LastPublicationTime), QString::fromLatin1(c.time));
        // The older article keeps its own date through both rounds: 18:30:05 in July is 16:30:00
        // GMT. Comparing whole maps also catches an item too many or too few, whatever their
        // order.
        const std::map<std::string, std::string> expected{
            {"Premier numero", c.pubDate}, {"Ancien numero", "Sun, 14 Jul 2024 16:30:00 GMT"}};
        EXPECT_EQ(dates(), expected) << c.date;
    }
}

TEST_F(PublicationTest, InTheDevelopmentEnvironmentNothingIsSentAndTheArticleIsMarked) {
    Program.DevEnvironmentRun = true;
    Emission();
    Article(kArticle);
    // The sound named here does not exist, which outside this environment stops a publication;
    // here the article is marked all the same.
    Publish(kArticle, QStringLiteral("C:\\Podcast\\Gone.mp3"));
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(Field(kArticle, A::SonPublie), QStringLiteral("O"));
}

// Every way a GIE article's sound can be missing: the framed line, the row given up and kept for
// the next GIE article, the article not marked.
TEST_F(PublicationTest, AGieSoundThatIsMissingGivesTheRowUpAndLeavesTheArticleUnpublished) {
    const QString second = QStringLiteral("00000002");
    site.Insert(TrackRecord::Layout, [&](RecordImage& r) { r.SetText(TrackRecord::Code, second); });
    struct Case {
        const char* name;
        QString ready;  // the command's ready sound file; blank: the sound is made
        bool montage;   // made by a montage (a second song), else by a conversion
        QString made;   // what the montage gives (the conversion is the real one)
        QString shown;  // the sound the framed line names
    };
    const Case cases[] = {
        {"a ready file that is not there",
         QStringLiteral("C:\\Podcast\\Gone.mp3"),
         false,
         {},
         QStringLiteral("C:\\Podcast\\Gone.mp3")},
        // The song has no sound file to convert.
        {"a conversion that made none", {}, false, {}, {}},
        {"a montage that made none", {}, true, {}, {}},
        {"a montage whose file is not there",
         {},
         true,
         QStringLiteral("C:\\Podcast\\Montage\\Gone.mp3"),
         QStringLiteral("C:\\Podcast\\Montage\\Gone.mp3")},
    };
    PodcastGiePage page;
    page.clHttpPodcastGIE.SetTimeouts(1000, 1500);
    FrmSetup::Instance()->Podcast().SetTextePodcastGIE(1, QStringLiteral("http://127.0.0.1:9/gie"));
    Emission([](RecordImage& r) { r.SetText(E::EmissionType, QStringLiteral("10")); });
    int article = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundPreparationScope preparation;
        FrmSetupPodcast::SoundPreparationCalls calls;
        // Only the montage is replaced, and it returns the case's file name, blank for none. The
        // name need not exist on disk, which is how the last case gets a montage whose file is not
        // there.
        calls.montage = [&c](const QString&, const QString&, const QString&, const QString&,
                             int32_t, int32_t, const QString&, float, bool&) { return c.made; };
        preparation.Set(calls);
        // The counter is padded to four digits, giving ART90001, ART90002 and so on, as long as
        // the other article ids.
        const QString id = QStringLiteral("ART9%1").arg(++article, 4, 10, QChar(u'0'));
        Article(id, [&](RecordImage& r) {
            // A second song is what makes the preparation a montage instead of a conversion.
            if (c.montage) r.SetText(A::SecondSongId, second);
        });
        Program.GieCurrentRow = 9;
        // Emptied first, so that the "Abandonné" read below was written by this publication and
        // not left by the case before on the same row.
        page.TextePodcastGIETimingEnd[9]->clear();
        const qsizetype before = LogLinesWith(QStringLiteral("GIE: Podcast Sound File")).size();

        Publish(id, c.ready);
        const QStringList framed = LogLinesWith(QStringLiteral("GIE: Podcast Sound File"));
        ASSERT_EQ(framed.size(), before + 1);
        // The line has to end with the name, so for a blank one nothing may follow the colon and
        // its space.
        EXPECT_TRUE(
            framed.last().endsWith(QStringLiteral("GIE: Podcast Sound File not found: ") + c.shown))
            << framed.last().toStdString();
        EXPECT_EQ(page.TextePodcastGIETimingEnd[9]->text(), QStringLiteral("Abandonné"));
        EXPECT_EQ(Program.GieCurrentRow, 9) << "the row is kept for the next GIE article";
        ExpectUnpublished(id);
    }

    // Nothing listens on the GIE's port: the post fails, the next post takes the next row.
    Article(kArticle);
    Publish();
    EXPECT_EQ(page.TextePodcastGIETitre[9]->text(), QString());
    // Row 9 is followed by row 0. Unlike a sound that is not found, a failed post uses up its row,
    // but it leaves the article unpublished just the same.
    EXPECT_EQ(Program.GieCurrentRow, 0);
    ExpectUnpublished();
}

}  // namespace
