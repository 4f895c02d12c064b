// The record manager shared by two processes of this computer: a record rewritten by another
// process is a conflict, another process's write lock is "in use" only while it lasts, a file
// another process holds open is not replaced, a file lost here keeps what another process wrote
// to it, a writer killed mid-run loses nothing it reported written, and another program using
// SQLite on the file breaks nothing here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <set>

#include "platform/paths/path_mapper.h"
#include "recordmanager_fixture.h"
#include "support/peer_process.h"
#include "support/temp_site.h"

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;
using namespace RmTest;

// The peer process (recordmanager_peer.cpp).
class Peer : public PeerProcess {
public:
    explicit Peer(const QStringList& arguments)
        : PeerProcess(QStringLiteral(RECORDMANAGER_PEER), arguments) {}
};

class RecordManagerProcessesTest : public ::testing::Test {
protected:
    RecordManagerProcessesTest() {
        QDir().mkpath(Paths::ToNative(QStringLiteral("C:\\BTRieve\\Data")));
        EXPECT_EQ(Create(kTracksName, kTracks), Status::Ok);
    }
    ~RecordManagerProcessesTest() override { Stop(); }

    TempSite site;
};

const QString kName = QString::fromLatin1(kTracksName);

TEST_F(RecordManagerProcessesTest, ARecordRewrittenByAnotherProcessSinceItWasReadIsAConflict) {
    Handle tracks(kTracks);
    ASSERT_EQ(tracks.Open(kTracksName), Status::Ok);
    ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "A"}})), Status::Ok);
    ASSERT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("A", 8)), Status::Ok);

    Peer peer({QStringLiteral("update"), kName, QStringLiteral("A")});
    EXPECT_EQ(peer.ReadLine(), "0");
    ASSERT_TRUE(peer.Finished());

    EXPECT_EQ(tracks.Update(tracks.record), Status::Conflict);
    ASSERT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("A", 8)), Status::Ok);
    EXPECT_EQ(tracks.record.at(99), 'P');
    EXPECT_EQ(tracks.Update(tracks.record), Status::Ok);
}

TEST_F(RecordManagerProcessesTest, AWriteBlockedByAnotherProcessIsInUseUntilItsLockIsReleased) {
    Handle tracks(kTracks);
    ASSERT_EQ(tracks.Open(kTracksName), Status::Ok);
    ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "BEFORE"}})), Status::Ok);

    Peer peer({QStringLiteral("hold-write"), kName});
    ASSERT_EQ(peer.ReadLine(), "holding");
    const QByteArray mine = Record(kTracks, {{1, "MINE"}});
    const int16_t blocked = tracks.Insert(mine);
    EXPECT_TRUE(blocked == Status::RecordInUse || blocked == Status::FileInUse) << blocked;
    // Reading goes on meanwhile, without the other process's unfinished write.
    EXPECT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("BEFORE", 8)), Status::Ok);
    EXPECT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("HOLDER", 8)), Status::KeyNotFound);

    peer.Tell("release");
    EXPECT_EQ(peer.ReadLine(), "released");
    ASSERT_TRUE(peer.Finished());
    EXPECT_EQ(tracks.Insert(mine), Status::Ok);
    EXPECT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("HOLDER", 8)), Status::Ok);
}

TEST_F(RecordManagerProcessesTest, AFileAnotherProcessHoldsOpenIsNotReplaced) {
    Peer peer({QStringLiteral("hold-open"), kName});
    ASSERT_EQ(peer.ReadLine(), "open");
    EXPECT_EQ(Create(kTracksName, kTracks), Status::FileInUse);
    {
        Handle tracks(kTracks);
        ASSERT_EQ(tracks.Open(kTracksName), Status::Ok);
        EXPECT_EQ(tracks.Insert(Record(kTracks, {{1, "STILL"}})), Status::Ok);
        ASSERT_EQ(Stop(), Status::Ok);
    }
    peer.Tell("close");
    ASSERT_TRUE(peer.Finished());
    EXPECT_EQ(Create(kTracksName, kTracks), Status::Ok);
}

