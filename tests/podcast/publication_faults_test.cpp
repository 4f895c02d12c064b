// A publication that fails keeps its word: a feed that cannot be written, a file that does not
// reach the server, a rename that fails or a program that closes leaves the article unpublished and
// the server's files as they were, and every failing database status is reported once; a server
// that refuses renames gets its files all the same, under their final names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "platform/ftp/ftp_client.h"
#include "support/failing_calls.h"
#include "support/hook_scope.h"
#include "support/publication_site.h"
#include "support/read_only_folder.h"

namespace {

namespace E = PodcastEmissionRecord;
namespace A = PodcastArticleRecord;

const QString kSecondArticle = QStringLiteral("ART00002");
const QString kServerFeed = QStringLiteral("Emission_POD00001.xml");

// How the local feed is kept from being written.
enum class FeedFault { ReadOnlyFolder, FolderInItsPlace };

struct UnwritableFeed {
    const char* name;
    const char* type;  // the emission's podcast type
    FeedFault fault;
    const char* reason;  // the log line that says why
    // The fault is found once the files are on their way: the notice and the panel tell it.
    bool afterTheConnection;
};

// Two articles of the emission with their own GUIDs, the first one published: what the second
// one's publication may change is what the first one left.
class TwoArticlesTest : public PublicationTest {
protected:
    void PublishTheFirstOfTwoArticles() {
        Article(kArticle, [](RecordImage& r) { r.SetText(A::Guid, QStringLiteral("GUID-1")); });
        Article(kSecondArticle, [](RecordImage& r) {
            r.SetText(A::ArticleSequence, QStringLiteral("00002"));
            r.SetText(A::Guid, QStringLiteral("GUID-2"));
        });
        Publish(kArticle);
    }
};

class UnwritableFeedTest : public TwoArticlesTest,
                           public ::testing::WithParamInterface<UnwritableFeed> {};

TEST_P(UnwritableFeedTest, LeavesTheArticleUnpublishedAndTheServersFeedAsItWas) {
    const UnwritableFeed& c = GetParam();
    Emission([&](RecordImage& r) { r.SetText(E::EmissionType, QString::fromLatin1(c.type)); });
    PublishTheFirstOfTwoArticles();
    ASSERT_EQ(Field(kArticle, A::SonPublie), QStringLiteral("O"));
    const QByteArray serverFeed = SentBytes(kServerFeed);
    ASSERT_FALSE(serverFeed.isEmpty());

    const QString localFeed = site.Native(kFeedFolder + kEmission + QStringLiteral(".xml"));
    std::optional<ReadOnlyFolder> readOnly;
    if (c.fault == FeedFault::ReadOnlyFolder) {
        readOnly.emplace(site.Native(kFeedFolder));
        if (!readOnly->Active()) GTEST_SKIP() << "no folder can be made read-only here";
    } else {
        ASSERT_TRUE(QFile::remove(localFeed));
        ASSERT_TRUE(QDir().mkpath(localFeed));
    }

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Publish(kSecondArticle);
        ExpectUnpublished(kSecondArticle);
        EXPECT_EQ(SentBytes(kServerFeed), serverFeed);
        // The sound sent for the feed that was not written never took its place.
        EXPECT_EQ(Sent(), (QStringList{QStringLiteral("Article_ART00001.mp3"), kServerFeed}));
        EXPECT_EQ(LogLinesWith(QString::fromLatin1(c.reason)).size(), run);
        ExpectSlotIdle();
        if (c.afterTheConnection) {
            EXPECT_EQ(NoticeTitle(), QStringLiteral("Echec de l'upload"));
            EXPECT_TRUE(panel->LabelULStatus->text().startsWith(
                QStringLiteral("Echec de la publication: flux ")))
                << panel->LabelULStatus->text().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, UnwritableFeedTest,
    ::testing::Values(UnwritableFeed{"RssReadOnlyFolder", "1", FeedFault::ReadOnlyFolder,
                                     "Feed not written, the old one kept: ", true},
                      UnwritableFeed{"RssOldFeedUnreadable", "1", FeedFault::FolderInItsPlace,
                                     "Feed not read, left as it is: ", false},
                      UnwritableFeed{"ItunesReadOnlyFolder", "5", FeedFault::ReadOnlyFolder,
                                     "Err: Podcast: iTunes feed not replaced: ", true},
                      UnwritableFeed{"ItunesOldFeedInTheWay", "5", FeedFault::FolderInItsPlace,
                                     "Err: Podcast: iTunes feed not replaced: ", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A local feed that is not a whole feed would be extended where its end is missing and sent cut,
// its items lost on the server: it is kept for the user to restore, and nothing is sent.
TEST_F(TwoArticlesTest, ADamagedLocalFeedIsKeptAndNothingIsSent) {
    struct Case {
        const char* name;
        std::function<QByteArray(const QByteArray& whole)> damage;
        const char* fault;  // what the incident says is wrong
    };
    const Case cases[] = {
        {"cut in half", [](const QByteArray& whole) { return whole.left(whole.size() / 2); },
         "not whole XML"},
        {"cut before its end",
         [](const QByteArray& whole) { return whole.left(whole.lastIndexOf("</channel>")); },
         "not whole XML"},
        {"another document",
         [](const QByteArray&) { return QByteArray("<html><body/></html>\r\n"); },
         "its root element is not rss"},
        {"a feed without its channel",
         [](const QByteArray&) { return QByteArray("<rss version=\"2.0\">\r\n</rss>\r\n"); },
         "its rss element holds no channel"},
    };
    Emission();
    PublishTheFirstOfTwoArticles();
    ASSERT_EQ(Field(kArticle, A::SonPublie), QStringLiteral("O"));
    const QStringList sent = Sent();
    const QByteArray serverFeed = SentBytes(kServerFeed);
    const QString feedName = kFeedFolder + kEmission + QStringLiteral(".xml");
    const QString localFeed = site.Native(feedName);
    const QByteArray whole = ReadBytes(localFeed);
    ASSERT_TRUE(whole.contains("</rss>"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray damaged = c.damage(whole);
        WriteBytes(localFeed, damaged);
        const int before = LogLinesWith(QStringLiteral("Feed damaged")).size();
        const int connects = LogLinesWith(QStringLiteral("UL: FTP: Connect")).size();
        Publish(kSecondArticle);
        ExpectUnpublished(kSecondArticle);
        EXPECT_EQ(ReadBytes(localFeed), damaged);
        EXPECT_EQ(Sent(), sent);
        EXPECT_EQ(SentBytes(kServerFeed), serverFeed);
        EXPECT_EQ(LogLinesWith(QStringLiteral("UL: FTP: Connect")).size(), connects);
        const QStringList incidents = LogLinesWith(QStringLiteral("Feed damaged"));
        ASSERT_EQ(incidents.size(), before + 1);
        EXPECT_TRUE(incidents.last().contains(feedName)) << incidents.last().toStdString();
        EXPECT_TRUE(incidents.last().contains(QString::fromLatin1(c.fault)))
            << incidents.last().toStdString();
        EXPECT_TRUE(incidents.last().contains(QStringLiteral("Restore the feed")));
    }

    // Restored, the feed takes the article again.
    WriteBytes(localFeed, whole);
    Publish(kSecondArticle);
    EXPECT_EQ(Field(kSecondArticle, A::SonPublie), QStringLiteral("O"));
    EXPECT_EQ(NoticeTitle(), QStringLiteral("Upload terminé"));
    EXPECT_TRUE(SentBytes(kServerFeed).contains("GUID-2"));
}

TEST_F(PublicationTest, AFailedFileStopsThePublicationThere) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QStringList lines;  // log lines the case writes
    };
    const QString refused = server.Home() + QStringLiteral("/podcast/Article_ART00001.mp3");
    const QString picture = QStringLiteral("Article_ART00001.jpg");
    QMetaObject::Connection closing;
    const Case cases[] = {
        // Sent whole under its temporary name, the sound cannot take its place: nothing does.
        {"the server refuses the sound",
         [&] { ASSERT_TRUE(QDir().mkpath(refused)); },
         {QStringLiteral("Err: UL: FTP: Not put in place, the server keeps its earlier files: ")}},
        {"the program closes while the sound is sent",
         [&] {
             // The binary type is asked just before a file is stored.
             closing =
                 QObject::connect(panel->FileTransferUL, &Net::FtpClient::OnCommand,
                                  [](int32_t code, const QString& text) {
                                      if (code == 200 && text.contains(QStringLiteral("Binary"))) {
                                          Program.ProgramClosing = true;
                                      }
                                  });
         },
         {QStringLiteral("UL: Not sent, the program is closing: ") + kPicture}},
        {"the program is closing",
         [] { Program.ProgramClosing = true; },
         {QStringLiteral("UL: FTP: Not connected, the program is closing")}},
    };
    Emission();
    Article(kArticle);
    Picture(kEmission);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the server holds from an earlier publication.
        WriteBytes(server.Home() + QStringLiteral("/podcast/") + picture, "old picture");
        WriteBytes(server.Home() + QStringLiteral("/podcast/") + kServerFeed, "old feed");
        c.prepare();
        Publish();
        Program.ProgramClosing = false;
        QObject::disconnect(closing);
        QDir(refused).removeRecursively();

        EXPECT_EQ(SentBytes(picture), "old picture");
        EXPECT_EQ(SentBytes(kServerFeed), "old feed");
        for (const QString& line : c.lines)
            EXPECT_EQ(LogLinesWith(line).size(), 1) << line.toStdString();
        ExpectUnpublished();
        ExpectSlotIdle();
    }
    // Only the closing program made no connection.
    EXPECT_EQ(LogLinesWith(QStringLiteral("UL: FTP: Connect: Server: ")).size(), 2);
}

// The server's remote names of an article's three files, in the order they are sent.
QStringList SentNamesOf(const QString& emission, const QString& article) {
    return {QStringLiteral("Article_") + article + QStringLiteral(".mp3"),
            QStringLiteral("Article_") + article + QStringLiteral(".jpg"),
            QStringLiteral("Emission_") + emission + QStringLiteral(".xml")};
}

// A server that dies while a file of the publication reaches it: whichever file it was, and
// whether the connection went before the file's first byte or during it, the server's files are
// as an earlier publication left them, every one (the files sent before it never took their
// places), and the article waits for the next publication.
TEST_F(PublicationTest, AServerDyingAtAFileKeepsItsFilesWholeAndTheArticleUnpublished) {
    // The files in the order they are sent.
    enum File { SoundFile, PictureFile, FeedFile };
    struct Case {
        File dyingAt;
        const char* mode;  // ftp_server.py's option
    };
    const Case cases[] = {
        {SoundFile, "--drop-at-stor"},   {SoundFile, "--drop-mid-stor"},
        {PictureFile, "--drop-at-stor"}, {PictureFile, "--drop-mid-stor"},
        {FeedFile, "--drop-at-stor"},    {FeedFile, "--drop-mid-stor"},
    };
    // Large enough for the connection to go while the sound is on its way.
    WriteBytes(site.Native(kSound), QByteArray(2 * 1024 * 1024, 'S'));
    int n = 0;
    for (const Case& c : cases) {
        // An emission and an article of their own, on this case's server.
        ++n;
        emissionId = QStringLiteral("POD1000") + QString::number(n);
        const QString article = QStringLiteral("ART1000") + QString::number(n);
        const QStringList names = SentNamesOf(emissionId, article);
        SCOPED_TRACE(names[c.dyingAt].toStdString() + " " + c.mode);
        FtpServer dying(0, {QString::fromLatin1(c.mode),
                            panel->FileTransferUL->TemporaryName(names[c.dyingAt])});
        const QString folder = OnServerWithEarlierFiles(dying, article, names);

        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            Publish(article);
            ExpectUnpublished(article);
            ExpectSlotIdle();
            // No temporary file stays.
            QStringList expected = names;
            expected.sort();
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
            for (const QString& name : names) {
                EXPECT_EQ(ReadBytes(folder + name), "earlier " + name.toLatin1());
            }
        }
    }
}

// A server that answers RNFR and refuses every RNTO, or an account without the right to rename
// whose RNFR is refused for a file the server shows whole: every file of the publication reaches
// the server under its final name, the fallback is logged once for the connection, and the
// temporary files sent before the refusal was known are removed where the server lets the account
// delete them.
TEST_F(PublicationTest, AServerThatRefusesRenamesGetsEveryFileUnderItsFinalName) {
    struct Case {
        QStringList options;  // ftp_server.py's
        bool deletes;
    };
    const Case cases[] = {
        {{QStringLiteral("--refuse-renames")}, true},
        // pyftpdlib's rights without "f" (rename): RNFR answered 550.
        {{QStringLiteral("--perm"), QStringLiteral("elradmwMT")}, true},
        // pyftpdlib's rights without "d" (delete).
        {{QStringLiteral("--refuse-renames"), QStringLiteral("--perm"), QStringLiteral("elrwfMT")},
         false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        ++n;
        emissionId = QStringLiteral("POD2000") + QString::number(n);
        const QString article = QStringLiteral("ART2000") + QString::number(n);
        const QStringList names = SentNamesOf(emissionId, article);
        FtpServer refusing(0, c.options);
        const QString folder = OnServerWithEarlierFiles(refusing, article, names);
        const QString fallback =
            QStringLiteral("|Rename refused, files are sent under their final names: ");
        const qsizetype fallbacksBefore = LogLinesWith(fallback).size();

        Publish(article);

        EXPECT_EQ(Field(article, A::SonPublie), QStringLiteral("O"));
        EXPECT_EQ(ReadBytes(folder + names[0]), kSoundBytes);
        EXPECT_EQ(ReadBytes(folder + names[1]), kPictureBytes);
        EXPECT_TRUE(ReadBytes(folder + names[2]).contains(article.toUtf8()));
        QStringList expected = names;
        for (const QString& name : names) {
            const QString leftOver = panel->FileTransferUL->TemporaryName(name);
            if (!c.deletes) expected << leftOver;
            EXPECT_EQ(
                LogLinesWith(QStringLiteral("could not be removed: /podcast/") + leftOver).size(),
                c.deletes ? 0 : 1);
        }
        expected.sort();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        EXPECT_EQ(LogLinesWith(fallback).size() - fallbacksBefore, 1);
        ExpectSlotIdle();
    }
}

// The panel tells why the publication's transfer failed, in French and whole; the log keeps the
// transfer library's own text.
TEST_F(PublicationTest, TheSlotsStatusSaysInFrenchWhyTheTransferFailed) {
    struct Case {
        const char* name;
        QStringList serverOptions;  // ftp_server.py's, for a server of the case's own
        bool serverDown;
        QString password;
        QString status;  // "%1": the article
    };
    const QString connect = QStringLiteral("Echec de la connexion: Err: ");
    const QString send = QStringLiteral("Echec de l'envoi de Article_%1.mp3: Err: ");
    const Case cases[] = {
        {"server down",
         {},
         true,
         FtpServer::kPassword,
         connect + QStringLiteral("Serveur injoignable (rien ne répond à cette adresse et à ce "
                                  "port).")},
        {"log-in refused",
         {},
         false,
         QStringLiteral("wrong-Pw"),
         connect + QStringLiteral("Identifiant ou mot de passe refusé par le serveur.")},
        {"file refused",
         {QStringLiteral("--perm"), QStringLiteral("elr")},
         false,
         FtpServer::kPassword,
         send + QStringLiteral("Fichier refusé par le serveur.")},
        // The transfer library takes a 421 for a time-out of its own: the server's word counts.
        {"connection closed by the server",
         {QStringLiteral("--reply-421"), QStringLiteral("USER")},
         false,
         FtpServer::kPassword,
         connect + QStringLiteral("Le serveur a fermé la connexion (421 Service not available, "
                                  "closing control connection.).")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        emissionId = QStringLiteral("POD3000") + QString::number(n);
        const QString article = QStringLiteral("ART3000") + QString::number(n);
        FtpServer own(0, c.serverOptions);
        ASSERT_TRUE(QDir(own.Home()).mkpath(QStringLiteral("podcast")));
        ASSERT_TRUE(own.Start());
        if (c.serverDown) own.Stop();
        Emission([&](RecordImage& r) {
            r.SetText(E::FtpPort, QString::number(own.Port()));
            r.SetText(E::FtpPassword, c.password);
        });
        Article(article);

        Publish(article);

        EXPECT_EQ(panel->LabelULStatus->text().toStdString(), c.status.arg(article).toStdString());
        EXPECT_EQ(NoticeTitle(), QStringLiteral("Echec de l'upload"));
        ExpectUnpublished(article);
        ExpectSlotIdle();
    }
    // Only the server down made the library wait, and none is told as a time-out.
    EXPECT_TRUE(LogLinesWith(QStringLiteral("UL: TimeOut |NoUL: 0")).isEmpty());
    EXPECT_TRUE(LogLinesWith(QStringLiteral("Timeout was reached")).isEmpty());
    EXPECT_FALSE(LogLinesWith(QStringLiteral("Err: UL: FTP: Fail to connect: 12307: The server "
                                             "closed the connection: 421 Service not available"))
                     .isEmpty());
}

// A server whose renames fail for now (after an earlier publication): the live sound is never
// deleted or moved away for good before the new one has taken its place, so the server keeps the
// earlier publication whole, with no temporary or set-aside file, and the article waits.
TEST_F(PublicationTest, ARenameThatFailsKeepsTheEarlierPublicationWhole) {
    struct Case {
        const char* name;
        QStringList options;  // ftp_server.py's
    };
    const QString failing = QStringLiteral("--fail-rnto-from");
    const Case cases[] = {
        {"every rename fails", {failing, QStringLiteral("*")}},
        {"only the new file's rename fails", {failing, QStringLiteral(".*.part")}}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        emissionId = QStringLiteral("POD3000") + QString::number(n);
        const QString article = QStringLiteral("ART3000") + QString::number(n);
        const QStringList names = SentNamesOf(emissionId, article);
        FtpServer refusing(0, c.options);
        const QString folder = OnServerWithEarlierFiles(refusing, article, names);

        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            Publish(article);
            ExpectUnpublished(article);
            ExpectSlotIdle();
            QStringList expected = names;
            expected.sort();
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
            for (const QString& name : names) {
                EXPECT_EQ(ReadBytes(folder + name), "earlier " + name.toLatin1())
                    << name.toStdString();
            }
        }
    }
}

TEST_F(PublicationTest, AFailingDatabaseStatusIsReportedOnce) {
    struct Case {
        const char* name;
        QString article;
        int16_t fileNo;
        int16_t op;
        bool published;
        bool withGuid = true;
    };
    const Case cases[] = {
        {"the article's read", QStringLiteral("ART00001"), DbFile::PodcastArticles,
         RecordManager::Op::GetEqual, false},
        {"the picture's read", QStringLiteral("ART00002"), DbFile::PodcastImages,
         RecordManager::Op::GetEqual, true},
        {"the write-back", QStringLiteral("ART00003"), DbFile::PodcastArticles,
         RecordManager::Op::Update, false},
        // A GUID the article does not keep would give its feed a second item next time.
        {"the GUID's write", QStringLiteral("ART00004"), DbFile::PodcastArticles,
         RecordManager::Op::Update, false, false},
    };
    Emission();
    Picture(kEmission);
    int reports = 0;
    DbErrorReportScope errorReport(
        [&reports](int16_t, int16_t, const QString&, const QString&) { ++reports; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a GUID of its own, the publication's first write is its write-back.
        Article(c.article,
                [&](RecordImage& r) { r.SetText(A::Guid, c.withGuid ? c.article : QString()); });
        const Podcast::ArticleHandOver handOver = HandOverOf(c.article);
        reports = 0;
        site.setup.boxes.clear();
        const QString dated = QStringLiteral("UL: Update Publication Date to: ");
        const qsizetype datedBefore = LogLinesWith(dated).size();
        const QString guidLine = QStringLiteral("UL: Update GUID to: ");
        const qsizetype guidsBefore = LogLinesWith(guidLine).size();
        const QByteArray handle = FailingCalls::HandleOf(1, c.fileNo);
        bool failed = false;
        auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
            if (failed || call.op != c.op || !FailingCalls::On(call, handle)) return 0;
            failed = true;
            return RecordManager::Status::IoError;
        });
        Publish(handOver);
        failing.Set(nullptr);

        EXPECT_TRUE(failed);
        EXPECT_EQ(reports, 1);
        EXPECT_TRUE(site.setup.boxes.isEmpty());
        EXPECT_EQ(Field(c.article, A::SonPublie),
                  c.published ? QStringLiteral("O") : QStringLiteral("N"));
        // The line tells of a write that was made, and only then.
        EXPECT_EQ(LogLinesWith(dated).size() - datedBefore, c.published ? 1 : 0);
        EXPECT_EQ(LogLinesWith(guidLine).size(), guidsBefore);
        if (!c.withGuid) {
            EXPECT_TRUE(Field(c.article, A::Guid).isEmpty());
        }
    }
    errorReport.Set(nullptr);
}

}  // namespace
