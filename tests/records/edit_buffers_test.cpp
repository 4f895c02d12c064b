// The artist and track edit records against the stored records: the artist's copy and fill
// codecs, the track's column table (split duration, quota, period, packed stations, numbers),
// the packed station zones, and a fresh track's blank snapshot.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <functional>
#include <vector>

#include "database/record_image.h"
#include "database/records_music.h"
#include "records/artist_edit_buffer.h"
#include "records/track_edit_buffer.h"

namespace {

// Positions count from 1, as in the record layout, while mid counts from 0: position 46 with width
// 5 reads bytes 45 to 49.
QString At(const QByteArray& record, int pos, int width) {
    return QString::fromLatin1(record.mid(pos - 1, width));
}

// RecordImage writes into the bytes it was given, so the returned array holds what fill has set.
// Clear runs first, so the fields that fill leaves alone hold their cleared content.
QByteArray StoredArtist(const std::function<void(RecordImage&)>& fill) {
    QByteArray bytes;
    RecordImage image(ArtistRecord::Layout, bytes);
    image.Clear();
    fill(image);
    return bytes;
}

// Only "O", "N" and "1" have an index of their own; the other characters tried, a blank included,
// fall to "2". Index and stored character are easily confused: a stored "1" is index "3", while
// index "1" stands for a stored "N".
TEST(ArtistEditBufferTest, StoredQuotaCharactersBecomeTheSheetsChoiceIndexes) {
    const struct {
        const char* stored;
        const char* index;
    } cases[] = {{"O", "0"}, {"N", "1"}, {"1", "3"}, {"-", "2"}, {"X", "2"}, {" ", "2"}};
    for (const auto& c : cases) {
        ArtistEditData edit;
        Lib_Records::ArtistFromRecord(
            StoredArtist([&](RecordImage& r) { r.SetText(ArtistRecord::Quota, c.stored); }), 0, 1,
            edit);
        EXPECT_EQ(edit.Quota, QString::fromLatin1(c.index)) << c.stored;
    }
}

// The reverse of the load, but not an exact mirror: a stored "X" is loaded as "2" and would be
// saved as "-".
TEST(ArtistEditBufferTest, QuotaIndexesBecomeStoredCharactersAndNoChoiceKeepsTheStoredOne) {
    const struct {
        const char* index;
        const char* stored;
    } cases[] = {{"0", "O"}, {"1", "N"}, {"2", "-"}, {"3", "1"}, {"N", "?"}};
    for (const auto& c : cases) {
        ArtistEditData edit;
        edit.Quota = QString::fromLatin1(c.index);
        // "?" is not a character the save writes for any index, so finding it again for "N" proves
        // that the field was left untouched.
        QByteArray record = StoredArtist(
            [](RecordImage& r) { r.SetText(ArtistRecord::Quota, QStringLiteral("?")); });
        Lib_Records::ArtistToRecord(edit, record);
        EXPECT_EQ(At(record, 265, 1), QString::fromLatin1(c.stored)) << c.index;
    }
}

// Saves to an empty array and loads into a second, fresh record. The fixed positions are checked
// in between, because a field misplaced in the same way by both codecs would survive the round
// trip unnoticed.
TEST(ArtistEditBufferTest, AnArtistSavedAndPickedAgainKeepsItsFields) {
    ArtistEditData edit;
    edit.Code = QStringLiteral("00042");
    edit.SortLabel = QStringLiteral("BEATLES");
    edit.Label = QStringLiteral("The Beatles");
    edit.ExportLabel = QStringLiteral("Beatles");
    edit.TrackCount = 7;
    edit.TotalDuration = 1234;
    edit.Protected = true;
    edit.ProtectDays = 1;
    edit.ProtectHours = 2;
    edit.ProtectMinutes = 30;
    edit.WebSite = QStringLiteral("http://127.0.0.1/");
    edit.MaxPlaysPerDay = 3;
    edit.PlayCount = 300;
    edit.MusicStoryId = QStringLiteral("12345");
    edit.ForbiddenActive = true;
    // Two codes of five characters and 15 blanks fill the 25 characters of the field. The blanks
    // matter, since the loaded text is compared at full width.
    edit.ForbiddenArtists = QStringLiteral("00001") + QStringLiteral("00002") + QString(15, ' ');
    edit.Quota = QStringLiteral("3");
    edit.DefaultSonorities = QStringLiteral("AB   ");
    edit.DefaultVoices = QStringLiteral("H    ");
    edit.Groups = QStringLiteral("G0001") + QString(20, ' ');
    edit.Changed = true;
    edit.DuplicateMode = true;

    QByteArray record;
    Lib_Records::ArtistToRecord(edit, record);
    // The track flag and a four-digit count stand side by side. The test sets only TrackCount, yet
    // the flag reads "O".
    EXPECT_EQ(At(record, 46, 5), QStringLiteral("O0007"));
    // The duration is padded with zeros to eight digits.
    EXPECT_EQ(At(record, 51, 8), QStringLiteral("00001234"));
    EXPECT_EQ(At(record, 191, 1), QStringLiteral("O"));
    EXPECT_EQ(At(record, 266, 10), QStringLiteral("H    AB   "));  // voices before sonorities

    ArtistEditData back;
    Lib_Records::ArtistFromRecord(record, 0, 1, back);
    EXPECT_EQ(back.Code, edit.Code);
    EXPECT_EQ(back.Label, edit.Label);
    EXPECT_EQ(back.SortLabel, edit.SortLabel);
    EXPECT_EQ(back.HasTracks, QStringLiteral("O"));
    EXPECT_EQ(back.TrackCount, 7);
    EXPECT_EQ(back.TotalDuration, 1234);
    EXPECT_TRUE(back.Protected);
    EXPECT_EQ(back.ProtectMinutes, 30);
    EXPECT_EQ(back.WebSite, edit.WebSite);
    EXPECT_EQ(back.PlayCount, 300);
    EXPECT_EQ(back.MusicStoryId, edit.MusicStoryId);
    EXPECT_EQ(back.ForbiddenArtists, edit.ForbiddenArtists);
    EXPECT_EQ(back.Quota, edit.Quota);
    EXPECT_EQ(back.DefaultSonorities, edit.DefaultSonorities);
    EXPECT_EQ(back.DefaultVoices, edit.DefaultVoices);
    EXPECT_EQ(back.Groups, edit.Groups);
    // Changed and DuplicateMode were both true in the saved record but describe the editing, not
    // the artist: they come back false.
    EXPECT_FALSE(back.Changed);
    EXPECT_FALSE(back.DuplicateMode);
}

// Sets fields of both sorts before clearing: those that must be reset and the duplicate option
// that must survive.
TEST(ArtistEditBufferTest, ClearKeepsTheDuplicateOptionsAndLeavesNoQuotaChoice) {
    ArtistEditData edit;
    edit.Code = QStringLiteral("00001");
    edit.TrackCount = 4;
    edit.DuplicateImage = true;
    edit.Groups = QStringLiteral("00012");
    edit.DuplicateSource = QStringLiteral("00002");
    Lib_Records::ClearArtist(edit);
    // The fixed-width codes are blanks of their width, as a cleared stored field reads.
    for (const QString* blank : {&edit.Code, &edit.ExclusionCode, &edit.DefaultSonorities,
                                 &edit.DefaultVoices, &edit.DuplicateSource})
        EXPECT_EQ(*blank, QString(5, u' '));
    // Both lists are blanks for five codes of five characters, even though Groups held only five
    // characters before.
    EXPECT_EQ(edit.ForbiddenArtists, QString(25, u' '));
    EXPECT_EQ(edit.Groups, QString(25, u' '));
    EXPECT_EQ(edit.TrackCount, 0);
    EXPECT_EQ(edit.HasTracks, QStringLiteral("N"));
    EXPECT_EQ(edit.Quota, QStringLiteral("N"));
    // The chosen duplicate option outlives the clear, while DuplicateSource was blanked above with
    // the other codes.
    EXPECT_TRUE(edit.DuplicateImage);
}

// One row of the table: set changes a default track, and the saved record must then hold text at
// pos, counted from 1. The length of text is also the width compared.
struct TrackCase {
    const char* what;
    std::function<void(TrackEditData&)> set;
    int pos;
    const char* text;
};

TEST(TrackEditBufferTest, TheSaveFillsTheStoredRecordAsTheColumnTableSays) {
    const QDate today(2026, 12, 14);
    // The duration is split over two places: 12345 is 012345 in six digits, "01" at 466 and "2345"
    // at 104. Ten station flags become five zones, each joining flag i with flag i+5: "O" for the
    // first only, "1" for the second only, "2" for both, "N" for neither. So OONNN and NONNN give
    // O2NNN. In the row with a gap the result is that of the flags closed up to NNONO and OONN;
    // the last pair is incomplete and gives a blank.
    const std::vector<TrackCase> cases = {
        {"duration high", [](TrackEditData& t) { t.PlayDuration = 12345; }, 466, "01"},
        {"duration low", [](TrackEditData& t) { t.PlayDuration = 12345; }, 104, "2345"},
        {"short duration high", [](TrackEditData& t) { t.PlayDuration = 75; }, 466, "00"},
        {"short duration low", [](TrackEditData& t) { t.PlayDuration = 75; }, 104, "0075"},
        {"quota 4", [](TrackEditData& t) { t.Quota = 4; }, 108, "1"},
        {"quota 3", [](TrackEditData& t) { t.Quota = 3; }, 108, "-"},
        {"no quota on a new record", [](TrackEditData& t) { t.Quota = 0; }, 108, " "},
        {"anniversary permanent", [](TrackEditData& t) { t.PeriodKind = 3; }, 548, "N"},
        {"anniversary by date", [](TrackEditData& t) { t.PeriodKind = 3; }, 434, "A"},
        {"anniversary by week", [](TrackEditData& t) { t.PeriodKind = 3; }, 435, "N"},
        {"permanent", [](TrackEditData& t) { t.PeriodKind = 0; }, 548, "O"},
        {"by weeks", [](TrackEditData& t) { t.PeriodKind = 2; }, 434, "NO"},
        {"stations", [](TrackEditData& t) { t.ActiveStations = QStringLiteral("OONNNNONNN"); }, 454,
         "O2NNN"},
        {"blank stations", [](TrackEditData& t) { t.ActiveStations = QString(10, ' '); }, 454,
         "     "},
        {"stations with a gap",
         [](TrackEditData& t) { t.ActiveStations = QStringLiteral("N NONOOONN"); }, 454, "11ON "},
        {"bpm", [](TrackEditData& t) { t.Bpm = 95; }, 101, "095"},
        {"coefficient", [](TrackEditData& t) { t.Coefficient = 100; }, 89, "100"},
        {"digit", [](TrackEditData& t) { t.Colour = 7; }, 92, "7"},
        {"internet info", [](TrackEditData& t) { t.GoogleId = QStringLiteral("g"); }, 433, "O"},
        {"no internet info", [](TrackEditData& t) { t.WebAddress = QStringLiteral(" "); }, 433,
         "N"},
        {"presets of a new record", [](TrackEditData&) {}, 206, "N0N0000000000"},
        {"sound extension", [](TrackEditData&) {}, 537, "s48"},
        {"dates", [](TrackEditData& t) { t.ValidFrom = QDate(2026, 1, 2); }, 549, "20260102"},
        {"created on", [](TrackEditData&) {}, 565, "20261214"},
        {"modified on", [](TrackEditData&) {}, 892, "20261214"},
        {"label without version",
         [](TrackEditData& t) {
             // The version is set as well, to show that it stays out of the label: a blank follows
             // "Song", where TrackTitleText would add brackets.
             t.Label = QStringLiteral("Song");
             t.Version = QStringLiteral("Extended Mix");
         },
         24, "Song "},
    };
    // Each case starts from a default track and an empty record, so no value is carried over from
    // the row before.
    for (const TrackCase& c : cases) {
        TrackEditData edit;
        c.set(edit);
        QByteArray record;
        // The true marks a new record: the save then also fills the presets, the sound extension
        // and the creation date.
        Lib_Records::TrackToRecord(edit, record, true, today);
        const QString expected = QString::fromLatin1(c.text);
        EXPECT_EQ(At(record, c.pos, int(expected.size())), expected) << c.what;
    }
}

TEST(TrackEditBufferTest, AnUpdateKeepsThePresetsAndQuotaAndDatesTheChange) {
    TrackEditData edit;
    QByteArray record;
    edit.Quota = 1;
    Lib_Records::TrackToRecord(edit, record, true, QDate(2026, 1, 1));
    // replace counts from 0, so offset 536 is position 537, the sound extension. A value other
    // than the "s48" of a new record shows whether an update writes it again.
    record.replace(536, 3, "mp3");
    // Quota 0 means no choice: the "O" stored for quota 1 must stay, where a new record would get
    // a blank.
    edit.Quota = 0;
    // With false the save is an update: the creation date at 565 stays on 1 January and only the
    // change date at 892 moves to 2 February.
    Lib_Records::TrackToRecord(edit, record, false, QDate(2026, 2, 2));
    EXPECT_EQ(At(record, 537, 3), QStringLiteral("mp3"));
    EXPECT_EQ(At(record, 108, 1), QStringLiteral("O"));
    EXPECT_EQ(At(record, 565, 8), QStringLiteral("20260101"));
    EXPECT_EQ(At(record, 892, 8), QStringLiteral("20260202"));
    // A duplicate counts as created on the day it is saved: even with the new-record argument
    // false, the date at 565 becomes 3 March.
    edit.DuplicateMode = true;
    Lib_Records::TrackToRecord(edit, record, false, QDate(2026, 3, 3));
    EXPECT_EQ(At(record, 565, 8), QStringLiteral("20260303"));
}

// Unpacks each zone into flag i and flag i+5: O2NN1 gives OONNN for the first five stations and
// NONNO for the last five. A blank zone gives two blanks, not two "N".
TEST(TrackEditBufferTest, StoredZonesGiveBackTheStationFlags) {
    EXPECT_EQ(Lib_Records::ActiveStationsOfZones(QStringLiteral("O2NN1")),
              QStringLiteral("OONNNNONNO"));
    EXPECT_EQ(Lib_Records::ActiveStationsOfZones(QStringLiteral("     ")), QString(10, ' '));
}

TEST(TrackEditBufferTest, AStoredTrackWithoutDatesLoadsWithNullDates) {
    QByteArray record;
    Lib_Records::TrackToRecord(TrackEditData(), record, true, QDate(2026, 12, 14));
    // Overwrites positions 549 to 564, the two validity dates, one with zeros and one with blanks:
    // both forms must load as no date. The text is exactly 16 characters long, so the creation
    // date at 565 does not shift.
    record.replace(548, 16, "00000000        ");
    TrackEditData edit;
    Lib_Records::TrackFromRecord(record, 0, 1, edit);
    EXPECT_TRUE(edit.ValidFrom.isNull());
    EXPECT_TRUE(edit.ValidTo.isNull());
    EXPECT_EQ(edit.CreatedOn, QDate(2026, 12, 14));
}

TEST(TrackEditBufferTest, TheTitleTextCarriesTheVersionInBrackets) {
    TrackEditData edit;
    edit.Label = QStringLiteral("Song");
    edit.Version = QStringLiteral("Extended Mix");
    EXPECT_EQ(Lib_Records::TrackTitleText(edit), QStringLiteral("Song [Extended Mix]"));
    // A stored version field without text reads as blanks, so a blank version must count as none
    // and give no empty brackets.
    edit.Version = QString(20, ' ');
    EXPECT_EQ(Lib_Records::TrackTitleText(edit), QStringLiteral("Song"));
}

// The Saved fields are filled before the clear, so values left over from the previous track would
// be seen. Blank codes are compared after trimming: the test asks that they hold no text, not how
// wide they are.
TEST(TrackEditBufferTest, AFreshTrackHasABlankCodeAndABlankSnapshot) {
    TrackEditData edit;
    edit.Code = QStringLiteral("00000012");
    edit.SavedMainArtistCode = QStringLiteral("00001");
    edit.SavedSubjects = QStringLiteral("THEME");
    edit.SavedPlayDuration = 200;
    edit.Changed = true;
    Lib_Records::ClearTrack(edit);
    EXPECT_TRUE(edit.Code.trimmed().isEmpty());
    EXPECT_TRUE(edit.SavedMainArtistCode.trimmed().isEmpty());
    EXPECT_TRUE(edit.SavedSecondArtistCode.trimmed().isEmpty());
    EXPECT_TRUE(edit.SavedCategoryCode.trimmed().isEmpty());
    EXPECT_TRUE(edit.SavedSubjects.trimmed().isEmpty());
    EXPECT_EQ(edit.SavedPlayDuration, 0);
    EXPECT_FALSE(edit.Changed);
}

}  // namespace
