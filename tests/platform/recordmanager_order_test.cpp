// Key order on the station database's own key definitions: case-insensitive and mixed
// segments, partial keys, duplicates in insertion order, NUL and 0xFF bytes, and the letters a
// case-insensitive key takes for the same.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/paths/path_mapper.h"
#include "recordmanager_site.h"
#include "support/temp_site.h"

namespace {

using namespace RmTest;

// --- key order -------------------------------------------------------------------------------

struct OrderCase {
    const char* what;
    const FileDef* def;
    int keyNumber;
    // Counted from 1, as in the field lists given to Record: in "voix 00001" the id 00001 starts
    // at position 6 and is 5 bytes long.
    int idPosition;
    int idLength;
    std::vector<QByteArray> records;   // inserted in this order
    // Ids are unique within a case even where key values are equal, so they show which of several
    // duplicates came first.
    std::vector<QByteArray> expected;  // ids in key order
};

// Each case fills a new file in an order that differs from the expected one, then reads the ids
// back through the key under test, forwards and backwards. An order that only followed insertion
// would fail.
TEST_P(RecordManagerEngineTest, WalksEveryKeyInItsOrderBothWays) {
    // In the first case GROUP sorts before VOIX; within VOIX, Alpha and alpha fold to one value
    // and stay in insertion order (00002, 00003), then come beta, elan and Élan, whose É is byte
    // 0xC9, above every ASCII letter. In the last case zebra precedes Zèbre because E (0x45) is
    // below È (0xC8), and œuvre follows both since Œ is 0x8C.
    const std::vector<OrderCase> cases = {
        {"file 21 key 1: two case-insensitive segments, duplicates in insertion order",
         &kCodes,
         1,
         6,
         5,
         {Record(kCodes, {{1, "voix 00001"}, {11, "beta"}}),
          Record(kCodes, {{1, "VOIX 00002"}, {11, "Alpha"}}),
          Record(kCodes, {{1, "Voix 00003"}, {11, "alpha"}}),
          Record(kCodes, {{1, "GROUP00004"}, {11, "zeta"}}),
          Record(kCodes, {{1, "voix 00005"}, {11, Text(QStringLiteral("Élan"))}}),
          Record(kCodes, {{1, "voix 00006"}, {11, "elan"}})},
         {"00004", "00002", "00003", "00001", "00006", "00005"}},
        {"file 20 key 3: a 1-byte segment then the name, case-sensitive",
         &kArtists,
         3,
         1,
         5,
         {Record(kArtists, {{1, "00001"}, {46, "B"}, {16, "alpha"}}),
          Record(kArtists, {{1, "00002"}, {46, "A"}, {16, "beta"}}),
          Record(kArtists, {{1, "00003"}, {46, "A"}, {16, "Alpha"}}),
          Record(kArtists, {{1, "00004"}, {46, "B"}, {16, "Alpha"}}),
          Record(kArtists, {{1, "00005"}, {46, "A"}, {16, "alpha"}})},
         {"00003", "00005", "00002", "00004", "00001"}},
        {"file 23 key 2: a case-sensitive segment then a case-insensitive one",
         &kSubjectStacks,
         2,
         1,
         8,
         {Record(kSubjectStacks, {{1, "00000001"}, {9, "abc"}, {51, "Zoo"}}),
          Record(kSubjectStacks, {{1, "00000002"}, {9, "ABC"}, {51, "apple"}}),
          Record(kSubjectStacks, {{1, "00000003"}, {9, "abc"}, {51, "APPLE"}}),
          Record(kSubjectStacks, {{1, "00000004"}, {9, "abc"}, {51, "banana"}}),
          Record(kSubjectStacks, {{1, "00000005"}, {9, "ABC"}, {51, "Apple"}})},
         {"00000002", "00000005", "00000003", "00000004", "00000001"}},
        {"file 22 key 5: accented capitals sort by their Windows-1252 byte",
         &kTracks,
         5,
         1,
         8,
         {Record(kTracks, {{1, "T0000001"}, {24, "zebra"}}),
          Record(kTracks, {{1, "T0000002"}, {24, Text(QStringLiteral("Élan"))}}),
          Record(kTracks, {{1, "T0000003"}, {24, "eagle"}}),
          Record(kTracks, {{1, "T0000004"}, {24, Text(QStringLiteral("élan"))}}),
          Record(kTracks, {{1, "T0000005"}, {24, Text(QStringLiteral("Zèbre"))}}),
          Record(kTracks, {{1, "T0000006"}, {24, Text(QStringLiteral("œuvre"))}}),
          Record(kTracks, {{1, "T0000007"}, {24, "Oz"}})},
         {"T0000003", "T0000007", "T0000001", "T0000005", "T0000006", "T0000002", "T0000004"}},
    };
    int fileNo = 0;
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A file of its own for each case: the definitions differ, and records left from another
        // case would show up in the walk.
        const std::string name = "C:\\BTRieve\\Data\\ORDER" + std::to_string(fileNo++) + ".bt6";
        Handle handle(*c.def);
        CreateOpen(handle, *c.def, name.c_str());
        for (const QByteArray& record : c.records) ASSERT_EQ(handle.Insert(record), Status::Ok);
        EXPECT_EQ(Walk(handle, c.keyNumber, c.idPosition, c.idLength, true), c.expected);
        // Backwards is the exact mirror, duplicates included: the last one inserted is read first.
        EXPECT_EQ(Walk(handle, c.keyNumber, c.idPosition, c.idLength, false), Reversed(c.expected));
    }
}

