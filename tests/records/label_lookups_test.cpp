// The label lookups and the track load on a real empty base of two stations: a track's title and
// its fallback, an exclusion's label with its cache kept per base, station and code, the station
// of the music records, and a stored track loaded and saved again without a changed byte.
#include "records/label_lookups.h"

#include <gtest/gtest.h>

#include <QDate>

#include "database/db_call.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "records/track_edit_buffer.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "support/empty_base_site.h"

namespace {

// Files whatever the shared buffer Db.DbRecordBuffer[fileNo] holds as a new record of base 0, so
// the caller must fill that buffer first. The text in what serves only to name the record when the
// insert fails. A failed ASSERT here leaves this helper alone; the calling test goes on.
void Insert(int16_t fileNo, int16_t station, const QString& what) {
    QString key;
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, 2, key, 0, fileNo, station,
                                              QStringLiteral("Test:Store")),
              0)
        << what.toStdString();
}
// The record is found again under table and code joined, as RelabelCode does. A code shorter than
// five characters is therefore passed with its blanks, such as "POP  " after "CATEG".
void StoreCode(int16_t station, const QString& table, const QString& code, const QString& label) {
    // The image works directly on the shared buffer, which is why the record is not handed to
    // Insert.
    RecordImage image(CodeRecord::Layout, Db.DbRecordBuffer[21]);
    image.Clear();
    image.SetText(CodeRecord::TableType, table);
    image.SetText(CodeRecord::Code, code);
    image.SetText(CodeRecord::Label, label);
    Insert(21, station, table + code);
}
// Changes the label in the file alone and calls no lookup, so a label held in the exclusion cache
// does not hear of it.
void RelabelCode(int16_t station, const QString& table, const QString& code, const QString& label) {
    QString key = table + code;
    // The read comes first because it fetches the whole record into the buffer and makes it the
    // current one, which the update below then replaces. Without it the other fields would be
    // whatever the buffer last held.
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, 5, key, 0, 21, station, QStringLiteral("Test")),
              0);
    RecordImage(CodeRecord::Layout, Db.DbRecordBuffer[21]).SetText(CodeRecord::Label, label);
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, 3, key, 0, 21, station, QStringLiteral("Test")),
              0);
}
void StoreArtist(const QString& code, const QString& name) {
    RecordImage image(ArtistRecord::Layout, Db.DbRecordBuffer[20]);
    image.Clear();
    image.SetText(ArtistRecord::Code, code);
    image.SetText(ArtistRecord::Label, name);
    Insert(20, 1, code);
}
// Takes a finished record image, whose first eight characters are the track's code; they are cut
// out only for the failure message.
void StoreTrack(const QByteArray& record) {
    Db.DbRecordBuffer[22] = record;
    Insert(22, 1, QString::fromLatin1(record.left(8)));
}
// Builds the record from an empty byte array and a fixed date, so that the date passed in does not
// vary with the day of the run.
QByteArray Track(const QString& code, const QString& title) {
    TrackEditData edit;
    edit.Code = code;
    edit.Label = title;
    QByteArray record;
    Lib_Records::TrackToRecord(edit, record, true, QDate(2026, 12, 14));
    return record;
}

class LabelLookupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.Open({20, 21, 22});
        // The cache outlives a test while the base is built anew for each, and the tests reuse
        // codes such as EX001. A label left from an earlier test would otherwise answer for the
        // new base.
        Lib_Web::ForgetExclusionCache();
        savedStation_ = Program.BaseCurrentStation[0];
    }
    void TearDown() override {
        Lib_Web::ForgetExclusionCache();
        Program.BaseCurrentStation[0] = savedStation_;
        EXPECT_TRUE(base.boxes.empty());
    }

    // GoogleTest creates a new fixture object for each test, so no test sees the records of
    // another.
    EmptyBaseSite base{2};

private:
    int32_t savedStation_ = 0;
};

