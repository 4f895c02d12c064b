// A file removed or replaced under the running program: the handles open on it stop writing into
// it at once (a write at its next call, a read within kReadRecheckMs), what was written before is
// kept where the file went, and the handles go on with the file at the name, if any: the same file
// with a new journal or shared index as it was, another file without taking the record read
// before for one of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/paths/path_mapper.h"
#include "recordmanager_site.h"

namespace {

using namespace RmTest;

const char* const kOtherName = "C:\\BTRieve\\Data\\OTHER.bt6";

QString Native(const char* windowsName) {
    return Paths::ToNative(QString::fromLatin1(windowsName));
}

// Puts a file in the place of another one, in one step, as a restore by hand does.
void RenameOver(const QString& from, const QString& to) {
    ASSERT_EQ(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()),
              0);
}

// What happens to the file of kTracksName (native) while it is open.
struct Underfoot {
    const char* what;
    std::function<void(const QString& native)> change;
    // What every call on the handles opened before gives afterwards.
    int16_t status;
    // Where the records written before lie afterwards (nullptr: nowhere one can open).
    const char* keptAt;
};

TEST_F(RecordManagerTest, AFileRemovedOrMovedUnderItsHandlesStopsThemAndKeepsWhatTheyWrote) {
    const std::vector<Underfoot> cases = {
        {"still there", [](const QString&) {}, Status::Ok, kTracksName},
        {"removed", [](const QString& native) { ASSERT_TRUE(QFile::remove(native)); },
         Status::IoError, nullptr},
        {"moved away",
         [](const QString& native) { ASSERT_TRUE(QFile::rename(native, Native(kOtherName))); },
         Status::IoError, kOtherName},
        // The file itself stays: the handles go on with it through a new connection.
        {"its journal removed", [](const QString& native) { QFile::remove(native + "-wal"); },
         Status::Ok, kTracksName},
        {"its shared index removed", [](const QString& native) { QFile::remove(native + "-shm"); },
         Status::Ok, kTracksName},
    };
    const QString native = Native(kTracksName);
    for (const Underfoot& c : cases) {
        for (const bool readFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (readFirst ? ", read first" : ", written first"));
            Handle tracks(kTracks);
            CreateOpen(tracks, kTracks, kTracksName);
            ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "BEFORE"}})), Status::Ok);
            ASSERT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("BEFORE", 8)), Status::Ok);
            ASSERT_TRUE(QFile::exists(native + "-wal") && QFile::exists(native + "-shm"));

            c.change(native);
            if (readFirst) {
                QThread::msleep(2 * RecordManager::kReadRecheckMs);
                EXPECT_EQ(tracks.Get(Op::GetFirst, 0), c.status);
            }
            EXPECT_EQ(tracks.Insert(Record(kTracks, {{1, "AFTER"}})), c.status);
            ASSERT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("BEFORE", 8)), c.status);
            EXPECT_EQ(tracks.Update(Record(kTracks, {{1, "BEFORE"}, {9, "EDIT"}})), c.status);
            EXPECT_EQ(tracks.Get(Op::GetFirst, 0), c.status);

            // What the name and the file's new place hold, as a new start finds them.
            Handle again(kTracks);
            const bool named = QFile::exists(native);
            ASSERT_EQ(again.Open(kTracksName), named ? Status::Ok : Status::FileNotFound);
            if (named) {
                const bool same = c.keptAt == kTracksName;
                EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("BEFORE", 8)),
                          same ? Status::Ok : Status::KeyNotFound);
                EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("OTHER", 8)),
                          same ? Status::KeyNotFound : Status::Ok);
            }
            if (c.keptAt != nullptr) {
                Handle kept(kTracks);
                ASSERT_EQ(kept.Open(c.keptAt), Status::Ok);
                ASSERT_EQ(kept.Get(Op::GetEqual, 0, KeyValue("BEFORE", 8)), Status::Ok);
                EXPECT_EQ(kept.record.mid(8, 4), c.status == Status::Ok ? "EDIT" : "    ");
                EXPECT_EQ(kept.Get(Op::GetEqual, 0, KeyValue("AFTER", 8)),
                          c.status == Status::Ok ? Status::Ok : Status::KeyNotFound);
            }
            Stop();
            QFile::remove(Native(kOtherName));
        }
    }
}