TEST_P(RecordManagerEngineTest, KeysWithNulAndFfBytesKeepByteOrderAndAreFoundExactly) {
    Handle tracks(kTracks);
    CreateOpen(tracks, kTracks, kTracksName);
    // The length 8 is given because a QByteArray made from a plain literal would end at its first
    // NUL. The order is that of unsigned bytes: compared as signed chars, the 0xFF keys would come
    // before the NUL ones.
    const std::vector<QByteArray> inOrder = {QByteArray("\0\0\0\0\0\0\0\0", 8),
                                             QByteArray("\0\0\0\0\0\0\0\x01", 8),
                                             QByteArray("A\0B\0C\0D\0", 8),
                                             QByteArray("A\0B\0C\0D\x01", 8),
                                             QByteArray("AAAAAAAA", 8),
                                             QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE", 8),
                                             QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8)};
    // Each index from 0 to 6 once, shuffled, so that neither insertion order nor its reverse can
    // pass for key order.
    for (const int i : {4, 6, 0, 3, 1, 5, 2}) {
        ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, inOrder[i]}})), Status::Ok) << i;
    }
    EXPECT_EQ(Walk(tracks, 0, 1, 8, true), inOrder);
    for (const QByteArray& key : inOrder) {
        // A comparison that stopped at a NUL would see only "A" in both the third and fourth keys,
        // and could return the wrong one.
        ASSERT_EQ(tracks.Get(Op::GetEqual, 0, key), Status::Ok);
        EXPECT_EQ(tracks.record.left(8), key);
        EXPECT_EQ(tracks.Key(8), key);
    }
    EXPECT_EQ(tracks.Insert(Record(kTracks, {{1, inOrder[0]}})), Status::DuplicateKey);
    // This value falls between the second and third keys and differs from the second only in its
    // last byte, so a match on a prefix or on the nearest key would show here.
    EXPECT_EQ(tracks.Get(Op::GetEqual, 0, QByteArray("\0\0\0\0\0\0\0\x02", 8)),
              Status::KeyNotFound);
}

// --- partial keys ----------------------------------------------------------------------------