TEST_F(LabelLookupsTest, ATracksTitleOrItsCodeForABlankTitleOrNothing) {
    StoreTrack(Track(QStringLiteral("00000001"), QStringLiteral("  Song  ")));
    StoreTrack(Track(QStringLiteral("00000002"), QString()));
    EXPECT_EQ(Lib_MusicStory::LibMorceau(0, 1, QStringLiteral("00000001")), QStringLiteral("Song"));
    EXPECT_EQ(Lib_MusicStory::LibMorceau(0, 1, QStringLiteral("00000002")),
              QStringLiteral("Morceau: 00000002"));
    // The track list reads the title back from the buffer.
    EXPECT_EQ(RecordImage(TrackRecord::Layout, Db.DbRecordBuffer[22]).Text(TrackRecord::Title),
              QStringLiteral("Morceau: 00000002").leftJustified(40, ' '));
    // The fallback is only for a track that exists with a blank title: an unknown code and a blank
    // code both give an empty text.
    EXPECT_EQ(Lib_MusicStory::LibMorceau(0, 1, QStringLiteral("00000009")), QString());
    EXPECT_EQ(Lib_MusicStory::LibMorceau(0, 1, QStringLiteral("        ")), QString());
}

TEST_F(LabelLookupsTest, AnExclusionsLabelOrItsCodeKeptPerBaseStationAndCode) {
    // EX001 exists on both stations with different labels, so an answer from the wrong station
    // shows up.
    StoreCode(1, QStringLiteral("EXCLU"), QStringLiteral("EX001"), QStringLiteral(" Pub "));
    StoreCode(2, QStringLiteral("EXCLU"), QStringLiteral("EX001"), QStringLiteral("Autre"));
    StoreCode(1, QStringLiteral("EXCLU"), QStringLiteral("EX002"), QStringLiteral("Deux"));
    EXPECT_EQ(Lib_Web::LibExclusion(0, 1, QStringLiteral("EX001")), QStringLiteral("Pub"));
    // Unlike a track, an exclusion that is not in the table still gets a text made from its code;
    // only a blank code gives nothing.
    EXPECT_EQ(Lib_Web::LibExclusion(0, 1, QStringLiteral("EX404")),
              QStringLiteral("Exclusion: EX404"));
    EXPECT_EQ(Lib_Web::LibExclusion(0, 1, QStringLiteral("     ")), QString());

    // The same code on the same station comes from the cache, even after a change of the table.
    EXPECT_EQ(Lib_Web::LibExclusion(0, 1, QStringLiteral("EX002")), QStringLiteral("Deux"));
    RelabelCode(1, QStringLiteral("EXCLU"), QStringLiteral("EX002"), QStringLiteral("Neuf"));
    EXPECT_EQ(Lib_Web::LibExclusion(0, 1, QStringLiteral("EX002")), QStringLiteral("Deux"));
    // Another station reads its own table; a lookup in between empties the one entry.
    EXPECT_EQ(Lib_Web::LibExclusion(0, 2, QStringLiteral("EX001")), QStringLiteral("Autre"));
    // The lookup on station 2 took the place of EX002, so this one reads the table again and finds
    // the new label.
    EXPECT_EQ(Lib_Web::LibExclusion(0, 1, QStringLiteral("EX002")), QStringLiteral("Neuf"));
    // Case and trailing blanks count.
    EXPECT_EQ(Lib_Web::LibExclusion(0, 1, QStringLiteral("ex002")),
              QStringLiteral("Exclusion: ex002"));
}

TEST_F(LabelLookupsTest, TheMusicRecordsAreReadOnTheBasesCurrentStation) {
    Program.BaseCurrentStation[0] = 0;
    EXPECT_EQ(Lib_Records::MusicRecordStation(0), 1);
    Program.BaseCurrentStation[0] = 2;
    EXPECT_EQ(Lib_Records::MusicRecordStation(0), 2);
}

