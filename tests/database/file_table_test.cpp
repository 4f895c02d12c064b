// The station database file table: the empty slots, the rules every defined file keeps (keys
// counted from segments, segments inside the record, flags the record manager knows), and the
// files whose keys are out of the ordinary.
#include "database/file_table.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "state/db_state.h"

namespace {

constexpr int32_t kSegmented = 16;

struct Segment {
    int32_t position;
    int32_t length;
    int32_t flags;
    bool operator==(const Segment&) const = default;
};
using Key = std::vector<Segment>;

std::vector<const KeySegment*> UsedSegments(const DefinitionFichierBTR& entry) {
    std::vector<const KeySegment*> used;
    for (const KeySegment& segment : entry.Segments) {
        if (segment.Length != 0) used.push_back(&segment);
    }
    return used;
}

// A key is the run of segments up to the first one that does not carry the segmented flag.
std::vector<Key> KeysOf(const DefinitionFichierBTR& entry) {
    std::vector<Key> keys;
    bool startNew = true;
    for (const KeySegment* segment : UsedSegments(entry)) {
        if (startNew) keys.emplace_back();
        keys.back().push_back({segment->Position, segment->Length, segment->KeyFlags});
        startNew = (segment->KeyFlags & kSegmented) == 0;
    }
    return keys;
}

int32_t KeyLength(const Key& key) {
    int32_t length = 0;
    for (const Segment& s : key) length += s.length;
    return length;
}

const std::set<int> kUndefined{8, 18, 50};

class FileTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Db.FileTable.fill(DefinitionFichierBTR());
        Lib_Data_BTrieve_2::InitGeneralData();
    }
    void TearDown() override { Db.FileTable.fill(DefinitionFichierBTR()); }
};

TEST_F(FileTableTest, SlotsEightEighteenAndFiftyStayEmpty) {
    for (int file : kUndefined) {
        SCOPED_TRACE(file);
        const DefinitionFichierBTR& entry = Db.FileTable[file];
        EXPECT_TRUE(entry.BaseName.isEmpty());
        EXPECT_TRUE(entry.Description.isEmpty());
        EXPECT_TRUE(entry.PerStation.isEmpty());
        EXPECT_EQ(entry.RecordLength, 0);
        EXPECT_EQ(entry.PageSize, 0);
        EXPECT_EQ(entry.KeyCount, 0);
        EXPECT_TRUE(UsedSegments(entry).empty());
    }
}

TEST_F(FileTableTest, EveryDefinedFileKeepsTheRulesOfItsFormat) {
    const std::set<int32_t> flagsUsed{2, 3, 19, 1026, 1027, 1043};
    const std::set<int32_t> pageSizes{512, 1024, 1536, 2048, 4096};
    for (int file = 0; file < kDbFiles; ++file) {
        if (kUndefined.contains(file)) continue;
        SCOPED_TRACE(file);
        const DefinitionFichierBTR& entry = Db.FileTable[file];
        EXPECT_EQ(entry.BaseName, QStringLiteral("FQDB%1 ").arg(file, 3, 10, QChar(u'0')));
        EXPECT_TRUE(entry.PerStation == u"O" || entry.PerStation == u"N");
        EXPECT_EQ(entry.SecondMark, file == 47 ? u"O" : u"N");
        EXPECT_FALSE(entry.Description.isEmpty());
        EXPECT_TRUE(pageSizes.contains(entry.PageSize));
        EXPECT_LE(entry.RecordLength, entry.PageSize);

        const auto used = UsedSegments(entry);
        ASSERT_FALSE(used.empty());
        int32_t keysFromSegments = 0;
        for (const KeySegment* segment : used) {
            EXPECT_TRUE(flagsUsed.contains(segment->KeyFlags)) << segment->KeyFlags;
            EXPECT_EQ(segment->Continues, (segment->KeyFlags & kSegmented) != 0);
            EXPECT_GE(segment->Position, 1);
            EXPECT_LE(segment->Position + segment->Length - 1, entry.RecordLength);
            if ((segment->KeyFlags & kSegmented) == 0) ++keysFromSegments;
        }
        EXPECT_EQ(entry.KeyCount, keysFromSegments);
        EXPECT_EQ(used.back()->KeyFlags & kSegmented, 0);
        // Segments are packed from the first entry: nothing follows an empty one.
        EXPECT_EQ(used.back(), &entry.Segments[used.size() - 1]);
    }
}

