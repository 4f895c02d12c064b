// The track counters of categories, subjects and artists on a real empty base of two stations:
// the moves of a changed category, duration, subject or artist, counters that are no numbers or
// run out of digits, codes missing on the station, and the counts of a station that never held
// the track.
#include "records/track_counters.h"

#include <gtest/gtest.h>

#include <QDate>
#include <vector>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "records/track_edit_buffer.h"
#include "state/db_state.h"
#include "support/empty_base_site.h"
#include "support/failing_calls.h"
#include "support/hook_scope.h"
#include "support/station_records.h"

namespace {

using StationRecords::CodeCounters;

namespace Op = RecordManager::Op;
using Lib_Records::TrackCountedCodes;

// Stores whatever the shared record buffer of the file holds at that moment, so the caller must
// fill that buffer just before. A failed ASSERT_EQ marks the test as failed but leaves only this
// function; the caller goes on.
void Insert(int16_t station, int16_t fileNo) {
    QString key;
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, fileNo, station,
                                              QStringLiteral("Test:Store")),
              0);
}

// A code entry whose counters hold the texts count and duration (4 and 8 characters).
void StoreEntry(int16_t station, const QString& table, const QString& code, const QString& count,
                const QString& duration) {
    // The image works directly on the shared buffer of the file, which may still hold the record
    // of an earlier call. Clear therefore comes before the fields are set.
    RecordImage image(CodeRecord::Layout, Db.DbRecordBuffer[DbFile::Codes]);
    image.Clear();
    image.SetText(CodeRecord::TableType, table);
    image.SetText(CodeRecord::Code, code);
    // The data field starts as blanks in its full width and the two counters are laid over it. The
    // texts must have exactly 4 and 8 characters, as a shorter or longer one would shift
    // everything behind it.
    QString details(CodeRecord::Data.width, u' ');
    details.replace(CodeRecord::kTrackCountIndex, 4, count);
    details.replace(CodeRecord::kTotalDurationIndex, 8, duration);
    image.SetText(CodeRecord::Data, details);
    Insert(station, DbFile::Codes);
}

void StoreArtist(int16_t station, const QString& code, const QString& count,
                 const QString& duration) {
    RecordImage image(ArtistRecord::Layout, Db.DbRecordBuffer[DbFile::Artists]);
    image.Clear();
    image.SetText(ArtistRecord::Code, code);
    // The mark is O whatever the count is, even for an artist stored with 0000. An N found later
    // can therefore only come from the code under test.
    image.SetText(ArtistRecord::HasTracks, QStringLiteral("O"));
    image.SetText(ArtistRecord::TrackCount, count);
    image.SetText(ArtistRecord::TotalDuration, duration);
    Insert(station, DbFile::Artists);
}

// "has tracks count/duration" of an artist, or "missing".
QString Artist(int16_t station, const QString& code) {
    QString key = code;
    // Any status other than 0 gives "missing", so this text does not tell an absent artist from a
    // failed read.
    if (Lib_Data_BTrieve::BTRieveStatus(0, Op::GetEqual, key, 0, DbFile::Artists, station,
                                        QStringLiteral("Test:Read")) != 0) {
        return QStringLiteral("missing");
    }
    const RecordImage artist(ArtistRecord::Layout, Db.DbRecordBuffer[DbFile::Artists]);
    return artist.Text(ArtistRecord::HasTracks) + u' ' + artist.Text(ArtistRecord::TrackCount) +
           u'/' + artist.Text(ArtistRecord::TotalDuration);
}

// The artist codes keep their defaults, and a test that needs them sets them on the result.
// Without subjects the track counts for its category alone.
TrackCountedCodes Counted(const QString& category, int32_t duration, const QString& subjects = {}) {
    TrackCountedCodes codes;
    codes.CategoryCode = category;
    codes.PlayDuration = duration;
    codes.Subjects = subjects;
    return codes;
}

class TrackCounters : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.Open({DbFile::Artists, DbFile::Codes, DbFile::Tracks});
    }
    // Every test of this fixture must end without a message box. A test that provokes some has to
    // count and clear them itself.
    void TearDown() override { EXPECT_TRUE(base.boxes.empty()); }

    EmptyBaseSite base{2};
};

