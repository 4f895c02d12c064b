// The FTP component's own tries at what a repair left on a server: each login the site holds for
// the server is tried in turn where the server refuses one, and the one it let in goes first at the
// next try; a file of this program's that a try cannot remove keeps the tries going, and is said
// to stay until the next one.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "platform/ftp/ftp_client.h"
#include "platform/ftp/ftp_journal.h"
#include "support/ftp_server.h"
#include "support/temp_site.h"

namespace {

// A loaded machine makes a few tries of a local server within this; far below the program's
// time limit.
constexpr int kTriesBoundMs = 60000;
constexpr int kRetryMs = 200;
constexpr int32_t kTimeoutSeconds = 20;

TEST(FtpRetries, ARefusedLoginGivesWayToTheNextAndTheOneLetInGoesFirstAtTheNextTry) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FtpServer server(0, {QStringLiteral("--refuse-dele"), QStringLiteral("*.part")});
    const QString temporary = server.Home() + QStringLiteral("/podcast/.a.mp3.part");
    WriteBytes(temporary, "the first bytes of a sound");
    ASSERT_TRUE(server.Start());
    const Net::FtpLogin right{QStringLiteral("127.0.0.1"), server.Port(), FtpServer::kUser,
                              FtpServer::kPassword,        true,          kTimeoutSeconds};
    Net::FtpLogin stale = right;
    stale.password = QStringLiteral("stale-Pw");

    // An earlier run's upload cut off after its store: its temporary file waits to be removed.
    const QString path = folder.filePath(QStringLiteral("KX7_Zunder_FtpJournal.json"));
    {
        Net::FtpJournalEntry e;
        e.server = right.Key();
        e.set = 1;
        e.final = QStringLiteral("/podcast/a.mp3");
        e.temporary = QStringLiteral("/podcast/.a.mp3.part");
        e.newSize = 40;
        QString fault;
        ASSERT_TRUE(Net::FtpJournal::Open(path, fault)->Change({e}, {}, fault))
            << fault.toStdString();
    }
    Net::FtpClient ftp;
    ftp.RetryIntervalMs = kRetryMs;
    ftp.SetJournal(path);
    ftp.SetLoginFinder([&](const QString&, int32_t, const QString&) {
        return std::vector<Net::FtpLogin>{stale, right};
    });
    QStringList told;
    QObject::connect(&ftp, &Net::FtpClient::OnRecovery, [&](const QString& text) { told << text; });
    const auto lines = [&](const QString& text) { return told.filter(text).size(); };
    const QString refused = QStringLiteral("The server refused the login to ") + right.Key();
    const QString stays = QStringLiteral(
        "The leftover /podcast/.a.mp3.part stays on the server "
        "until the next try, at ");

    ftp.RepairAtStart();

    // Two tries that log in, and that the server's refusal to remove the file leaves as they were.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines(stays) >= 2; }, kTriesBoundMs))
        << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines(refused), 1) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(lines(QStringLiteral("The temporary file could not be removed: "
                                   "/podcast/.a.mp3.part (550 Permission denied.)")),
              2);
    EXPECT_TRUE(QFile::exists(temporary));

    // Once the server lets it, the next try removes it, and the tries end with the journal empty.
    ASSERT_TRUE(server.Restart());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !QFile::exists(temporary) && !ftp.Busy(); }, kTriesBoundMs));
    EXPECT_EQ(lines(QStringLiteral("Removed a leftover by a retry: /podcast/.a.mp3.part")), 1);
    EXPECT_EQ(lines(refused), 1);
    QString fault;
    EXPECT_TRUE(Net::FtpJournal::Open(path, fault)->Entries().empty());
}

}  // namespace
