// What an upload's data connection really brought the server: a server that resets it and still
// says the transfer is complete has not got the file, whether the reset came while this side still
// held bytes for it or after every byte was handed to the system; a server that resets it and
// closes is told by its own answer; a data connection the server could not open is asked once
// more, in passive and in active mode, and the replies name the commands they answer.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "platform/ftp/ftp_client.h"
#include "support/ftp_server.h"
#include "support/temp_site.h"

namespace {

// Far above what any case takes when it behaves, so that a store that is not ended by what the
// server did ends by this, failing the case by name.
constexpr int32_t kTimeoutSeconds = 20;
constexpr int kSmall = 16 * 1024;
constexpr int kLarge = 256 * 1024;
// A server that reads this slowly takes a few seconds to read what the reset waits for, through a
// receive buffer narrowed to its pace: the client still holds most of the file then.
constexpr int64_t kSlowReader = 4096;
constexpr int kReadBeforeReset = 8192;
const QString kName = QStringLiteral("a.mp3");

QByteArray Sound(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = char((i * 11 + i / 89) & 0xff);
    return bytes;
}

struct Case {
    const char* name;
    QStringList options;  // ftp_server.py's
    int64_t readLimit = 0;
    bool passive = true;
    int size = kSmall;
    // The upload and the listings after it succeed.
    bool stored = true;
    bool listed = true;
    // What the failure comes down to, and what its description holds (a pattern).
    Net::FtpFailure failure = Net::FtpFailure::Other;
    QString description = {};
    // The bytes the server kept of the upload before its reset (-1: not looked at).
    qint64 kept = -1;
    // The stores and listings the server answered 425.
    int refusedStores = 0;
    int refusedListings = 0;
};

TEST(FtpDataConnection, CountsOnlyWhatReachedTheServerAndAsksOnceMoreForARefusedOne) {
    const Case cases[] = {
        {.name = "a reset while this side still holds bytes for the server",
         .options = {QStringLiteral("--reset-mid-stor"),
                     QStringLiteral("*:") + QString::number(kReadBeforeReset)},
         .readLimit = kSlowReader,
         .size = kLarge,
         .stored = false,
         .failure = Net::FtpFailure::ConnectionLost,
         .description = QStringLiteral("^The server reset the data connection after (\\d+) of "
                                       "262144 bytes had reached the server's computer, of which "
                                       "the server's program may have kept less$"),
         .kept = kReadBeforeReset},
        {.name = "a reset a second after every byte was handed to the system",
         .options = {QStringLiteral("--reset-mid-stor"), QStringLiteral("*:4096:1")},
         .stored = false,
         .failure = Net::FtpFailure::ConnectionLost,
         .description = QStringLiteral("^The server reset the data connection after 16384 of "
                                       "16384 bytes had reached the server's computer, of which "
                                       "the server's program may have kept less$"),
         .kept = 4096},
        // The answer comes after the reset: this side finds the data connection lost first.
        {.name = "a reset, and the server's closing said after it",
         .options = {QStringLiteral("--reset-mid-stor"), QStringLiteral("*:4096"),
                     QStringLiteral("--close-at-reset")},
         .stored = false,
         .failure = Net::FtpFailure::ServerClosed,
         .description = QStringLiteral("^The server closed the connection: 421 Service not "
                                       "available, closing control connection\\.$"),
         .kept = 4096},
        {.name = "one data connection in two refused",
         .options = {QStringLiteral("--refuse-data"), QStringLiteral("2")},
         .refusedStores = 1,
         .refusedListings = 1},
        {.name = "one data connection in two refused, in active mode",
         .options = {QStringLiteral("--refuse-data"), QStringLiteral("2")},
         .passive = false,
         .refusedStores = 1,
         .refusedListings = 1},
        {.name = "every data connection refused",
         .options = {QStringLiteral("--refuse-data"), QStringLiteral("1")},
         .stored = false,
         .listed = false,
         .failure = Net::FtpFailure::FileRefused,
         .description = QStringLiteral("\\(425 Can't open data connection\\.\\)$"),
         .refusedStores = 2,
         // The two listings, each asked once more: a store refused before it opened its file left
         // nothing to look for.
         .refusedListings = 4},
    };
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray sound = Sound(c.size);
        const QString path = local.filePath(kName);
        WriteBytes(path, sound);
        FtpServer server(c.readLimit, c.options);
        ASSERT_TRUE(server.Start());
        Net::FtpClient ftp;
        server.Point(ftp);
        ftp.Passive = c.passive;
        ftp.Timeout = kTimeoutSeconds;
        std::map<QString, int> refused;
        QStringList verbs;
        QObject::connect(&ftp, &Net::FtpClient::OnCommand,
                         [&](int32_t code, const QString&, const QString& command) {
                             verbs << command;
                             if (code == 425) ++refused[command];
                         });
        ASSERT_EQ(ftp.Connect(), 0) << ftp.LastErrorDescription().toStdString();
        // A listing before the upload: the first data connection the server is asked for.
        EXPECT_EQ(ftp.OpenDirectory(QString(), true) == 0, c.listed);

        const int32_t result = ftp.UploadFile(path, QStringLiteral("/") + kName);

        EXPECT_EQ(result == 0, c.stored) << ftp.LastErrorDescription().toStdString();
        if (c.stored) {
            EXPECT_EQ(ReadBytes(QDir(server.Home()).filePath(kName)), sound);
        } else {
            EXPECT_EQ(Net::FailureOf(result), c.failure);
            EXPECT_FALSE(QFile::exists(QDir(server.Home()).filePath(kName)));
            const QRegularExpressionMatch told =
                QRegularExpression(c.description).match(ftp.LastErrorDescription());
            EXPECT_TRUE(told.hasMatch()) << ftp.LastErrorDescription().toStdString();
            // What reached the server: more than its program read, less than the whole.
            if (told.hasMatch() && told.lastCapturedIndex() == 1) {
                EXPECT_GE(told.captured(1).toLongLong(), c.kept);
                EXPECT_LT(told.captured(1).toLongLong(), c.size);
            }
        }
        if (c.kept >= 0) {
            EXPECT_EQ(server.Received(ftp.TemporaryName(kName)), c.kept);
        }
        EXPECT_EQ(ftp.OpenDirectory(QString(), true) == 0, c.listed);
        EXPECT_EQ(refused[QStringLiteral("STOR")], c.refusedStores);
        EXPECT_EQ(refused[QStringLiteral("LIST")], c.refusedListings);
        // Each reply names its command, never more of it than its verb; the greeting none.
        ASSERT_FALSE(verbs.isEmpty());
        EXPECT_TRUE(verbs.front().isEmpty());
        EXPECT_TRUE(verbs.contains(QStringLiteral("PASS")));
        EXPECT_EQ(verbs.filter(QRegularExpression(QStringLiteral("^[A-Z]*$"))).size(),
                  verbs.size());
        EXPECT_EQ(ftp.Disconnect(), 0);
    }
}

}  // namespace
