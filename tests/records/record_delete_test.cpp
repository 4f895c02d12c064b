// The delete command of the record panel on a real empty base of three stations: nothing picked,
// the user's no, the artist-in-use check (criteria, main artist, clock templates, read failures),
// and the edit record kept when a delete fails or cleared once it went through.
#include "records/record_delete.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/recordmanager/btrcall.h"
#include "records/artist_edit_buffer.h"
#include "records/track_edit_buffer.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "support/empty_base_site.h"
#include "support/failing_calls.h"
#include "support/fake_record_view.h"
#include "support/hook_scope.h"

namespace {

namespace Op = RecordManager::Op;
using Fields = std::vector<std::pair<const FieldDef*, QString>>;

// Five characters, the width of one artist code; the longer ArtistCodes and SelectionValue texts
// in these tests are built by joining such codes.
const QString kArtist = QStringLiteral("A0001");
const QString kTrack = QStringLiteral("00000042");
// %1 takes the station's label and %2 the title shown for the track. The artist's name is fixed as
// 'Alpha', so the tests that expect this text pass that label to the check.
const QString kInUseTracks = QStringLiteral(
    "Vous ne pouvez pas supprimer l'artiste 'Alpha' car il reste des morceaux qui y sont "
    "affectés:\r\n\r\nStation: %1\r\n\r\nTitre: %2");
const QString kInUseClocks = QStringLiteral(
    "Vous ne pouvez pas supprimer l'artiste 'Alpha' car il appartient à des horloges:\r\n\r\n"
    "Station: %1\r\n\r\nTitre: %2");
// The question before a track's delete, word for word.
const QString kTrackQuestion = QStringLiteral("Voulez-vous supprimer la fiche 'Song' ?");

// Fills the shared record buffer of the layout's file, then inserts it on the station. The buffer
// is cleared first, or fields left by the previous record would go into this one. A failed insert
// marks the test failed, but ASSERT_EQ returns from this helper alone: the calling test goes on.
void Store(int16_t station, const RecordLayout& layout, const Fields& fields) {
    RecordImage image(layout, Db.DbRecordBuffer[size_t(layout.fileNo)]);
    image.Clear();
    for (const auto& [field, value] : fields) image.SetText(*field, value);
    QString key;
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, layout.fileNo, station,
                                              QStringLiteral("Test:Store")),
              0);
}

// The last argument fills the whole ArtistCodes field, so it may hold several codes end to end:
// "B0002A0004" puts A0004 in second place. No criterion record is written with the track; a test
// that needs one calls StoreCriterion.
void StoreTrack(int16_t station, const QString& code, const QString& title, const QString& version,
                const QString& mainArtist) {
    Store(station, TrackRecord::Layout,
          {{&TrackRecord::Code, code},
           {&TrackRecord::ArtistCodes, mainArtist},
           {&TrackRecord::Title, title},
           {&TrackRecord::Version, version}});
}

// Ties an artist to a track code without looking whether that track is stored, which lets a test
// leave a criterion pointing at nothing.
void StoreCriterion(int16_t station, const QString& artist, const QString& track) {
    Store(station, TrackKeyRecord::Layout,
          {{&TrackKeyRecord::Criterion, QStringLiteral("ARTIS")},
           {&TrackKeyRecord::CriterionValue, artist},
           {&TrackKeyRecord::TrackCode, track}});
}

// Writes one line of a clock. The value carries the selection kind before the code, as in
// "ARTISA0005". The clock's own label is a separate record, written by StoreClock.
void StoreClockLine(int16_t station, const QString& clock, const QString& subKind,
                    const QString& selection, const QString& value) {
    Store(station, ClockTemplateRecord::Layout,
          {{&ClockTemplateRecord::ClockCode, clock},
           {&ClockTemplateRecord::At5, QStringLiteral("001")},
           {&ClockTemplateRecord::ElementFamily, QStringLiteral("Son")},
           {&ClockTemplateRecord::ElementSubKind, subKind},
           {&ClockTemplateRecord::SelectionKind, selection},
           {&ClockTemplateRecord::SelectionValue, value}});
}