TEST_P(RecordManagerEngineTest, PartialKeysFindTheNearestRecordOnACaseInsensitiveKey) {
    Handle tracks(kTracks);
    CreateOpen(tracks, kTracks, kTracksName);
    const char* titles[] = {"Bach", "beatles", "Beach Boys", "Bee Gees", "Blur", "abba"};
    int n = 0;
    for (const char* title : titles) {
        // Key 0 refuses duplicates, so each title gets its own code, from 00000001 to 00000006.
        const QByteArray code = QByteArray::number(++n).rightJustified(8, '0');
        ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, code}, {24, title}})), Status::Ok);
    }
    struct Probe {
        int16_t operation;
        QByteArray value;
        // Fills the value up to the key's 20 bytes and so decides where a partial key falls: NUL
        // puts it before every title that starts with it, 0xFF after them all, and a space makes
        // it a whole title as stored.
        char pad;
        int16_t status;
        QByteArray title;  // found, as stored
    };
    // Folded, the titles run ABBA, BACH, BEACH BOYS, BEATLES, BEE GEES, BLUR. So "be" with NULs
    // lands before BEACH BOYS, and with 0xFF after BEE GEES. "a" with NULs is below ABBA, which
    // leaves nothing less or equal: end of file.
    const std::vector<Probe> probes = {
        {Op::GetGreaterOrEqual, "be", '\0', Status::Ok, "Beach Boys"},
        {Op::GetGreaterOrEqual, "BEE", '\0', Status::Ok, "Bee Gees"},
        {Op::GetGreaterOrEqual, "bl", ' ', Status::Ok, "Blur"},
        {Op::GetGreaterOrEqual, "zz", '\0', Status::EndOfFile, {}},
        {Op::GetLessOrEqual, "be", '\xFF', Status::Ok, "Bee Gees"},
        {Op::GetLessOrEqual, "a", '\0', Status::EndOfFile, {}},
        {Op::GetGreater, "BEE GEES", ' ', Status::Ok, "Blur"},
        {Op::GetLess, "bach", ' ', Status::Ok, "abba"},
        {Op::GetEqual, "BEATLES", ' ', Status::Ok, "beatles"},
        {Op::GetEqual, "beat", ' ', Status::KeyNotFound, {}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.value.toStdString() + " op " + std::to_string(p.operation));
        ASSERT_EQ(tracks.Get(p.operation, 5, KeyValue(p.value, 20, p.pad)), p.status);
        if (p.status != Status::Ok) continue;
        // Position 24 of the record is offset 23 here, since mid counts from 0.
        EXPECT_EQ(tracks.record.mid(23, 20), KeyValue(p.title, 20));
        // The key buffer gives the record's bytes, not the folded ones.
        EXPECT_EQ(tracks.Key(20), KeyValue(p.title, 20));
        EXPECT_EQ(tracks.dataLength, kTracks.recordLength);
    }
    // A partial key positions the cursor: the walk goes on from the record found.
    ASSERT_EQ(tracks.Get(Op::GetGreaterOrEqual, 5, KeyValue("be", 20, '\0')), Status::Ok);
    ASSERT_EQ(tracks.Get(Op::GetNext, 5), Status::Ok);
    EXPECT_EQ(tracks.Key(7), "beatles");
}

// --- duplicates ------------------------------------------------------------------------------

