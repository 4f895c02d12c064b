// The FTP component replacing a live file on servers whose answers are easy to misread: a listing
// of "-a" taken for a name, a refused RNFR (of a file taken away, or of one the server shows), a
// refused RNTO, a store answered as whole whose file the server keeps cut. Each server gets one
// upload over an earlier file; the component's result, the server's folder and the component's
// events show how each answer was read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ftp/ftp_client.h"
#include "support/ftp_server.h"

namespace {

const QByteArray kEarlier = "the earlier file";
const QByteArray kNew = "the new file, longer than the earlier one";

TEST(FtpReplacement, EachAnswerIsReadAsServersMeanIt) {
    struct Case {
        const char* name;
        QStringList options;  // ftp_server.py's; "{part}": the upload's temporary name
        int32_t result;
        QByteArray holds;  // what the final name holds once the upload has returned
        bool renamesRefused;
    };
    const Case cases[] = {
        // Neither MLST nor SIZE, and an empty listing of "-a": only the plain listing tells that
        // the live file is there, and the server will not rename onto it.
        {"a listing of -a taken for a name",
         {QStringLiteral("--refuse"), QStringLiteral("MLST"), QStringLiteral("--refuse"),
          QStringLiteral("SIZE"), QStringLiteral("--list-a-as-path"),
          QStringLiteral("--refuse-rnto-existing")},
         Net::FtpResult::Ok,
         kNew,
         false},
        // A refused RNFR says that the file sent is not there, not that renames are refused:
        // nothing goes over the live file in its place.
        {"RNFR refused for a file taken away",
         {QStringLiteral("--take-away"), QStringLiteral("{part}")},
         Net::FtpResult::UploadMissing,
         kEarlier,
         false},
        // An account without the right to rename: RNFR refused, though the server shows the file
        // sent whole. It refuses renames.
        {"RNFR refused for a file the server shows",
         {QStringLiteral("--perm"), QStringLiteral("elradmwMT")},
         Net::FtpResult::Ok,
         kNew,
         true},
        // RNFR answered 350 and RNTO onto a free name refused: the server refuses renames.
        {"RNTO refused", {QStringLiteral("--refuse-renames")}, Net::FtpResult::Ok, kNew, true},
        {"a cut file answered as whole",
         {QStringLiteral("--keep-only"), QStringLiteral("{part}:3")},
         Net::FtpResult::UploadCut,
         kEarlier,
         false},
    };
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    const QString source = local.filePath(QStringLiteral("a.mp3"));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(kNew), kNew.size());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Net::FtpClient ftp;
        // Without a journal no live file goes aside, which a server that will not rename onto a
        // file needs.
        ftp.SetJournal(local.filePath(QStringLiteral("journal.json")));
        QStringList options = c.options;
        options.replaceInStrings(QStringLiteral("{part}"),
                                 ftp.TemporaryName(QStringLiteral("a.mp3")));
        FtpServer server(0, options);
        const QString folder = server.Home() + QStringLiteral("/podcast/");
        ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral(".")));
        {
            QFile earlier(folder + QStringLiteral("a.mp3"));
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            ASSERT_EQ(earlier.write(kEarlier), kEarlier.size());
        }
        ASSERT_TRUE(server.Start());
        server.Point(ftp);
        int refusals = 0;
        QObject::connect(&ftp, &Net::FtpClient::OnRenameRefused, [&refusals] { ++refusals; });
        ASSERT_EQ(ftp.Connect(), Net::FtpResult::Ok) << ftp.LastErrorDescription().toStdString();

        EXPECT_EQ(ftp.UploadFile(source, QStringLiteral("/podcast/a.mp3")), c.result)
            << ftp.LastErrorDescription().toStdString();
        EXPECT_EQ(ftp.Disconnect(), Net::FtpResult::Ok);

        QFile holds(folder + QStringLiteral("a.mp3"));
        ASSERT_TRUE(holds.open(QIODevice::ReadOnly));
        EXPECT_EQ(holds.readAll(), c.holds);
        // Nothing left under a temporary or an aside name.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList{QStringLiteral("a.mp3")});
        EXPECT_EQ(refusals, c.renamesRefused ? 1 : 0);
    }
}

}  // namespace