TEST_F(RecordManagerTest, AHandleGoesOnWithTheFileAtItsNameOnceThereIsOne) {
    const QString native = Native(kTracksName);
    Handle tracks(kTracks);
    CreateOpen(tracks, kTracks, kTracksName);
    ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "BEFORE"}})), Status::Ok);
    ASSERT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("BEFORE", 8)), Status::Ok);
    // Another file put at the name, whose one record has the row and version of the one read.
    ASSERT_EQ(Create(kOtherName, kTracks), Status::Ok);
    {
        Handle other(kTracks);
        ASSERT_EQ(other.Open(kOtherName), Status::Ok);
        ASSERT_EQ(other.Insert(Record(kTracks, {{1, "OTHER"}})), Status::Ok);
        ASSERT_EQ(other.Close(), Status::Ok);
    }
    RenameOver(Native(kOtherName), native);

    // The record read is not in this file: its update fails, and writes over no other record.
    EXPECT_EQ(tracks.Update(Record(kTracks, {{1, "BEFORE"}, {9, "EDIT"}})),
              Status::InvalidPositioning);
    EXPECT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("OTHER", 8)), Status::Ok);
    EXPECT_EQ(tracks.Insert(Record(kTracks, {{1, "AFTER"}})), Status::Ok);
    Handle again(kTracks);
    ASSERT_EQ(again.Open(kTracksName), Status::Ok);
    ASSERT_EQ(again.Get(Op::GetEqual, 0, KeyValue("OTHER", 8)), Status::Ok);
    EXPECT_EQ(again.record.mid(8, 4), "    ");
    EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("AFTER", 8)), Status::Ok);
    EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("BEFORE", 8)), Status::KeyNotFound);

    // No file at the name: an I/O error until one is back.
    ASSERT_TRUE(QFile::rename(native, Native(kOtherName)));
    EXPECT_EQ(tracks.Insert(Record(kTracks, {{1, "AWAY"}})), Status::IoError);
    RenameOver(Native(kOtherName), native);
    EXPECT_EQ(tracks.Insert(Record(kTracks, {{1, "BACK"}})), Status::Ok);
    EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("AFTER", 8)), Status::Ok);
    EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("AWAY", 8)), Status::KeyNotFound);
}

TEST_F(RecordManagerTest, AChangeInAFolderLongStillIsNoticedAtTheNextWrite) {
    // One file in each folder, so that each folder has one change of its own.
    const char* const removedName = "C:\\BTRieve\\Data\\FQDBA22.bt6";
    const char* const replacedName = "C:\\BTRieve\\Other\\FQDBA22.bt6";
    const char* const spareName = "C:\\BTRieve\\Other\\SPARE.bt6";
    QDir().mkpath(Native("C:\\BTRieve\\Other"));
    Handle removed(kTracks), replaced(kTracks);
    CreateOpen(removed, kTracks, removedName);
    CreateOpen(replaced, kTracks, replacedName);
    ASSERT_EQ(Create(spareName, kTracks), Status::Ok);
    QThread::msleep(RecordManager::kFolderSettledMs + 200);
    // The first writes look at the names and note the settled folders; the next ones look at the
    // folders alone.
    for (const char* code : {"A", "B"}) {
        ASSERT_EQ(removed.Insert(Record(kTracks, {{1, code}})), Status::Ok);
        ASSERT_EQ(replaced.Insert(Record(kTracks, {{1, code}})), Status::Ok);
    }

    ASSERT_TRUE(QFile::remove(Native(removedName)));
    RenameOver(Native(spareName), Native(replacedName));
    EXPECT_EQ(removed.Insert(Record(kTracks, {{1, "AFTER"}})), Status::IoError);
    EXPECT_EQ(replaced.Insert(Record(kTracks, {{1, "AFTER"}})), Status::Ok);
    // Written into the file now at the name, not into the one replaced.
    Handle check(kTracks);
    ASSERT_EQ(check.Open(replacedName), Status::Ok);
    EXPECT_EQ(check.Get(Op::GetEqual, 0, KeyValue("AFTER", 8)), Status::Ok);
    EXPECT_EQ(check.Get(Op::GetEqual, 0, KeyValue("A", 8)), Status::KeyNotFound);
}

TEST_F(RecordManagerTest, ATransactionWithAFileRemovedSinceItsWritesCommitsNothing) {
    Handle tracks(kTracks), codes(kCodes);
    CreateOpen(tracks, kTracks, kTracksName);
    CreateOpen(codes, kCodes, "C:\\BTRieve\\Data\\FQDBA21.bt6");
    ASSERT_EQ(Transaction(Op::BeginTransaction), Status::Ok);
    ASSERT_EQ(codes.Insert(Record(kCodes, {{1, "DROPPED"}})), Status::Ok);
    ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "DROPPED"}})), Status::Ok);
    ASSERT_TRUE(QFile::remove(Native(kTracksName)));

    EXPECT_EQ(Transaction(Op::EndTransaction), Status::IoError);
    EXPECT_EQ(Transaction(Op::AbortTransaction), Status::NoTransaction);
    EXPECT_EQ(codes.Get(Op::GetEqual, 0, KeyValue("DROPPED", 10)), Status::KeyNotFound);
    EXPECT_EQ(tracks.Get(Op::GetFirst, 0), Status::IoError);
}

}  // namespace
