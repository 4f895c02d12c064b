// The FTP component destroyed while one of its operations runs, as when the window that holds it
// goes: the operation ends at once with a cancel, and its worker thread never runs on what the
// component freed (the sanitizer build is what proves the latter).
#include "platform/ftp/ftp_client.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include "support/ftp_server.h"

namespace {

constexpr int64_t kThrottleBytesPerSecond = 256 * 1024;
// Half a minute at the throttled server's pace.
constexpr int kLargeFileBytes = 8 * 1024 * 1024;
// What the destruction's stop is seen by, whatever the machine's load: an operation it did not
// stop ends on its own, with a result of its own that fails the case by name: a connect by this
// time-out, far above the moments a stop takes and far below the test program's time limit; an
// upload by reaching the server whole, in half a minute.
constexpr int32_t kTimeoutSeconds = 120;

TEST(FtpClientLife, DestroyedDuringAnOperationEndsItAtOnce) {
    enum class During { Upload, Connect };
    struct Case {
        const char* name;
        During during;
    };
    const Case cases[] = {{"an upload to a slow server", During::Upload},
                          {"a connect to a server that never answers", During::Connect}};
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    const QString big = local.filePath(QStringLiteral("big.mp3"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(kLargeFileBytes, 'S')), kLargeFileBytes);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpServer slow(kThrottleBytesPerSecond);
        QTcpServer silent;
        auto* ftp = new Net::FtpClient;
        const QPointer<Net::FtpClient> alive(ftp);
        ftp->ServerName = QStringLiteral("127.0.0.1");
        ftp->Timeout = kTimeoutSeconds;
        ftp->UserName = FtpServer::kUser;
        ftp->Password = FtpServer::kPassword;
        ftp->Passive = true;
        const auto destroy = [&alive] { delete alive.data(); };
        const QString temporary = ftp->TemporaryName(QStringLiteral("big.mp3"));
        // The timers go with this case.
        QObject scope;

        int32_t result = 0;
        if (c.during == During::Upload) {
            ASSERT_TRUE(slow.Start());
            ftp->Port = slow.Port();
            ASSERT_EQ(ftp->Connect(), 0) << ftp->LastErrorDescription().toStdString();
            bool asked = false;
            QObject::connect(ftp, &Net::FtpClient::OnProgress,
                             [&](const QString&, qint64, qint64 sent, double) {
                                 if (asked || sent <= 0) return;
                                 asked = true;
                                 QTimer::singleShot(0, &scope, destroy);
                             });
            result = ftp->UploadFile(big, QStringLiteral("/big.mp3"));
        } else {
            ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
            ftp->Port = silent.serverPort();
            QTimer::singleShot(300, &scope, destroy);
            result = ftp->Connect();
        }

        EXPECT_TRUE(alive.isNull());
        delete alive.data();
        EXPECT_EQ(result, Net::FtpResult::Cancelled);
        if (c.during == During::Upload) {
            // The transfer was cut off, not waited for to its end.
            const qint64 received = slow.Received(temporary);
            EXPECT_GE(received, 0);
            EXPECT_LT(received, kLargeFileBytes);
        }
    }
}

}  // namespace
