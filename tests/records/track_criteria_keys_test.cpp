// The criteria records of a track on a real empty base of three stations: the records a music
// track and a jingle get, a rebuild that keeps the kinds other programs keep up and touches no
// other track or station, and failed reads that must neither loop nor overwrite another record.
#include "records/track_criteria_keys.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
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

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;

// The code alone decides which criteria a track gets: the first two written cases use the same
// track data and differ only in this code.
const QString kMusic = QStringLiteral("00012345");
const QString kJingle = QStringLiteral("JIN00001");
const QString kOther = QStringLiteral("00099999");

// keyText is the whole ten-character key: five characters of criterion, then five of value.
// ANNEE1990 with its trailing blank splits into ANNEE and 1990 plus a blank, and a shorter text
// would leave the value incomplete.
void StoreKey(int16_t station, const QString& keyText, const QString& code, const QString& title) {
    RecordImage image(TrackKeyRecord::Layout, Db.DbRecordBuffer[DbFile::TrackKeys]);
    // The buffer is shared with the code under test and may hold its last record, so it is emptied
    // first.
    image.Clear();
    image.SetText(TrackKeyRecord::Criterion, keyText.left(5));
    image.SetText(TrackKeyRecord::CriterionValue, keyText.mid(5));
    image.SetText(TrackKeyRecord::TrackCode, code);
    image.SetText(TrackKeyRecord::Title, title);
    QString key;
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, DbFile::TrackKeys, station,
                                              QStringLiteral("Test:Store")),
              0);
}

QStringList Stored(int16_t station, const QString& code) {
    return StationRecords::TrackCriteria(station, code);
}

// Brings a list of keys into the form Stored returns, key|title. The keys are taken by value and
// sorted here, so the cases can list them in any order.
QStringList WithTitle(QStringList keys, const QString& title) {
    for (QString& key : keys) key += u'|' + title;
    keys.sort();
    return keys;
}

// A track with a value for most criteria.
TrackEditData FullTrack() {
    TrackEditData edit;
    edit.MainArtistCode = QStringLiteral("00001");
    edit.SecondArtistCode = QStringLiteral("00002");
    edit.Year = QStringLiteral("1998");
    edit.Bpm = 95;
    edit.Colour = 3;
    edit.PowerStart = 1;
    edit.Style = 2;
    edit.TempoEnd = 4;
    edit.Voices = QStringLiteral("AB");
    // Nine slots with one O and eight N give two records, not nine, because each value is written
    // once.
    edit.ActiveSlots = QStringLiteral("ONNNNNNNN");
    edit.Live = true;
    edit.Quota = 3;
    edit.StartCode = QStringLiteral("INT01");
    // The five blanks between the two codes are an empty place, which must not end the list of
    // authors.
    edit.Authors = QStringLiteral("00007     00008");
    edit.PlayDuration = 215;
    return edit;
}

// Numbers are widened to five digits, so a Bpm of 95 becomes 00095 and 215 s become 00215. The
// start power and the end tempo go to PUIS1 and TEMP3, the two voices give one record each, and a
// quota of 3 is written as a minus sign.
const QStringList kFullMusic = {
    "ARTIS00001", "ARTIS00002", "ANNEE1998 ", "BPM  00095", "COULE3    ", "PUIS11    ",
    "STYLE2    ", "TEMP34    ", "VOIX A    ", "VOIX B    ", "TRANCO    ", "TRANCN    ",
    "LIVE O    ", "QUOTA-    ", "CODEIINT01", "AUTEU00007", "AUTEU00008", "DUREE00215"};

struct WrittenCase {
    const char* name;
    QString code;
    // Left empty, the case keeps the full track. Otherwise it may alter the track or replace it
    // entirely.
    std::function<void(TrackEditData&)> change;
    QStringList expected;
};

class TrackCriteriaKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.Open({DbFile::TrackKeys});
    }

    EmptyBaseSite base{3};
};

TEST_F(TrackCriteriaKeys, WritesOneRecordPerCriterionValue) {
    const std::vector<WrittenCase> cases = {
        {"a music track gets every criterion it has a value for", kMusic, {}, kFullMusic},
        {"a jingle gets only artists, slots, live, open air and duration",
         kJingle,
         {},
         {"ARTIS00001", "ARTIS00002", "TRANCO    ", "TRANCN    ", "LIVE O    ", "DUREE00215"}},
        {"a year of 0000, no quota and no duration give no record of theirs",
         kMusic,
         [](TrackEditData& t) {
             // Assigning a new object drops all values of the full track, so the expected list
             // depends only on the lines after it.
             t = TrackEditData();
             t.MainArtistCode = QStringLiteral("00001");
             t.Year = QStringLiteral("0000");
         },
         {"ARTIS00001"}},
        {"a second artist equal to the first leaves one record",
         kMusic,
         [](TrackEditData& t) {
             t = TrackEditData();
             // Both artists would give the same key, and the second must not add a duplicate
             // record.
             t.MainArtistCode = t.SecondArtistCode = QStringLiteral("00001");
             t.OpenAir = true;
         },
         {"ARTIS00001", "OPENAO    "}},
        {"a blank place before a code does not drop the code",
         kMusic,
         [](TrackEditData& t) {
             t = TrackEditData();
             t.MainArtistCode = QStringLiteral("00001");
             t.Voices = QStringLiteral(" B");
             // The repeated X also gives a single record.
             t.FreeList2 = QStringLiteral("XX");
         },
         {"ARTIS00001", "VOIX B    ", "LIB02X    "}},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrackEditData edit = FullTrack();
        if (c.change) c.change(edit);
        // The cases with the music code run one after the other on the same base, so each rebuild
        // must also remove what the case before wrote. After the full track, the case with the
        // year 0000 has to leave ARTIS00001 alone.
        Lib_Records::RebuildTrackCriteria(0, 2, c.code, QStringLiteral("Song"),
                                          QStringLiteral("Song"), edit);
        EXPECT_EQ(Stored(2, c.code), WithTitle(c.expected, QStringLiteral("Song")));
    }
    EXPECT_TRUE(base.boxes.empty());
}