TEST_F(RecordManagerProcessesTest, WhatAnotherProcessWroteAfterTheSharedIndexWentIsKeptHere) {
    Handle tracks(kTracks);
    ASSERT_EQ(tracks.Open(kTracksName), Status::Ok);
    ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "A"}})), Status::Ok);
    ASSERT_TRUE(QFile::remove(Paths::ToNative(kName) + QStringLiteral("-shm")));

    // Opened now, the other process builds an index of its own from the journal, and writes.
    Peer peer({QStringLiteral("update"), kName, QStringLiteral("A")});
    EXPECT_EQ(peer.ReadLine(), "0");
    ASSERT_TRUE(peer.Finished());

    // Here the connection is given up for a new one, which must not undo the other process's
    // write.
    EXPECT_EQ(tracks.Insert(Record(kTracks, {{1, "B"}})), Status::Ok);
    ASSERT_EQ(Stop(), Status::Ok);
    Handle again(kTracks);
    ASSERT_EQ(again.Open(kTracksName), Status::Ok);
    ASSERT_EQ(again.Get(Op::GetEqual, 0, KeyValue("A", 8)), Status::Ok);
    EXPECT_EQ(again.record.at(99), 'P');
    EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("B", 8)), Status::Ok);
}

TEST_F(RecordManagerProcessesTest, AnotherProgramUsingSqliteOnTheFileBreaksNothingHere) {
    struct Case {
        const char* what;
        const char* sql;  // what the other program runs on the file, through plain SQLite
        // This process opened and closed the file outside SQLite first, which drops SQLite's
        // locks on it: the other program then takes itself for the file's last user and removes
        // its journal and shared index as it closes.
        bool locksDropped;
    };
    const Case cases[] = {
        {"reads it", "SELECT count(*) FROM records", false},
        {"empties its journal into it", "PRAGMA wal_checkpoint(TRUNCATE)", false},
        {"writes a table of its own into it", "CREATE TABLE notes(x); INSERT INTO notes VALUES(1)",
         false},
        {"reads it once this process's locks are gone", "SELECT count(*) FROM records", true},
    };
    const QString native = Paths::ToNative(kName);
    int written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Handle tracks(kTracks);
        ASSERT_EQ(tracks.Open(kTracksName), Status::Ok);
        const QByteArray before = QByteArray::number(++written);
        ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, before}})), Status::Ok);
        if (c.locksDropped) ::close(::open(QFile::encodeName(native).constData(), O_RDONLY));

        ASSERT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral("-c"),
                                     QStringLiteral("import sqlite3, sys\n"
                                                    "db = sqlite3.connect(sys.argv[1])\n"
                                                    "db.executescript(sys.argv[2])\n"
                                                    "db.close()\n"),
                                     native, QString::fromLatin1(c.sql)}),
                  0);

        const QByteArray after = QByteArray::number(++written);
        EXPECT_EQ(tracks.Insert(Record(kTracks, {{1, after}})), Status::Ok);
        ASSERT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue(before, 8)), Status::Ok);
        EXPECT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue(after, 8)), Status::Ok);
        ASSERT_EQ(Stop(), Status::Ok);
        Handle again(kTracks);
        ASSERT_EQ(again.Open(kTracksName), Status::Ok);
        EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue(after, 8)), Status::Ok);
        ASSERT_EQ(Stop(), Status::Ok);
    }
}

TEST_F(RecordManagerProcessesTest, AWriterKilledMidRunLosesNothingItReportedWritten) {
    std::set<QByteArray> reported;
    // Three writers in turn, each killed at another point of its run.
    int first = 0;
    for (const int killAfter : {50, 300, 1000}) {
        SCOPED_TRACE(killAfter);
        Peer peer({QStringLiteral("insert-loop"), kName, QString::number(first)});
        first += 10000000;
        int seen = 0;
        for (; seen < killAfter; ++seen) {
            const QByteArray code = peer.ReadLine();
            if (code.isEmpty()) break;
            reported.insert(code);
        }
        ASSERT_EQ(seen, killAfter) << "the writer stopped before it was killed";
        peer.Kill();
        // Whatever the peer printed before it died was written too.
        for (const QByteArray& line : peer.Process().readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty()) reported.insert(line.trimmed());
        }
    }

    Handle tracks(kTracks);
    ASSERT_EQ(tracks.Open(kTracksName), Status::Ok);
    for (const QByteArray& code : reported) {
        EXPECT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue(code, 8)), Status::Ok) << code.data();
    }
}

}  // namespace
