// The journal of what the FTP component leaves on servers: a write it cannot make, and a file it
// cannot read, are told with the system's reason (the damaged file kept aside, never written
// over, the journal read from its last whole copy or from what it still holds, and written back);
// a full disk keeps the entries in memory; a component given no journal sets no live file aside;
// and a close of the program while the component tries a put-back of its own ends that try at once
// and keeps the journal for the next run.
#include "platform/ftp/ftp_journal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

#include "platform/ftp/ftp_client.h"
#include "support/ftp_server.h"
#include "support/full_folder.h"
#include "support/temp_site.h"

namespace {

// A put-back that waits for a server: its earlier file under its aside name, the new one in its
// place.
Net::FtpJournalEntry WaitingPutBack(const QString& server) {
    Net::FtpJournalEntry e;
    e.server = server;
    e.set = 1;
    e.final = QStringLiteral("/podcast/a.mp3");
    e.temporary = QStringLiteral("/podcast/.a.mp3.part");
    e.aside = QStringLiteral("/podcast/.a.mp3.old");
    e.earlierSize = 7;
    e.newSize = 9;
    e.step = Net::FtpState::Placed;
    return e;
}

TEST(FtpJournal, AWriteItCannotMakeIsToldWithTheSystemsReason) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FtpServer server;
    ASSERT_TRUE(server.Start());
    const QString local = folder.filePath(QStringLiteral("a.mp3"));
    WriteBytes(local, "a sound");
    Net::FtpClient ftp;
    QStringList faults;
    QObject::connect(&ftp, &Net::FtpClient::OnJournalFault,
                     [&](const QString& text) { faults << text; });
    // The settings folder is gone.
    ftp.SetJournal(folder.filePath(QStringLiteral("gone/KX7_Zunder_FtpJournal.json")));
    server.Point(ftp);
    ASSERT_EQ(ftp.Connect(), 0);

    // The upload itself goes through: the journal only keeps what a failure would leave.
    EXPECT_EQ(ftp.UploadFile(local, QStringLiteral("/a.mp3")), 0);
    ftp.Disconnect();

    ASSERT_FALSE(faults.isEmpty());
    EXPECT_TRUE(faults.front().contains(QStringLiteral("could not be written")));
    EXPECT_TRUE(faults.front().contains(QStringLiteral("No such file or directory")))
        << faults.front().toStdString();
}

TEST(FtpJournal, AFileItCannotReadIsKeptAsideAndTold) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("KX7_Zunder_FtpJournal.json"));
    const QByteArray damaged = "{\"version\":1,\"entries\":[{\"server\":";
    WriteBytes(path, damaged);
    QString fault;
    const std::shared_ptr<Net::FtpJournal> journal = Net::FtpJournal::Open(path, fault);

    EXPECT_TRUE(fault.contains(QStringLiteral("could not be read"))) << fault.toStdString();
    EXPECT_TRUE(journal->Entries().empty());
    EXPECT_EQ(ReadBytes(path + QStringLiteral(".unreadable")), damaged);
}

// A journal file damaged after its last write (by a crash of the disk, another program or an older
// version) is kept aside, or missing beside its copy (removed by hand): the journal holds what its
// copy holds, is written back from it at once, and says so before anything is done from it.
TEST(FtpJournal, ADamagedOrMissingFileIsReadFromItsLastWholeCopyAndWrittenBack) {
    struct Case {
        const char* what;
        // The journal file made of the whole one; none: no file.
        std::function<std::optional<QByteArray>(const QByteArray& whole)> damage;
        const char* why;  // what the fault says is wrong with a damaged file
    };
    const Case cases[] = {
        {"cut", [](const QByteArray& whole) { return whole.left(whole.size() / 2); }, ""},
        {"empty", [](const QByteArray&) { return QByteArray(); }, "the file is empty"},
        {"not JSON", [](const QByteArray&) { return QByteArray("<journal/>\n"); }, ""},
        {"an entry damaged",
         [](const QByteArray& whole) {
             return QByteArray(whole).replace("\"placed\"", "\"gone\"");
         },
         "some entries are damaged"},
        {"no file, its copy left", [](const QByteArray&) { return std::nullopt; }, ""},
    };
    Net::FtpJournalEntry other = WaitingPutBack(QStringLiteral("podcaster@127.0.0.1:21"));
    other.final = QStringLiteral("/podcast/b.mp3");
    other.step = Net::FtpState::Sending;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("KX7_Zunder_FtpJournal.json"));
        {
            QString fault;
            const std::shared_ptr<Net::FtpJournal> earlier = Net::FtpJournal::Open(path, fault);
            ASSERT_TRUE(earlier->Change({WaitingPutBack(other.server), other}, {}, fault))
                << fault.toStdString();
        }
        const QByteArray whole = ReadBytes(path);
        ASSERT_EQ(ReadBytes(path + QStringLiteral(".copy")), whole);
        const std::optional<QByteArray> damaged = c.damage(whole);
        if (damaged) {
            WriteBytes(path, *damaged);
        } else {
            ASSERT_TRUE(QFile::remove(path));
        }

        QString fault;
        std::shared_ptr<Net::FtpJournal> journal = Net::FtpJournal::Open(path, fault);
        if (damaged) {
            EXPECT_TRUE(fault.contains(QStringLiteral("could not be read"))) << fault.toStdString();
            EXPECT_TRUE(fault.contains(QString::fromLatin1(c.why))) << fault.toStdString();
            EXPECT_TRUE(fault.contains(QStringLiteral("read from its last whole copy")))
                << fault.toStdString();
            EXPECT_EQ(ReadBytes(path + QStringLiteral(".unreadable")), *damaged);
        } else {
            EXPECT_TRUE(fault.startsWith(
                QStringLiteral("The journal of the files left on FTP servers is missing: ") + path +
                QStringLiteral(", while its copy is whole")))
                << fault.toStdString();
        }
        EXPECT_TRUE(fault.endsWith(QStringLiteral("; written back as the journal")))
            << fault.toStdString();
        EXPECT_EQ(ReadBytes(path), whole);
        const std::vector<Net::FtpJournalEntry> entries = journal->Entries();
        ASSERT_EQ(entries.size(), 2U);
        EXPECT_TRUE(entries[0].PutsBack());
        EXPECT_EQ(entries[0].aside, QStringLiteral("/podcast/.a.mp3.old"));
        EXPECT_EQ(entries[1].final, other.final);
        EXPECT_EQ(entries[1].step, Net::FtpState::Sending);
        // The next run finds it whole.
        journal.reset();
        QString again;
        const std::shared_ptr<Net::FtpJournal> next = Net::FtpJournal::Open(path, again);
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
        EXPECT_EQ(next->Entries().size(), 2U);
    }
}