TEST_P(RecordManagerEngineTest, DuplicatesComeBackInInsertionOrderEvenAfterADeleteAndReinsert) {
    Handle tracks(kTracks);
    CreateOpen(tracks, kTracks, kTracksName);
    const std::pair<const char*, const char*> rows[] = {{"T1", "ROCK"},  {"T2", "JAZZ"},
                                                        {"T3", "ROCK"},  {"T4", "ROCK"},
                                                        {"T5", "BLUES"}, {"T6", "ROCK"}};
    for (const auto& [code, genre] : rows) {
        ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, code}, {9, genre}})), Status::Ok);
    }
    // Positions on key 1 with the first operation, then repeats the second until a status other
    // than Ok. It does not stop when the genre changes, so the lists below run on to the end of
    // the file.
    const auto codes = [&](int16_t first, int16_t then, const QByteArray& key) {
        std::vector<QByteArray> seen;
        int16_t status = tracks.Get(first, 1, key);
        // Only six records exist; the limit of 20 keeps a cursor that never reaches the end from
        // hanging the test.
        for (int guard = 0; status == Status::Ok && guard < 20; ++guard) {
            seen.push_back(tracks.record.left(2));
            status = tracks.Get(then, 1);
        }
        return seen;
    };
    const QByteArray rock = KeyValue("ROCK", 5);
    EXPECT_EQ(codes(Op::GetEqual, Op::GetNext, rock),
              (std::vector<QByteArray>{"T1", "T3", "T4", "T6"}));
    // Less-or-equal must land on the last ROCK, not the first, or going back from there would miss
    // T3, T4 and T6.
    EXPECT_EQ(codes(Op::GetLessOrEqual, Op::GetPrevious, rock),
              (std::vector<QByteArray>{"T6", "T4", "T3", "T1", "T2", "T5"}));
    EXPECT_EQ(codes(Op::GetGreaterOrEqual, Op::GetNext, KeyValue("JAZZ", 5)),
              (std::vector<QByteArray>{"T2", "T1", "T3", "T4", "T6"}));

    // T3 deleted and inserted again comes back last among its duplicates.
    ASSERT_EQ(tracks.Get(Op::GetEqual, 0, KeyValue("T3", 8)), Status::Ok);
    // Kept so that the very same bytes go back in: only the time of insertion can then change its
    // place.
    const QByteArray t3 = tracks.record;
    ASSERT_EQ(tracks.Delete(), Status::Ok);
    ASSERT_EQ(tracks.Insert(t3), Status::Ok);
    EXPECT_EQ(codes(Op::GetEqual, Op::GetNext, rock),
              (std::vector<QByteArray>{"T1", "T4", "T6", "T3"}));
}

// --- case folding ----------------------------------------------------------------------------

TEST_P(RecordManagerEngineTest, CaseInsensitiveKeysFoldWindows1252LettersToTheirCapitals) {
    struct Pair {
        QString first, second;
        bool same;
    };
    // Capitals are not at one fixed distance: é to É is 0x20 down, š to Š is 0x10, ÿ (0xFF) to Ÿ
    // (0x9F) is 0x60. The signs ÷ (0xF7) and × (0xD7) are 0x20 apart like a letter pair but must
    // stay distinct.
    const std::vector<Pair> pairs = {
        {QStringLiteral("école"), QStringLiteral("ÉCOLE"), true},
        {QStringLiteral("þórr æðe"), QStringLiteral("ÞÓRR ÆÐE"), true},
        {QStringLiteral("šœž"), QStringLiteral("ŠŒŽ"), true},
        {QStringLiteral("ÿ"), QStringLiteral("Ÿ"), true},
        {QStringLiteral("a÷b"), QStringLiteral("a×b"), false},
        {QStringLiteral("straße"), QStringLiteral("STRASSE"), false},
        {QStringLiteral("a"), QStringLiteral("á"), false},
    };
    int fileNo = 0;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.first.toStdString() + " / " + p.second.toStdString());
        const std::string name = "C:\\BTRieve\\Data\\FOLD" + std::to_string(fileNo++) + ".bt6";
        Handle titles(kTitleReference);
        CreateOpen(titles, kTitleReference, name.c_str());
        ASSERT_EQ(titles.Insert(Record(kTitleReference, {{1, Text(p.first)}})), Status::Ok);
        // The key takes no duplicates, so the second insert tells whether both spellings fold to
        // one value: DuplicateKey if they do, Ok if they differ.
        EXPECT_EQ(titles.Insert(Record(kTitleReference, {{1, Text(p.second)}})),
                  p.same ? Status::DuplicateKey : Status::Ok);
        Stop();
    }
}

}  // namespace