// Saves an edit record, loads it from the base and saves it again. The fields get values other
// than their blanks and zeros, so that one lost on the way changes the bytes.
TEST_F(LabelLookupsTest, AStoredTrackLoadedAndSavedAgainKeepsItsBytes) {
    // The edit record below carries codes only; these three records give the load the labels it
    // looks up for them.
    StoreArtist(QStringLiteral("00007"), QStringLiteral("Artiste Sept"));
    StoreCode(1, QStringLiteral("CATEG"), QStringLiteral("POP  "), QStringLiteral("Pop"));
    StoreCode(1, QStringLiteral("EXCLU"), QStringLiteral("EX001"), QStringLiteral("Pub"));
    TrackEditData edit;
    edit.Code = QStringLiteral("00000042");
    edit.Label = QStringLiteral("Song");
    edit.Version = QStringLiteral("Extended Mix");
    edit.MainArtistCode = QStringLiteral("00007");
    edit.CategoryCode = QStringLiteral("POP  ");
    edit.ExclusionCode = QStringLiteral("EX001");
    edit.Subjects = QStringLiteral("THEM1THEM2");
    edit.PlayDuration = 12345;
    edit.IntroDuration = 12;
    edit.TheoreticalDurationActive = true;
    edit.TheoreticalDuration = 200;
    edit.ActiveStations = QStringLiteral("OONNNNONNN");
    edit.ActiveSlots = QStringLiteral("OOONNNOOO");
    edit.ActiveWeeks = QString(53, 'O');
    edit.PeriodKind = 1;
    edit.ValidFrom = QDate(2026, 1, 1);
    edit.ValidTo = QDate(2026, 12, 31);
    edit.Colour = 3;
    edit.TempoEnd = 9;
    edit.Bpm = 95;
    edit.Coefficient = 100;
    edit.Quota = 2;
    edit.Protected = true;
    edit.ProtectHours = 4;
    edit.ForbiddenTracks = QStringLiteral("00000001");
    edit.Classifications = {QStringLiteral("Un"), QStringLiteral("Deux"), QString()};
    edit.AssociationKind = 2;
    // Both bytes of this number differ from zero and from each other: 513 is 2 * 256 + 1, and with
    // its bytes swapped it would read 258.
    edit.PlayCount = 513;
    edit.CarriedNumber = -2;
    edit.CarriedFlag1 = QStringLiteral("X");
    edit.SubCategory = 5;
    edit.MaxPlays = 3;
    const QDate today(2026, 12, 14);
    QByteArray first;
    Lib_Records::TrackToRecord(edit, first, true, today);
    StoreTrack(first);

    QString key = QStringLiteral("00000042");
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, 5, key, 0, 22, 1, QStringLiteral("Test")), 0);
    // A copy of its own, so that later reads into the shared buffer cannot change the bytes that
    // the second save starts from.
    const QByteArray stored = Db.DbRecordBuffer[22];
    TrackEditData loaded;
    Lib_Records::TrackFromRecord(stored, 0, 1, loaded);
    EXPECT_EQ(loaded.MainArtistLabel, QStringLiteral("Artiste Sept"));
    EXPECT_EQ(loaded.CategoryLabel, QStringLiteral("Pop"));
    EXPECT_EQ(loaded.ExclusionLabel, QStringLiteral("Pub"));
    EXPECT_EQ(loaded.PlayDuration, 12345);
    EXPECT_EQ(loaded.ActiveStations, edit.ActiveStations);
    EXPECT_EQ(loaded.PeriodKind, 1);
    EXPECT_EQ(loaded.Quota, 2);
    EXPECT_EQ(loaded.SavedMainArtistCode, QStringLiteral("00007"));
    EXPECT_EQ(loaded.SavedCategoryCode, QStringLiteral("POP  "));
    // The Saved fields hold the text as it stands in the record: the ten characters of the
    // subjects are followed by 65 blanks.
    EXPECT_EQ(loaded.SavedSubjects, edit.Subjects.leftJustified(75, ' '));
    EXPECT_EQ(loaded.SavedPlayDuration, 12345);
    EXPECT_EQ(Lib_Records::TrackTitleText(loaded), QStringLiteral("Song [Extended Mix]"));

    // The second save writes over the stored bytes, where the first one started from an empty
    // array.
    QByteArray again = stored;
    Lib_Records::TrackToRecord(loaded, again, false, today);
    EXPECT_EQ(again.left(900), first.left(900));
}

}  // namespace