void StoreClock(int16_t station, const QString& clock, const QString& label) {
    Store(station, CodeRecord::Layout,
          {{&CodeRecord::TableType, QStringLiteral("HORLO")},
           {&CodeRecord::Code, clock},
           {&CodeRecord::Label, label}});
}

// True when an exact read on key 0 returns status 0. A read error gives false just as an absent
// record does, so a false result alone does not tell the two apart.
bool Holds(int16_t station, int16_t fileNo, const QString& code) {
    QString key = code;
    return Lib_Data_BTrieve::BTRieveStatus(0, Op::GetEqual, key, 0, fileNo, station,
                                           QStringLiteral("Test:Read")) == 0;
}

// Fixture of a three-station base with an artist ready in the edit record. The edit records and
// Site are globals, so SetUp fills them anew and TearDown clears them for the next test. Message
// boxes are caught and kept in base.boxes, where the tests read what the user was told.
class RecordDelete : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.OpenAll();
        Site = SiteState();
        Site.Bases[0].StationCount = 3;
        // Stations are numbered from 1 but held from index 0: Stations[1] is station 2 and gets
        // 'A' + 1, "Radio B". The refusals expected below name stations by these labels.
        for (int i = 0; i < 3; ++i) {
            Site.Bases[0].Stations[size_t(i)].Label =
                QStringLiteral("Radio %1").arg(QChar('A' + i));
        }
        // The answer member is read when a box comes up, not when this is set, so a test can
        // change it just before the command. It applies to the questions, not to Ok or
        // Abort/Retry/Ignore boxes.
        answerer_.Set([this](const MsgBox::Request& request) {
            base.boxes.push_back(request);
            // A database report is answered Abort, the answer that keeps the program running.
            switch (request.buttons) {
                case MsgBox::Buttons::Ok: return MsgBox::Answer::Ok;
                case MsgBox::Buttons::AbortRetryIgnore: return MsgBox::Answer::Abort;
                default: return answer;
            }
        });
        Lib_Records::ClearArtist(ArtistEditBuffer);
        // The artist is picked for all tests, while the track's edit record stays blank: a test on
        // the track tab sets its code and label itself.
        ArtistEditBuffer.Code = kArtist;
        ArtistEditBuffer.Label = QStringLiteral("Alpha");
        Lib_Records::ClearTrack(TrackEditBuffer);
        // A rebuild empties the sheet: the marker tells whether it happened.
        sheet.AddCategory(QStringLiteral("Avant"));
        view.sheets[0] = &sheet;
    }
    void TearDown() override {
        Lib_Records::ClearArtist(ArtistEditBuffer);
        Lib_Records::ClearTrack(TrackEditBuffer);
        Site = SiteState();
    }

    // Runs the whole command: question, artist check and delete. The result is the command's
    // cancel flag, so true means that the record was not deleted, whether by the user's no, a
    // refusal or a failure.
    bool Delete(int16_t kind) {
        bool cancel = false;
        Lib_MusicStory::CommandButton_01_Supprimer(view, 0, 2, kind, cancel);
        return cancel;
    }
    // Runs the artist check by itself, with no question before it and no delete after it. True
    // means that the check refuses.
    bool Check() {
        bool cancel = false;
        Lib_MusicStory::CommandButton_01_Supprimer_00_Verification(0, 1, 0, kArtist,
                                                                   QStringLiteral("Alpha"), cancel);
        return cancel;
    }
    QStringList Texts() const {
        QStringList texts;
        for (const MsgBox::Request& box : base.boxes) texts << box.text;
        return texts;
    }
    // The empty test comes first because front() needs an element. A sheet emptied and one
    // refilled with other categories both count as rebuilt.
    bool SheetRebuilt() const {
        return sheet.Categories().isEmpty() ||
               sheet.Categories().front()->Caption() != QStringLiteral("Avant");
    }

    // Members are destroyed in reverse order: the answerer, whose function uses base and answer,
    // goes before them, and the view goes before the sheet it points to.
    EmptyBaseSite base{3};
    MsgBox::Answer answer = MsgBox::Answer::Yes;
    PropertyGrid::Grid sheet;
    FakeRecordView view;
    BoxAnswererScope answerer_;
};