// A journal with a good entry and a damaged one, and no copy: what is still read is written back
// at once and told once, so that a second opening, as the next run makes, finds it whole.
TEST(FtpJournal, WhatADamagedJournalWithoutACopyStillHoldsIsWrittenBackAtOnce) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("KX7_Zunder_FtpJournal.json"));
    {
        QString fault;
        const std::shared_ptr<Net::FtpJournal> earlier = Net::FtpJournal::Open(path, fault);
        ASSERT_TRUE(
            earlier->Change({WaitingPutBack(QStringLiteral("podcaster@127.0.0.1:21"))}, {}, fault));
    }
    ASSERT_TRUE(QFile::remove(path + QStringLiteral(".copy")));
    const QByteArray damaged =
        ReadBytes(path).replace("\"entries\": [", "\"entries\": [{\"server\": \"\"},");
    WriteBytes(path, damaged);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        QString fault;
        const std::shared_ptr<Net::FtpJournal> journal = Net::FtpJournal::Open(path, fault);
        ASSERT_EQ(journal->Entries().size(), 1u);
        EXPECT_EQ(journal->Entries().front().aside, QStringLiteral("/podcast/.a.mp3.old"));
        if (run == 1) {
            EXPECT_TRUE(fault.contains(QStringLiteral("some entries are damaged")))
                << fault.toStdString();
            EXPECT_TRUE(fault.contains(QStringLiteral("it has no copy"))) << fault.toStdString();
            EXPECT_TRUE(fault.endsWith(QStringLiteral("; written back as the journal")))
                << fault.toStdString();
            EXPECT_EQ(ReadBytes(path + QStringLiteral(".unreadable")), damaged);
        } else {
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        }
    }
}

// A component given no journal file takes its journal as one that cannot be written: no live file
// goes aside, and a set whose first file would replace a live one fails before touching any.
TEST(FtpJournal, AComponentGivenNoJournalSetsNoLiveFileAside) {
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    QString fault;
    EXPECT_FALSE(
        Net::FtpJournal::Open(QString(), fault)
            ->Change({WaitingPutBack(QStringLiteral("podcaster@127.0.0.1:21"))}, {}, fault));
    FtpServer server;
    const QString folder = server.Home() + QStringLiteral("/podcast/");
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral(".")));
    for (const char* name : {"a.mp3", "f.xml"}) {
        WriteBytes(folder + QString::fromLatin1(name), "earlier");
        WriteBytes(local.filePath(QString::fromLatin1(name)), "the new one");
    }
    ASSERT_TRUE(server.Start());
    Net::FtpClient ftp;
    server.Point(ftp);
    ASSERT_EQ(ftp.Connect(), 0);
    ASSERT_EQ(
        ftp.StageFile(local.filePath(QStringLiteral("a.mp3")), QStringLiteral("/podcast/a.mp3")),
        0);
    ASSERT_EQ(
        ftp.StageFile(local.filePath(QStringLiteral("f.xml")), QStringLiteral("/podcast/f.xml")),
        0);

    EXPECT_EQ(Net::FailureOf(ftp.PlaceStaged()), Net::FtpFailure::PlacementRefused);
    EXPECT_TRUE(ftp.LastErrorDescription().contains(
        QStringLiteral("cannot be written (no journal file was given to this component)")))
        << ftp.LastErrorDescription().toStdString();
    ftp.Disconnect();
    for (const char* name : {"a.mp3", "f.xml"}) {
        EXPECT_EQ(ReadBytes(folder + QString::fromLatin1(name)), "earlier");
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("a.mp3"), QStringLiteral("f.xml")}));
}