// Each counter text has the form 0005/00001000: four digits of track count, a slash, eight digits
// of total duration in seconds.
struct CategoryCase {
    const char* name;
    const char* fromCategory;
    int32_t fromDuration;
    const char* toCategory;
    int32_t toDuration;
    QString beforeA;  // the counters of A and B before, "count/duration"
    QString beforeB;
    QString afterA;
    QString afterB;
};

// A base of its own per case, so that every case starts from its two entries.
TEST(TrackCategoryCounters, MoveByTheDifference) {
    // In the first case A goes from 5 to 4 tracks and from 1000 to 800 s, while B goes from 2 to 3
    // and from 300 to 500 s. With the category kept, only the duration moves: 1000 - 200 + 180 =
    // 980. ABCD survives the unchanged case because a rewrite would have turned it into digits. On
    // overflow 9999 + 1 = 10000 keeps 0000, and 99999990 + 200 = 100000190 keeps 00000190.
    const std::vector<CategoryCase> cases = {
        {"A to B at 200 s", "CATAA", 200, "CATBB", 200, "0005/00001000", "0002/00000300",
         "0004/00000800", "0003/00000500"},
        {"same category, 200 s to 180 s", "CATAA", 200, "CATAA", 180, "0005/00001000",
         "0002/00000300", "0005/00000980", "0002/00000300"},
        {"nothing changed: the entry is not even rewritten", "CATAA", 200, "CATAA", 200,
         "ABCD/00001000", "0002/00000300", "ABCD/00001000", "0002/00000300"},
        {"a counter that is no number reads 0", "CATBB", 200, "CATAA", 200, "XY12/ZZZZZZZZ",
         "XY12/ZZZZZZZZ", "0001/00000200", "0000/00000000"},
        {"counters never fall below 0", "CATAA", 200, "CATBB", 50, "0000/00000100", "0000/00000000",
         "0000/00000000", "0001/00000050"},
        {"a 10000th track keeps the last four digits", "CATAA", 200, "CATBB", 200, "0001/00000200",
         "9999/99999990", "0000/00000000", "0000/00000190"},
        {"a category missing on the station is passed over", "CATZZ", 200, "CATBB", 200,
         "0005/00001000", "0002/00000300", "0005/00001000", "0003/00000500"},
    };
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyBaseSite fresh(1);
        ASSERT_TRUE(fresh.outcome.Ok);
        fresh.Open({DbFile::Codes});
        // left(4) takes the count and mid(5) steps over the slash to the duration.
        StoreEntry(1, QStringLiteral("CATEG"), QStringLiteral("CATAA"), c.beforeA.left(4),
                   c.beforeA.mid(5));
        StoreEntry(1, QStringLiteral("CATEG"), QStringLiteral("CATBB"), c.beforeB.left(4),
                   c.beforeB.mid(5));
        // The answer is true in all these cases, including the one where CATZZ is not on the
        // station: a missing category is passed over and is no failure.
        EXPECT_TRUE(Lib_Records::MoveCategoryCounters(
            0, 1, Counted(QString::fromLatin1(c.fromCategory), c.fromDuration),
            Counted(QString::fromLatin1(c.toCategory), c.toDuration)));
        // Both entries are read back even where only one should change, so a move that touched the
        // wrong category is seen.
        EXPECT_EQ(CodeCounters(1, QStringLiteral("CATEG"), QStringLiteral("CATAA")), c.afterA);
        EXPECT_EQ(CodeCounters(1, QStringLiteral("CATEG"), QStringLiteral("CATBB")), c.afterB);
        EXPECT_TRUE(fresh.boxes.empty());
    }
}

