// A full disk under the station database, whichever way SQLite meets it (a journal that cannot
// grow, a shared index that cannot be made, a new file that cannot be written), is the record
// manager's disk-full status, never an I/O error that would have the user restore the file; and
// once there is room again the same calls work.
#include <gtest/gtest.h>

#include <functional>

#include "platform/paths/path_mapper.h"
#include "recordmanager_site.h"
#include "support/small_disk.h"

namespace {

using namespace RmTest;

struct FullDiskCase {
    const char* what;
    // Brings the file to the state the call meets (the disk still has room).
    std::function<void(Handle& tracks)> before;
    std::function<int16_t(Handle& tracks)> call;
};

TEST_F(RecordManagerTest, AFullDiskIsTheDiskFullStatusWhereverSqliteMeetsIt) {
    SmallDisk disk(Paths::ToNative(QStringLiteral("C:\\BTRieve\\Data")), 256);
    if (!disk.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
    int written = 0;
    const auto insert = [&written](Handle& tracks) {
        return tracks.Insert(Record(kTracks, {{1, QByteArray::number(++written)}}));
    };
    const std::vector<FullDiskCase> cases = {
        {"a write into an open file", [&](Handle& tracks) { ASSERT_EQ(insert(tracks), 0); },
         insert},
        // The last close took the journal and shared index away: the open makes them again.
        {"the open of a file no one holds", [](Handle&) { ASSERT_EQ(Stop(), Status::Ok); },
         [](Handle& tracks) { return tracks.Open(kTracksName); }},
        {"the create of a new file", [](Handle&) {},
         [](Handle&) { return Create("C:\\BTRieve\\Data\\FQDBB22.bt6", kTracks); }},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        Handle tracks(kTracks);
        CreateOpen(tracks, kTracks, kTracksName);
        c.before(tracks);
        ASSERT_TRUE(disk.Fill());

        EXPECT_EQ(c.call(tracks), Status::DiskFull);

        disk.Empty();
        EXPECT_EQ(c.call(tracks), Status::Ok);
        ASSERT_EQ(Stop(), Status::Ok);
        QFile::remove(Paths::ToNative(QStringLiteral("C:\\BTRieve\\Data\\FQDBB22.bt6")));
    }
}

}  // namespace
