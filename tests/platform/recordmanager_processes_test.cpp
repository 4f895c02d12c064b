// The record manager shared by two processes of this computer: a record rewritten by another
// process is a conflict, another process's write lock is "in use" only while it lasts, a file
// another process holds open is not replaced, a file lost here keeps what another process wrote
// to it, and a writer killed mid-run loses nothing it reported written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

TEST_F(RecordManagerProcessesTest, WhatAnotherProcessWroteAfterTheSharedIndexWentOutlivesItHere) {
    Handle tracks(kTracks);
    ASSERT_EQ(tracks.Open(kTracksName), Status::Ok);
    ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "A"}})), Status::Ok);
    ASSERT_TRUE(QFile::remove(Paths::ToNative(kName) + QStringLiteral("-shm")));

    // Opened now, the other process builds an index of its own from the journal, and writes.
    Peer peer({QStringLiteral("update"), kName, QStringLiteral("A")});
    EXPECT_EQ(peer.ReadLine(), "0");
    ASSERT_TRUE(peer.Finished());

    // Here the file is lost, and giving it up must not undo the other process's write.
    EXPECT_EQ(tracks.Insert(Record(kTracks, {{1, "B"}})), Status::IoError);
    ASSERT_EQ(Stop(), Status::Ok);
    Handle again(kTracks);
    ASSERT_EQ(again.Open(kTracksName), Status::Ok);
    ASSERT_EQ(again.Get(Op::GetEqual, 0, KeyValue("A", 8)), Status::Ok);
    EXPECT_EQ(again.record.at(99), 'P');
    EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("B", 8)), Status::KeyNotFound);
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