// A full disk fails the journal's writes, each of them, and is told at the first; the journal
// goes on from what it holds in memory, and the file stays as the last write that went through
// left it. Once a write goes through again, the next failure is told again.
TEST(FtpJournal, AFullDiskIsToldOnceAndTheJournalGoesOnFromMemory) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("KX7_Zunder_FtpJournal.json"));
    QString fault;
    const std::shared_ptr<Net::FtpJournal> journal = Net::FtpJournal::Open(path, fault);
    const Net::FtpJournalEntry first = WaitingPutBack(QStringLiteral("podcaster@127.0.0.1:21"));
    Net::FtpJournalEntry second = first;
    second.final = QStringLiteral("/podcast/b.mp3");
    ASSERT_TRUE(journal->Change({first}, {}, fault)) << fault.toStdString();
    const QByteArray whole = ReadBytes(path);
    {
        FullFolder full(folder.path());
        ASSERT_TRUE(full.Full());
        EXPECT_FALSE(journal->Change({second}, {}, fault));
        EXPECT_TRUE(fault.contains(QStringLiteral("could not be written: ") + path +
                                   QStringLiteral(": No space left on device")))
            << fault.toStdString();
        EXPECT_FALSE(journal->Change({}, {first}, fault));
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        EXPECT_EQ(ReadBytes(path), whole);
        EXPECT_EQ(ReadBytes(path + QStringLiteral(".copy")), whole);
    }
    const std::vector<Net::FtpJournalEntry> held = journal->Entries();
    ASSERT_EQ(held.size(), 1U);
    EXPECT_EQ(held.front().final, second.final);

    EXPECT_TRUE(journal->Change({}, {}, fault)) << fault.toStdString();
    EXPECT_TRUE(ReadBytes(path).contains("/podcast/b.mp3"));
    EXPECT_FALSE(ReadBytes(path).contains("/podcast/a.mp3"));
    {
        FullFolder full(folder.path());
        ASSERT_TRUE(full.Full());
        EXPECT_FALSE(journal->Change({first}, {}, fault));
        EXPECT_FALSE(fault.isEmpty());
    }
}

// The server greets no one: a try that is not stopped waits for the whole time-out, far below the
// test program's time limit. The stop cuts the try's connection at once; at the latest the
// component's own cut of a step caught in a wait ends it. The stop is held to ten times that cut:
// on a machine loaded twice over its cores, the cut's timer and the steps after it run late by a
// few times their length, and a stop that waited for the time-out would still take six times as
// long as the bound.
TEST(FtpJournal, AQuitDuringATryOfItsOwnEndsItAtOnceAndKeepsTheJournal) {
    constexpr int32_t kTimeoutSeconds = 120;
    constexpr int kTryStartBoundMs = 60000;
    constexpr int kStopBoundMs = 10 * Net::FtpClient::kStopCutMs;
    static_assert(6 * kStopBoundMs <= kTimeoutSeconds * 1000);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const Net::FtpLogin login{QStringLiteral("127.0.0.1"),
                              silent.serverPort(),
                              QStringLiteral("podcaster"),
                              QStringLiteral("pw"),
                              true,
                              kTimeoutSeconds};
    const QString path = folder.filePath(QStringLiteral("KX7_Zunder_FtpJournal.json"));
    {
        QString fault;
        const std::shared_ptr<Net::FtpJournal> earlier = Net::FtpJournal::Open(path, fault);
        ASSERT_TRUE(earlier->Change({WaitingPutBack(login.Key())}, {}, fault))
            << fault.toStdString();
    }
    auto* ftp = new Net::FtpClient;
    const QPointer<Net::FtpClient> alive(ftp);
    ftp->SetJournal(path);
    ftp->SetLoginFinder([&login](const QString&, int32_t, const QString&) {
        return std::vector<Net::FtpLogin>{login};
    });
    ftp->RepairAtStart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ftp->Busy(); }, kTryStartBoundMs));

    QElapsedTimer clock;
    clock.start();
    // What the program's close does: hold the component, then let it go with its window.
    ftp->CancelAndHold();
    delete alive.data();
    const qint64 stopMs = clock.elapsed();
    RecordProperty("stop_ms", int(stopMs));
    EXPECT_LT(stopMs, kStopBoundMs);

    QString fault;
    const std::shared_ptr<Net::FtpJournal> next = Net::FtpJournal::Open(path, fault);
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    ASSERT_EQ(next->Entries().size(), 1U);
    EXPECT_TRUE(next->Entries().front().PutsBack());
}

}  // namespace
