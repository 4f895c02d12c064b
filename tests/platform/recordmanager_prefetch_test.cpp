// Files opened ahead on a worker thread: an Open then gives what it would give without the
// opening ahead, whatever happened to the file in between (the changes here go around the record
// manager, which ends an opening ahead at any other call), and the files no Open took are closed.
#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/paths/path_mapper.h"
#include "recordmanager_site.h"

namespace {

using namespace RmTest;

const char* const kOtherName = "C:\\BTRieve\\Data\\OTHER.bt6";
const char* const kMissingName = "C:\\BTRieve\\Data\\FQDBA99.bt6";

QString Native(const char* windowsName) {
    return Paths::ToNative(QString::fromLatin1(windowsName));
}

// Makes a tracks file at name holding one record whose key starts with mark.
void MakeTracks(const char* name, const QByteArray& mark) {
    ASSERT_EQ(Create(name, kTracks), Status::Ok);
    Handle handle(kTracks);
    ASSERT_EQ(handle.Open(name), Status::Ok);
    ASSERT_EQ(handle.Insert(Record(kTracks, {{1, mark}})), Status::Ok);
    ASSERT_EQ(handle.Close(), Status::Ok);
}

// Waits (bounded) until the worker has the file open: its journal is made by the first read.
bool OpenedAhead(const char* name) {
    for (int i = 0; i < 500; ++i) {
        if (QFile::exists(Native(name) + "-wal")) return true;
        QThread::msleep(2);
    }
    return false;
}

struct Meanwhile {
    const char* what;
    std::function<void()> change;
    int16_t openStatus;
    const char* markFound;  // the record the Open finds, nullptr for none
};

TEST_F(RecordManagerTest, AnOpenAfterAnOpeningAheadFindsTheFileAsItIsThen) {
    const std::vector<Meanwhile> cases = {
        {"nothing", [] {}, Status::Ok, "BEFORE"},
        {"replaced by another file",
         [] {
             ASSERT_EQ(std::rename(QFile::encodeName(Native(kOtherName)).constData(),
                                   QFile::encodeName(Native(kTracksName)).constData()),
                       0);
         },
         Status::Ok, "OTHER"},
        {"removed", [] { ASSERT_TRUE(QFile::remove(Native(kTracksName))); }, Status::FileNotFound,
         nullptr},
        {"made anew by a create", [] { ASSERT_EQ(Create(kTracksName, kTracks), Status::Ok); },
         Status::Ok, nullptr},
    };
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.what);
        MakeTracks(kTracksName, "BEFORE");
        MakeTracks(kOtherName, "OTHER");
        RecordManager::PrefetchOpen({kMissingName, kTracksName});
        ASSERT_TRUE(OpenedAhead(kTracksName));
        c.change();

        Handle missing(kTracks);
        EXPECT_EQ(missing.Open(kMissingName), Status::FileNotFound);
        Handle tracks(kTracks);
        ASSERT_EQ(tracks.Open(kTracksName), c.openStatus);
        if (c.openStatus == Status::Ok) {
            EXPECT_EQ(tracks.Get(Op::GetFirst, 0),
                      c.markFound != nullptr ? Status::Ok : Status::EndOfFile);
            if (c.markFound != nullptr) {
                EXPECT_EQ(tracks.record.left(8), KeyValue(c.markFound, 8));
            }
            // The handle writes into the file at the name, as any other.
            ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "AFTER"}})), Status::Ok);
            Handle again(kTracks);
            ASSERT_EQ(again.Open(kTracksName), Status::Ok);
            EXPECT_EQ(again.Get(Op::GetEqual, 0, KeyValue("AFTER", 8)), Status::Ok);
        }
        RecordManager::EndPrefetch();
        Stop();
        QFile::remove(Native(kOtherName));
    }
}

TEST_F(RecordManagerTest, FilesOpenedAheadThatNoOpenTookAreClosed) {
    MakeTracks(kTracksName, "BEFORE");
    MakeTracks(kOtherName, "OTHER");
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"the end of the opening ahead", [] { RecordManager::EndPrefetch(); }},
        {"another operation", [] { Stop(); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        RecordManager::PrefetchOpen({kTracksName, kOtherName});
        ASSERT_TRUE(OpenedAhead(kOtherName));
        end();
        // The last connection of a file empties its journal into it and removes it.
        EXPECT_FALSE(QFile::exists(Native(kTracksName) + "-wal"));
        EXPECT_FALSE(QFile::exists(Native(kOtherName) + "-wal"));
    }
}

}  // namespace
