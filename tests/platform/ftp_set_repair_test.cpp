// A set of files that a failure or the program's end left half way into its place, found by the
// next connection to the server: the journal says what each file had reached, the server what it
// holds. The set goes on into its place when its last file took its place, and back otherwise,
// never half; a rename of the last file whose answer never came is asked about first (RNFR of its
// temporary name), on a server that describes names starting with a dot and on one that does not.
// A last file that replaced its live file at once and was found cut there cannot go back: the set
// goes on, and the damaged live file is told.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "platform/ftp/ftp_client.h"
#include "platform/ftp/ftp_replacement.h"
#include "support/ftp_server.h"
#include "support/temp_site.h"

namespace {

const QByteArray kEarlierSound = "the earlier sound";
const QByteArray kNewSound = "the new sound, longer than the earlier one";
const QByteArray kEarlierFeed = "<rss>earlier</rss>";
const QByteArray kNewFeed = "<rss>the new feed, with the new item</rss>";

// The sound goes first and aside; the feed, the set's last, takes its live name at once.
Net::FtpJournalEntry Sound(const QString& server, Net::FtpState step) {
    Net::FtpJournalEntry e;
    e.server = server;
    e.set = 7;
    e.final = QStringLiteral("/podcast/a.mp3");
    e.aside = QStringLiteral("/podcast/.a.mp3.old");
    e.earlierSize = kEarlierSound.size();
    e.newSize = kNewSound.size();
    e.asideDone = true;
    e.seenWhole = true;
    e.step = step;
    return e;
}

Net::FtpJournalEntry Feed(const QString& server, Net::FtpState step) {
    Net::FtpJournalEntry e;
    e.server = server;
    e.set = 7;
    e.final = QStringLiteral("/podcast/f.xml");
    if (step == Net::FtpState::Placing) e.temporary = QStringLiteral("/podcast/.f.xml.part");
    e.earlierSize = Net::kEarlierReplaced;
    e.newSize = kNewFeed.size();
    e.seenWhole = true;
    e.closesSet = true;
    e.step = step;
    return e;
}

TEST(FtpSetRepair, ASetFoundHalfWayGoesOnOrBackAsAWhole) {
    enum class Ends { New, Earlier };
    struct Case {
        const char* name;
        std::map<QString, QByteArray> holds;  // the server's folder before the connection
        bool feedInJournal;                   // the set's last file is still in the journal
        Net::FtpState feedStep;
        Ends ends;
        const char* line;  // a line the repair writes
    };
    const Case cases[] = {
        {"the feed's rename done, its answer lost",
         {{"a.mp3", kNewSound}, {".a.mp3.old", kEarlierSound}, {"f.xml", kNewFeed}},
         true,
         Net::FtpState::Placing,
         Ends::New,
         "The rename onto /podcast/f.xml was done, though its answer never came"},
        {"the feed's rename not done",
         {{"a.mp3", kNewSound},
          {".a.mp3.old", kEarlierSound},
          {"f.xml", kEarlierFeed},
          {".f.xml.part", kNewFeed}},
         true,
         Net::FtpState::Placing,
         Ends::Earlier,
         "Put back at the start of this session: /podcast/.a.mp3.old is again /podcast/a.mp3"},
        {"stopped once every file was in place",
         {{"a.mp3", kNewSound}, {".a.mp3.old", kEarlierSound}, {"f.xml", kNewFeed}},
         true,
         Net::FtpState::Placed,
         Ends::New,
         "Every file of the set that ends with /podcast/f.xml took its place"},
        // What went back of the set already left the journal: the rest goes back too.
        {"the set's last file no longer in the journal",
         {{"a.mp3", kNewSound}, {".a.mp3.old", kEarlierSound}, {"f.xml", kEarlierFeed}},
         false,
         Net::FtpState::Sending,
         Ends::Earlier,
         "Put back at the start of this session: /podcast/.a.mp3.old is again /podcast/a.mp3"},
    };
    const QStringList servers[] = {
        {},
        {QStringLiteral("--undescribed-dot-names"), QStringLiteral("--hide-dot-names"),
         QStringLiteral("--ignore-list-a")},
    };
    for (const QStringList& options : servers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (options.isEmpty() ? "" : ", dot names undescribed"));
            FtpServer server(0, options);
            const QString folder = server.Home() + QStringLiteral("/podcast/");
            ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral(".")));
            for (const auto& [name, bytes] : c.holds) WriteBytes(folder + name, bytes);
            ASSERT_TRUE(server.Start());
            QTemporaryDir settings;
            ASSERT_TRUE(settings.isValid());
            Net::FtpClient ftp;
            server.Point(ftp);
            const QString key =
                QStringLiteral("%1@127.0.0.1:%2").arg(FtpServer::kUser).arg(server.Port());
            {
                const QString journal = settings.filePath(QStringLiteral("journal.json"));
                QString fault;
                const std::shared_ptr<Net::FtpJournal> earlier =
                    Net::FtpJournal::Open(journal, fault);
                std::vector<Net::FtpJournalEntry> entries{Sound(key, Net::FtpState::Placed)};
                if (c.feedInJournal) entries.push_back(Feed(key, c.feedStep));
                ASSERT_TRUE(earlier->Change(entries, {}, fault)) << fault.toStdString();
            }
            QStringList lines;
            QObject::connect(&ftp, &Net::FtpClient::OnRecovery,
                             [&lines](const QString& text) { lines << text; });
            ftp.SetJournal(settings.filePath(QStringLiteral("journal.json")));

            ASSERT_EQ(ftp.Connect(), Net::FtpResult::Ok)
                << ftp.LastErrorDescription().toStdString();
            EXPECT_EQ(ftp.Disconnect(), Net::FtpResult::Ok);

            const bool fresh = c.ends == Ends::New;
            EXPECT_EQ(ReadBytes(folder + QStringLiteral("a.mp3")),
                      fresh ? kNewSound : kEarlierSound);
            EXPECT_EQ(ReadBytes(folder + QStringLiteral("f.xml")), fresh ? kNewFeed : kEarlierFeed);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                      (QStringList{QStringLiteral("a.mp3"), QStringLiteral("f.xml")}));
            EXPECT_FALSE(lines.filter(QString::fromLatin1(c.line)).isEmpty())
                << lines.join(QLatin1Char('\n')).toStdString();
            QString fault;
            EXPECT_TRUE(
                Net::FtpJournal::Open(settings.filePath(QStringLiteral("journal.json")), fault)
                    ->Entries()
                    .empty());
        }
    }
}