TEST_F(FileTableTest, PerStationFilesAreTheTwentyEightOfTheSuite) {
    const std::set<int> perStation{5,  6,  7,  10, 17, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                   29, 30, 31, 32, 33, 34, 35, 40, 43, 44, 45, 47, 48, 49};
    for (int file = 0; file < kDbFiles; ++file) {
        if (kUndefined.contains(file)) continue;
        EXPECT_EQ(Db.FileTable[file].PerStation, perStation.contains(file) ? u"O" : u"N") << file;
    }
}

struct KeyCase {
    int file;
    int key;
    Key segments;
};

TEST_F(FileTableTest, KeysOutOfTheOrdinaryAreKeptAsTheSuiteDefinesThem) {
    const std::vector<KeyCase> cases{
        // Segments of one key out of record order.
        {7, 2, {{26, 10, 19}, {9, 13, 3}}},
        {13, 2, {{1, 3, 19}, {34, 15, 3}}},
        {20, 3, {{46, 1, 19}, {16, 20, 3}}},
        // Keys sharing bytes with another key.
        {7, 1, {{9, 13, 3}}},
        {20, 2, {{16, 20, 1027}}},
        {34, 0, {{9, 14, 3}}},
        {34, 1, {{1, 22, 3}}},
        // A case-insensitive key made of two segments.
        {21, 0, {{1, 10, 2}}},
        {21, 1, {{1, 5, 1043}, {11, 10, 1027}}},
        // The longest key and one-byte keys.
        {11, 0, {{1, 83, 2}}},
        {12, 4, {{135, 1, 3}}},
        {14, 1, {{19, 1, 3}}},
        // Unique and case-insensitive.
        {36, 0, {{1, 50, 1026}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << c.file << " key " << c.key);
        const auto keys = KeysOf(Db.FileTable[c.file]);
        ASSERT_LT(c.key, static_cast<int>(keys.size()));
        EXPECT_EQ(keys[c.key], c.segments);
    }
    EXPECT_EQ(KeyLength(KeysOf(Db.FileTable[21])[1]), 15);
}

TEST_F(FileTableTest, FileTwentyOneHasThreeSegmentsAndTwoKeys) {
    const DefinitionFichierBTR& entry = Db.FileTable[21];
    EXPECT_EQ(entry.KeyCount, 2);
    EXPECT_TRUE(entry.Segments[1].Continues);
    EXPECT_FALSE(entry.Segments[2].Continues);
    EXPECT_EQ(entry.Segments[3].Position, 0);
    EXPECT_EQ(entry.Segments[3].Length, 0);
    EXPECT_EQ(entry.Segments[3].KeyFlags, 0);
}

TEST_F(FileTableTest, OnlySixFilesAllowDuplicatesOnTheirFirstKey) {
    const std::set<int> duplicates{23, 24, 26, 29, 34, 40};
    for (int file = 0; file < kDbFiles; ++file) {
        if (kUndefined.contains(file)) continue;
        EXPECT_EQ((Db.FileTable[file].Segments[0].KeyFlags & 1) != 0, duplicates.contains(file))
            << file;
    }
}

TEST_F(FileTableTest, PodcastAndBroadcastHistoryFilesFillTheirPages) {
    for (int file : {43, 44, 45}) {
        EXPECT_EQ(Db.FileTable[file].RecordLength, 4000) << file;
        EXPECT_EQ(Db.FileTable[file].PageSize, 4096) << file;
    }
    EXPECT_EQ(Db.FileTable[47].RecordLength, 4082);
    EXPECT_EQ(Db.FileTable[47].PageSize, 4096);
    EXPECT_EQ(Db.FileTable[47].Description,
              QStringLiteral("V 3.4 Historique de Diffusion: Codes et Libellés"));
    EXPECT_EQ(Db.FileTable[12].KeyCount, 7);
    EXPECT_EQ(UsedSegments(Db.FileTable[12]).size(), 7u);
}

TEST_F(FileTableTest, FillingAgainGivesTheSameTable) {
    Db.FileTable[20].RecordLength = 1;
    Db.FileTable[20].Segments[4] = KeySegment();
    Db.FileTable[8].BaseName = QStringLiteral("FQDB008 ");
    Lib_Data_BTrieve_2::InitGeneralData();
    EXPECT_EQ(Db.FileTable[20].RecordLength, 300);
    EXPECT_EQ(KeysOf(Db.FileTable[20])[3], (Key{{46, 1, 19}, {16, 20, 3}}));
    EXPECT_TRUE(Db.FileTable[8].BaseName.isEmpty());
}

}  // namespace