TEST_F(RecordDelete, NothingPickedIsToldAndNothingAsked) {
    for (int16_t kind : {0, 1}) {
        base.boxes.clear();
        // A code made of blanks counts as nothing picked, just like the cleared track code. The
        // default answer is Yes, so a question asked by mistake would show up as an extra text
        // below.
        ArtistEditBuffer.Code = QStringLiteral("     ");
        EXPECT_TRUE(Delete(kind)) << "kind " << kind;
        EXPECT_EQ(Texts(), QStringList{QStringLiteral("Vous n'avez pas sélectionné de ligne")});
        EXPECT_EQ(base.boxes.front().icon, MsgBox::Icon::Critical);
    }
}

TEST_F(RecordDelete, NoLeavesTheTrackAndItsSheet) {
    TrackEditBuffer.Code = kTrack;
    TrackEditBuffer.Label = QStringLiteral("Song");
    StoreTrack(1, kTrack, QStringLiteral("Song"), QString(), kArtist);
    // A caption of its own makes the title check below mean something: an empty title could
    // otherwise match an empty caption.
    Program.Caption = QStringLiteral("KX7 Zunder - Base 1");
    answer = MsgBox::Answer::No;
    EXPECT_TRUE(Delete(1));
    EXPECT_EQ(Texts(), QStringList{kTrackQuestion});
    ASSERT_EQ(base.boxes.size(), 1u);
    EXPECT_EQ(base.boxes.front().title, Program.Caption);
    EXPECT_EQ(base.boxes.front().buttons, MsgBox::Buttons::YesNo);
    EXPECT_EQ(base.boxes.front().icon, MsgBox::Icon::Question);
    EXPECT_TRUE(Holds(1, DbFile::Tracks, kTrack));
    EXPECT_EQ(TrackEditBuffer.Code, kTrack);
}