TEST_F(TrackCounters, SubjectsLeaveTheOldCodesAndJoinTheNewOnes) {
    // The three themes start alike, so each difference at the end comes from the move. THM99 is
    // deliberately not stored.
    for (const char* code : {"THM01", "THM02", "THM03"}) {
        StoreEntry(1, QStringLiteral("THEME"), QString::fromLatin1(code), QStringLiteral("0003"),
                   QStringLiteral("00000600"));
    }
    // The old subjects each lose one track and 200 s, the new ones each gain one track and 180 s;
    // blank places are skipped. THM02 is in both lists, at the same place, and ends at 3 - 1 + 1 =
    // 3 tracks and 600 - 200 + 180 = 580 s.
    Lib_Records::MoveSubjectCounters(0, 1, Counted({}, 200, QStringLiteral("THM01THM02     THM99")),
                                     Counted({}, 180, QStringLiteral("     THM02THM03")));
    EXPECT_EQ(CodeCounters(1, QStringLiteral("THEME"), QStringLiteral("THM01")),
              QStringLiteral("0002/00000400"));
    EXPECT_EQ(CodeCounters(1, QStringLiteral("THEME"), QStringLiteral("THM02")),
              QStringLiteral("0003/00000580"));
    EXPECT_EQ(CodeCounters(1, QStringLiteral("THEME"), QStringLiteral("THM03")),
              QStringLiteral("0004/00000780"));
    // The unknown theme is passed over, and no entry is created for it.
    EXPECT_EQ(CodeCounters(1, QStringLiteral("THEME"), QStringLiteral("THM99")),
              QStringLiteral("missing"));
}

TEST_F(TrackCounters, ArtistsMoveAndSayWhetherTheyHaveTracks) {
    StoreArtist(1, QStringLiteral("00001"), QStringLiteral("0004"), QStringLiteral("00000800"));
    StoreArtist(1, QStringLiteral("00002"), QStringLiteral("0001"), QStringLiteral("00000100"));
    StoreArtist(1, QStringLiteral("00003"), QStringLiteral("0000"), QStringLiteral("00000000"));
    // Artist 00001 stands on both sides with the same duration and must come out unchanged. Artist
    // 00002 is only on the old side and loses its single track.
    TrackCountedCodes before = Counted({}, 100);
    before.MainArtistCode = QStringLiteral("00001");
    before.SecondArtistCode = QStringLiteral("00002");
    TrackCountedCodes now = Counted({}, 100);
    now.MainArtistCode = QStringLiteral("00001");
    now.SecondArtistCode = QStringLiteral("00004");  // not on the station

    // True although 00004 does not exist: as with categories, a missing code is no failure.
    EXPECT_TRUE(Lib_Records::MoveArtistCounters(0, 1, before, now));
    EXPECT_EQ(Artist(1, QStringLiteral("00001")), QStringLiteral("O 0004/00000800"));
    // The count reaches 0, so the mark changes from O to N together with the counters.
    EXPECT_EQ(Artist(1, QStringLiteral("00002")), QStringLiteral("N 0000/00000000"));
    EXPECT_EQ(Artist(1, QStringLiteral("00004")), QStringLiteral("missing"));

    now.SecondArtistCode = QStringLiteral("00003");
    // An old side without codes is the situation of a new track: nothing is taken away, and 00003
    // goes from 0 to 1 track and from 0 to 100 s.
    Lib_Records::MoveArtistCounters(0, 1, Counted({}, 0), now);
    EXPECT_EQ(Artist(1, QStringLiteral("00003")), QStringLiteral("O 0001/00000100"));
}