// The feed, renamed straight onto its live feed, was found cut there, and the program stopped
// while it sent it again: the live feed is gone for good, so the set goes on into its place, its
// aside copies and the feed's temporary file removed, and the damaged live feed is told.
TEST(FtpSetRepair, AFeedCutByItsRenameAndNotSentAgainIsToldDamaged) {
    FtpServer server;
    const QString folder = server.Home() + QStringLiteral("/podcast/");
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral(".")));
    const QByteArray cut = kNewFeed.left(10);
    const std::map<QString, QByteArray> holds{{"a.mp3", kNewSound},
                                              {".a.mp3.old", kEarlierSound},
                                              {"f.xml", cut},
                                              {".f.xml.part", kNewFeed}};
    for (const auto& [name, bytes] : holds) WriteBytes(folder + name, bytes);
    ASSERT_TRUE(server.Start());
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    const QString journal = settings.filePath(QStringLiteral("journal.json"));
    const QString key = QStringLiteral("%1@127.0.0.1:%2").arg(FtpServer::kUser).arg(server.Port());
    {
        Net::FtpJournalEntry feed = Feed(key, Net::FtpState::Placed);
        feed.cutSize = cut.size();
        feed.temporary = QStringLiteral("/podcast/.f.xml.part");
        feed.publishes = QStringLiteral("the article A of the emission E");
        QString fault;
        ASSERT_TRUE(Net::FtpJournal::Open(journal, fault)
                        ->Change({Sound(key, Net::FtpState::Placed), feed}, {}, fault))
            << fault.toStdString();
    }
    Net::FtpClient ftp;
    server.Point(ftp);
    ftp.SetJournal(journal);
    QStringList damaged;
    QStringList lines;
    QObject::connect(
        &ftp, &Net::FtpClient::OnLiveFileDamaged,
        [&](const QString& path, const QString& text) { damaged << path + ": " + text; });
    QObject::connect(&ftp, &Net::FtpClient::OnRecovery,
                     [&lines](const QString& text) { lines << text; });

    ASSERT_EQ(ftp.Connect(), Net::FtpResult::Ok) << ftp.LastErrorDescription().toStdString();
    EXPECT_EQ(ftp.Disconnect(), Net::FtpResult::Ok);

    EXPECT_EQ(ReadBytes(folder + QStringLiteral("a.mp3")), kNewSound);
    EXPECT_EQ(ReadBytes(folder + QStringLiteral("f.xml")), cut);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("a.mp3"), QStringLiteral("f.xml")}));
    EXPECT_EQ(damaged, QStringList{QStringLiteral("/podcast/f.xml: the server holds 10 of its ") +
                                   QString::number(kNewFeed.size()) +
                                   QStringLiteral(" bytes, and the file it replaced is gone")});
    EXPECT_FALSE(lines.filter(QStringLiteral("/podcast/f.xml is not whole")).isEmpty())
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("not marked as published")).isEmpty());
    QString fault;
    EXPECT_TRUE(Net::FtpJournal::Open(journal, fault)->Entries().empty());
}

}  // namespace