TEST_F(TrackCriteriaKeys, RebuildKeepsOthersKindsAndTouchesNoOtherTrackOrStation) {
    // Both stations get the same records, so that a rebuild of station 2 which reached station 1
    // would show.
    for (int16_t station : {1, 2}) {
        // BANKS and MUR01 are kinds the rebuild does not write itself. It must keep them and only
        // renew their title.
        StoreKey(station, QStringLiteral("BANKS00003"), kMusic, QStringLiteral("Old"));
        StoreKey(station, QStringLiteral("MUR0100001"), kMusic, QStringLiteral("Old"));
        for (const char* old :
             {"ANNEE1990 ", "COULE1    ", "STYLE5    ", "ARTIS00009", "VOIX Z    "}) {
            StoreKey(station, QString::fromLatin1(old), kMusic, QStringLiteral("Old"));
        }
        // The other track shares the key ARTIS00009 with the old records of the rebuilt one, so a
        // deletion by key without regard to the track code would remove it too.
        StoreKey(station, QStringLiteral("ARTIS00009"), kOther, QStringLiteral("Other"));
    }
    // Taken before the rebuild, to be compared with the same station afterwards.
    const QStringList stationOneBefore = Stored(1, kMusic);

    TrackEditData edit;
    edit.MainArtistCode = QStringLiteral("00001");
    // Colour 1 was already stored under the old title. It has to be there once afterwards, with
    // the new title, while the other old criteria disappear.
    edit.Colour = 1;
    // The two titles differ on purpose: the records must carry the first one, with its bracketed
    // part.
    Lib_Records::RebuildTrackCriteria(0, 2, kMusic, QStringLiteral("New [Live]"),
                                      QStringLiteral("New"), edit);

    EXPECT_EQ(Stored(2, kMusic), WithTitle({"BANKS00003", "MUR0100001", "ARTIS00001", "COULE1    "},
                                           QStringLiteral("New [Live]")));
    EXPECT_EQ(Stored(2, kOther), QStringList{QStringLiteral("ARTIS00009|Other")});
    EXPECT_EQ(Stored(1, kMusic), stationOneBefore);
    EXPECT_TRUE(base.boxes.empty());
}

TEST_F(TrackCriteriaKeys, AFailingReadEndsTheClearingOnce) {
    // This record is handled before the failing read, which is why it ends with the new title
    // while the old year keeps its own.
    StoreKey(2, QStringLiteral("BANKS00003"), kMusic, QStringLiteral("Old"));
    StoreKey(2, QStringLiteral("ANNEE1990 "), kMusic, QStringLiteral("Old"));
    int nextReads = 0;
    int reports = 0;
    // Only the step to the next record fails. After 20 failures the answer turns into end of file,
    // so a clearing that kept reading would end and fail the count below instead of hanging the
    // test.
    auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
        if (call.op != Op::GetNext) return 0;
        // A clearing that went on reading would come back here without end.
        return ++nextReads > 20 ? Status::EndOfFile : Status::IoError;
    });
    DbErrorReportScope errorReport(
        [&](int16_t, int16_t, const QString&, const QString&) { ++reports; });

    TrackEditData edit;
    edit.MainArtistCode = QStringLiteral("00001");
    Lib_Records::RebuildTrackCriteria(0, 2, kMusic, QStringLiteral("New"), QStringLiteral("New"),
                                      edit);
    // Taken off before the checks, since Stored reads the same file and must not run into the
    // failure.
    failing.Set(nullptr);

    // One failed read ends the clearing: it is not repeated, and it is reported once.
    EXPECT_EQ(nextReads, 1);
    EXPECT_EQ(reports, 1);
    // The clearing stopped before the old year; the current criteria are written all the same.
    EXPECT_EQ(Stored(2, kMusic),
              QStringList({QStringLiteral("ANNEE1990 |Old"), QStringLiteral("ARTIS00001|New"),
                           QStringLiteral("BANKS00003|New")}));
}

TEST_F(TrackCriteriaKeys, AFailedLookupWritesNothingOverTheLastRecordRead) {
    // A normal write first, which leaves the record of the other track in the shared buffer.
    Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_01_Morceau_Fqdbx29(
        0, 1, kOther, QStringLiteral("ARTIS00009"), QStringLiteral("Other"));
    // The lookup fails with an input/output error, which is not the same as not found: it does not
    // tell whether the record exists.
    auto failing = FailingCalls::Install([](const FailingCalls::Call& call) -> int16_t {
        return call.op == Op::GetEqual ? Status::IoError : 0;
    });
    DbErrorReportScope errorReport([](int16_t, int16_t, const QString&, const QString&) {});

    // Taking the failure for a found record would update the one last read, and so put this
    // track's data over the other track's.
    Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_01_Morceau_Fqdbx29(
        0, 1, kMusic, QStringLiteral("ARTIS00001"), QStringLiteral("Song"));
    failing.Set(nullptr);

    EXPECT_EQ(Stored(1, kOther), QStringList{QStringLiteral("ARTIS00009|Other")});
    // Nothing is inserted either, as the lookup has not shown that the record is absent.
    EXPECT_TRUE(Stored(1, kMusic).isEmpty());
}

}  // namespace