// A counter that cannot be written back is reported, and the move says so, so that the save or
// the delete that moves it does not pass for done.
TEST_F(TrackCounters, AFailedWriteAnswersFalse) {
    StoreEntry(1, QStringLiteral("CATEG"), QStringLiteral("CATAA"), QStringLiteral("0001"),
               QStringLiteral("00000200"));
    StoreEntry(1, QStringLiteral("THEME"), QStringLiteral("THM01"), QStringLiteral("0001"),
               QStringLiteral("00000200"));
    StoreArtist(1, QStringLiteral("00001"), QStringLiteral("0001"), QStringLiteral("00000200"));
    // Only updates fail. The other operations get 0 and run normally, so each move finds its entry
    // and breaks at the moment it writes it back.
    auto failing = FailingCalls::Install([](const FailingCalls::Call& call) -> int16_t {
        return call.op == Op::Update ? RecordManager::Status::DiskFull : 0;
    });
    TrackCountedCodes before = Counted(QStringLiteral("CATAA"), 200, QStringLiteral("THM01"));
    before.MainArtistCode = QStringLiteral("00001");
    // With nothing on the new side, each move has exactly one entry to rewrite, hence one failing
    // write per call.
    const TrackCountedCodes none;
    EXPECT_FALSE(Lib_Records::MoveCategoryCounters(0, 1, before, none));
    EXPECT_FALSE(Lib_Records::MoveSubjectCounters(0, 1, before, none));
    EXPECT_FALSE(Lib_Records::MoveArtistCounters(0, 1, before, none));
    failing.Set(nullptr);
    // One message for each of the three failed writes.
    EXPECT_EQ(base.boxes.size(), 3u);
    // Cleared because TearDown expects no message boxes.
    base.boxes.clear();
    // The failed update leaves the stored counters as they were, without the subtraction.
    EXPECT_EQ(CodeCounters(1, QStringLiteral("CATEG"), QStringLiteral("CATAA")),
              QStringLiteral("0001/00000200"));
}

// A track saved on station 1 only, then on both stations with a new category: station 2 never
// counted it, so its old category, which counts three other tracks, must not lose it.
TEST_F(TrackCounters, EachStationMovesFromWhatItStores) {
    TrackEditData edit;
    edit.Code = QStringLiteral("00000042");
    edit.CategoryCode = QStringLiteral("CATAA");
    edit.PlayDuration = 200;
    QByteArray record;
    // The track is turned into a record while it still has its old category, and a fixed day keeps
    // that record the same on every run.
    Lib_Records::TrackToRecord(edit, record, true, QDate(2026, 12, 14));
    Db.DbRecordBuffer[DbFile::Tracks] = record;
    // Only station 1 gets the track; this is the difference the whole test rests on.
    Insert(1, DbFile::Tracks);
    // The old category holds this one track on station 1, and three other tracks of 600 s in total
    // on station 2.
    for (int16_t station : {1, 2}) {
        StoreEntry(station, QStringLiteral("CATEG"), QStringLiteral("CATAA"),
                   station == 1 ? QStringLiteral("0001") : QStringLiteral("0003"),
                   station == 1 ? QStringLiteral("00000200") : QStringLiteral("00000600"));
        StoreEntry(station, QStringLiteral("CATEG"), QStringLiteral("CATBB"),
                   QStringLiteral("0000"), QStringLiteral("00000000"));
    }
    // The values of the last save must be copied before the new category is set, otherwise old and
    // new would be equal and nothing would move.
    edit.SavedCategoryCode = edit.CategoryCode;
    edit.SavedPlayDuration = edit.PlayDuration;
    edit.CategoryCode = QStringLiteral("CATBB");

    for (int16_t station : {1, 2}) {
        // The old side is worked out per station. Station 1 stores the track and gives CATAA with
        // 200 s; station 2 does not, so there is nothing to subtract there.
        const TrackCountedCodes before =
            Lib_Records::StoredCounted(0, station, edit.Code, Lib_Records::CountedAtLastSave(edit));
        Lib_Records::MoveCategoryCounters(0, station, before, Lib_Records::CountedNow(edit));
    }
    EXPECT_EQ(CodeCounters(1, QStringLiteral("CATEG"), QStringLiteral("CATAA")),
              QStringLiteral("0000/00000000"));
    EXPECT_EQ(CodeCounters(1, QStringLiteral("CATEG"), QStringLiteral("CATBB")),
              QStringLiteral("0001/00000200"));
    // Using the last save for station 2 as well would have left 0002/00000400 here.
    EXPECT_EQ(CodeCounters(2, QStringLiteral("CATEG"), QStringLiteral("CATAA")),
              QStringLiteral("0003/00000600"));
    // The new category still gains the track on station 2, since from now on it is counted there
    // too.
    EXPECT_EQ(CodeCounters(2, QStringLiteral("CATEG"), QStringLiteral("CATBB")),
              QStringLiteral("0001/00000200"));
}

}  // namespace
