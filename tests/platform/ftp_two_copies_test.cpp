// Two copies of the program, each with its own settings folder (as two computers of a station),
// publishing one set of files to one server at the same moment: each copy's temporary and aside
// names are its own, and a file under a final name is known as a copy's own by what the server's
// facts told of it, never by its size alone. One copy's answer to its rename onto the sound is held
// while the other places its whole set; the first then finds another file under that name, leaves
// it as it is, and fails without putting its earlier file over the other copy's: each ends whole or
// as it was, neither in place over the other's half.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/ftp/ftp_client.h"
#include "support/ftp_server.h"
#include "support/temp_site.h"

namespace {

const QStringList kNames{QStringLiteral("a.jpg"), QStringLiteral("a.mp3"), QStringLiteral("f.xml")};

// A copy's file: the same size for every copy, its own bytes.
QByteArray Content(char copy, const QString& name) {
    return QByteArray(2000, copy) + name.toLatin1();
}

// A copy of the program: its settings folder with its journal, its files to publish, its component.
struct Copy {
    explicit Copy(char name) : name(name) {
        ftp.SetJournal(settings.filePath(QStringLiteral("KX7_Zunder_FtpJournal.json")));
        for (const QString& file : kNames) WriteBytes(settings.filePath(file), Content(name, file));
    }
    // Connects to server and sends the set under its temporary names.
    void Stage(const FtpServer& server) {
        server.Point(ftp);
        ASSERT_EQ(ftp.Connect(), 0) << ftp.LastErrorDescription().toStdString();
        for (const QString& file : {kNames[1], kNames[0], kNames[2]}) {
            ASSERT_EQ(ftp.StageFile(settings.filePath(file), QStringLiteral("/podcast/") + file), 0)
                << ftp.LastErrorDescription().toStdString();
        }
    }
    const char name;
    QTemporaryDir settings;
    Net::FtpClient ftp;
    QStringList lines;
};

TEST(FtpTwoCopies, EachEndsWholeOrAsItWasAndNeitherOverTheOthersHalf) {
    QTemporaryDir control;
    ASSERT_TRUE(control.isValid());
    const QString release = control.filePath(QStringLiteral("release"));
    // The first rename onto the sound is carried out at once, and answered once released.
    FtpServer server(0, {QStringLiteral("--late-reply"), QStringLiteral("RNTO:a.mp3:1"),
                         QStringLiteral("--late-until"), release});
    const QString folder = server.Home() + QStringLiteral("/podcast/");
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral(".")));
    for (const QString& file : kNames) WriteBytes(folder + file, "earliest " + file.toLatin1());
    ASSERT_TRUE(server.Start());
    Copy first('A');
    Copy second('B');
    EXPECT_NE(first.ftp.TemporaryName(kNames[1]), second.ftp.TemporaryName(kNames[1]));
    EXPECT_NE(first.ftp.AsideName(kNames[1]), second.ftp.AsideName(kNames[1]));
    for (Copy* copy : {&first, &second}) {
        QObject::connect(&copy->ftp, &Net::FtpClient::OnRecovery,
                         [copy](const QString& text) { copy->lines << text; });
        ASSERT_NO_FATAL_FAILURE(copy->Stage(server));
    }

    // While the first copy waits for the answer to its rename onto the sound, the second places
    // its whole set; then the answer goes.
    int32_t secondResult = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!QFile::exists(release + QStringLiteral(".held"))) return;
        watch.stop();
        secondResult = second.ftp.PlaceStaged();
        WriteBytes(release, "go");
    });
    watch.start(20);
    const int32_t firstResult = first.ftp.PlaceStaged();

    EXPECT_EQ(secondResult, 0) << second.ftp.LastErrorDescription().toStdString();
    EXPECT_EQ(Net::FailureOf(firstResult), Net::FtpFailure::UploadMissing);
    EXPECT_TRUE(first.ftp.LastErrorDescription().contains(
        QStringLiteral("Another file than the one sent holds /podcast/a.mp3")))
        << first.ftp.LastErrorDescription().toStdString();
    // The second copy's set, whole; the first copy's earlier sound left aside under its own name,
    // and said, not put over the second copy's.
    for (const QString& file : kNames) {
        EXPECT_EQ(ReadBytes(folder + file), Content('B', file)) << file.toStdString();
    }
    const QString aside = first.ftp.AsideName(kNames[1]);
    EXPECT_EQ(ReadBytes(folder + aside), "earliest a.mp3");
    EXPECT_FALSE(first.lines
                     .filter(QStringLiteral("The earlier file stays under /podcast/") + aside +
                             QStringLiteral(": another file now holds its name"))
                     .isEmpty())
        << first.lines.join(QLatin1Char('\n')).toStdString();
    QStringList expected = kNames;
    expected << aside;
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    for (Copy* copy : {&first, &second}) {
        EXPECT_EQ(copy->ftp.Disconnect(), 0);
        QString fault;
        EXPECT_TRUE(
            Net::FtpJournal::Open(
                copy->settings.filePath(QStringLiteral("KX7_Zunder_FtpJournal.json")), fault)
                ->Entries()
                .empty());
    }
}

}  // namespace