// Each case has its own artist, tracks and clocks, so that the records of one never meet another.
TEST_F(RecordDelete, ArtistInUseIsRefusedNamingTheFirstUser) {
    struct Case {
        const char* what;
        // Receives the codes made from the case's place in the list and stores what the case
        // needs, ignoring those it has no use for.
        std::function<void(const QString& artist, const QString& track, const QString& clock)>
            store;
        QString refusal;  // empty: the artist is free
    };
    // Two expected texts hold a code made from the case's place: "Morceau: 00000003" is the third
    // case and "Horloge: H0006" the sixth. A case inserted before them shifts these numbers, so
    // add new ones at the end. One digit is appended to each prefix, which keeps the code widths
    // up to nine cases.
    const std::vector<Case> cases = {
        {"criterion of a track on station 2",
         [](const QString& artist, const QString& track, const QString&) {
             // The main artist is another one, B0002, so the criterion is the sole link to the
             // artist under test. The version is shown in brackets after the title.
             StoreTrack(2, track, QStringLiteral("Song"), QStringLiteral("Live"),
                        QStringLiteral("B0002"));
             StoreCriterion(2, artist, track);
         },
         kInUseTracks.arg(QStringLiteral("Radio B"), QStringLiteral("Song [Live]"))},
        {"criterion whose track is gone",
         [](const QString& artist, const QString& track, const QString&) {
             StoreCriterion(1, artist, track);
         },
         {}},
        {"main artist of an untitled track on station 3, no criterion",
         [](const QString& artist, const QString& track, const QString&) {
             StoreTrack(3, track, QString(), QString(), artist);
         },
         kInUseTracks.arg(QStringLiteral("Radio C"), QStringLiteral("Morceau: 00000003"))},
        {"second artist only",
         [](const QString& artist, const QString& track, const QString&) {
             // The field becomes "B0002A0004". Without a criterion, an artist in second place does
             // not hold back the delete.
             StoreTrack(1, track, QStringLiteral("Song"), QString(),
                        QStringLiteral("B0002") + artist);
         },
         {}},
        {"clock line playing the artist",
         [](const QString& artist, const QString&, const QString& clock) {
             StoreClockLine(1, clock, QStringLiteral("Mus"), QStringLiteral("ARTIS"),
                            QStringLiteral("ARTIS") + artist);
             StoreClock(1, clock, QStringLiteral("Matin"));
         },
         kInUseClocks.arg(QStringLiteral("Radio A"), QStringLiteral("Matin"))},
        {"clock without a label",
         [](const QString& artist, const QString&, const QString& clock) {
             StoreClockLine(2, clock, QStringLiteral("Mus"), QStringLiteral("ARTIS"),
                            QStringLiteral("ARTIS") + artist);
             StoreClock(2, clock, QString());
         },
         kInUseClocks.arg(QStringLiteral("Radio B"), QStringLiteral("Horloge: H0006"))},
        {"clock line of a clock that has no code record",
         [](const QString& artist, const QString&, const QString& clock) {
             StoreClockLine(1, clock, QStringLiteral("Mus"), QStringLiteral("ARTIS"),
                            QStringLiteral("ARTIS") + artist);
         },
         {}},
        {"liner and category lines",
         [](const QString& artist, const QString&, const QString& clock) {
             // Two near misses: a "Bre" line that selects the artist, then a "Mus" line whose kind
             // is "CATEG" though its value reads "ARTISA0008". Both clocks get a code record, so a
             // missing clock cannot be what frees the artist.
             StoreClockLine(1, clock, QStringLiteral("Bre"), QStringLiteral("ARTIS"),
                            QStringLiteral("ARTIS") + artist);
             StoreClock(1, clock, QStringLiteral("Matin"));
             // A second clock code of the same width: "H0008" gives "H000X", which no other case
             // uses.
             const QString other = clock.left(4) + u'X';
             StoreClockLine(1, other, QStringLiteral("Mus"), QStringLiteral("CATEG"),
                            QStringLiteral("ARTIS") + artist);
             StoreClock(1, other, QStringLiteral("Soir"));
         },
         {}},
    };
    int number = 0;
    for (const Case& c : cases) {
        ++number;
        const QString artist = QStringLiteral("A000%1").arg(number);
        c.store(artist, QStringLiteral("0000000%1").arg(number),
                QStringLiteral("H000%1").arg(number));
        base.boxes.clear();
        bool cancel = false;
        Lib_MusicStory::CommandButton_01_Supprimer_00_Verification(0, 1, 0, artist,
                                                                   QStringLiteral("Alpha"), cancel);
        // The flag and the box are checked together: a refusal must be told, and a free artist
        // must raise no box at all.
        EXPECT_EQ(cancel, !c.refusal.isEmpty()) << c.what;
        EXPECT_EQ(Texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal}) << c.what;
        if (!base.boxes.empty()) {
            EXPECT_EQ(base.boxes.front().icon, MsgBox::Icon::Exclamation) << c.what;
        }
    }
}

TEST_F(RecordDelete, ArtistInUseKeepsTheArtistAndItsSheet) {
    // No criterion is stored, so the artist is found through the track's main artist. The texts
    // below also fix the order: the question comes first, the check after the user's yes.
    StoreTrack(2, kTrack, QStringLiteral("Song"), QStringLiteral("Live"), kArtist);
    Store(1, ArtistRecord::Layout, {{&ArtistRecord::Code, kArtist}});
    EXPECT_TRUE(Delete(0));
    EXPECT_EQ(
        Texts(),
        QStringList({QStringLiteral("Voulez-vous supprimer la fiche 'Alpha' ?"),
                     kInUseTracks.arg(QStringLiteral("Radio B"), QStringLiteral("Song [Live]"))}));
    EXPECT_TRUE(Holds(1, 20, kArtist));
    EXPECT_EQ(ArtistEditBuffer.Code, kArtist);
    EXPECT_FALSE(SheetRebuilt());
}

// A read that fails on any file the check reads refuses: the artist may be in use.
TEST_F(RecordDelete, FailedReadRefusesTheDelete) {
    // Station 1 leads the check through every file it reads without finding a user: a criterion
    // whose track is gone and a clock line whose clock has no code record.
    StoreCriterion(1, kArtist, kTrack);
    StoreClockLine(1, QStringLiteral("H0001"), QStringLiteral("Mus"), QStringLiteral("ARTIS"),
                   QStringLiteral("ARTIS") + kArtist);
    struct Case {
        const char* what;
        int16_t fileNo;  // on station 1; none: no failure
        int16_t op;
    };
    // The first row is the control: with no failure the check lets the artist go, so a refusal in
    // the other rows comes from the failed read. The tracks file appears twice because it is read
    // in two ways, by code for a criterion and by main artist.
    const std::vector<Case> cases = {
        {"no failure", -1, 0},
        {"criteria", DbFile::TrackKeys, Op::GetGreaterOrEqual},
        {"track of a criterion", DbFile::Tracks, Op::GetEqual},
        {"tracks by main artist", DbFile::Tracks, Op::GetGreaterOrEqual},
        {"clock lines", ClockTemplateRecord::Layout.fileNo, Op::GetGreaterOrEqual},
        {"clock code", DbFile::Codes, Op::GetEqual},
    };
    for (const Case& c : cases) {
        const QByteArray handle = c.fileNo < 0 ? QByteArray() : FailingCalls::HandleOf(1, c.fileNo);
        // Both the operation and the file must match, or the two reads of the tracks file could
        // not be failed apart. Returning 0 lets a call go through.
        auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
            return call.op == c.op && FailingCalls::On(call, handle)
                       ? RecordManager::Status::IoError
                       : 0;
        });
        base.boxes.clear();
        EXPECT_EQ(Check(), c.fileNo >= 0) << c.what;
        failing.Set(nullptr);
        // Both in-use refusals begin with these words. A failed read must cancel without claiming
        // a use that was not found.
        for (const QString& text : Texts()) {
            EXPECT_FALSE(text.startsWith(QStringLiteral("Vous ne pouvez pas"))) << c.what;
        }
    }
}

TEST_F(RecordDelete, DeletedTrackLeavesAFreshTrack) {
    for (int16_t station = 1; station <= 3; ++station) {
        StoreTrack(station, kTrack, QStringLiteral("Song"), QString(), kArtist);
    }
    TrackEditBuffer.Code = kTrack;
    TrackEditBuffer.Label = QStringLiteral("Song");
    // Set so that the check below shows the flag being reset by the delete, rather than still
    // false from SetUp.
    TrackEditBuffer.Changed = true;
    // No in-use check on the track tab: its artist's use does not matter.
    EXPECT_FALSE(Delete(1));
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_FALSE(Holds(station, DbFile::Tracks, kTrack)) << "station " << station;
    }
    // Trimmed because a cleared code may be held as blanks, as in the blank codes used above.
    EXPECT_TRUE(TrackEditBuffer.Code.trimmed().isEmpty());
    EXPECT_TRUE(TrackEditBuffer.Label.isEmpty());
    EXPECT_FALSE(TrackEditBuffer.Changed);
    EXPECT_EQ(Texts(), QStringList{kTrackQuestion});
}

// A delete that fails has told the user; the record stays on its sheet to be deleted again.
TEST_F(RecordDelete, FailedDeleteKeepsTheRecord) {
    Store(1, ArtistRecord::Layout, {{&ArtistRecord::Code, kArtist}});
    // The track belongs to B0002, so A0001 is free: the artist's delete further down passes the
    // in-use check and really meets the failing call instead of being refused earlier.
    StoreTrack(1, kTrack, QStringLiteral("Song"), QString(), QStringLiteral("B0002"));
    // Installed after the records are stored, and limited to deletes, so the reads of the check
    // still work.
    auto failing = FailingCalls::Install([](const FailingCalls::Call& call) -> int16_t {
        return call.op == Op::Delete ? RecordManager::Status::DiskFull : 0;
    });
    TrackEditBuffer.Code = kTrack;
    TrackEditBuffer.Label = QStringLiteral("Song");
    EXPECT_TRUE(Delete(1));
    EXPECT_EQ(TrackEditBuffer.Code, kTrack);
    EXPECT_EQ(TrackEditBuffer.Label, QStringLiteral("Song"));

    // The artist tab meets the same failure; its sheet must still carry the marker category, since
    // a rebuild would drop what the user sees.
    EXPECT_TRUE(Delete(0));
    EXPECT_EQ(ArtistEditBuffer.Code, kArtist);
    EXPECT_EQ(ArtistEditBuffer.Label, QStringLiteral("Alpha"));
    EXPECT_FALSE(SheetRebuilt());
}
}  // namespace
