// The create, save and duplicate commands of the record panel on a real empty base of three
// stations: the checks before a save, the stations a save goes to, a save that fails keeping the
// edits, the question of a create, and the duplicate that only changes the edit record.
#include "records/record_commands.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "core/blank_text.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/recordmanager/btrcall.h"
#include "records/artist_edit_buffer.h"
#include "records/track_edit_buffer.h"
#include "state/db_state.h"
#include "state/musicstory_state.h"
#include "state/shell_state.h"
#include "state/site_state.h"
#include "support/empty_base_site.h"
#include "support/failing_calls.h"
#include "support/fake_record_view.h"
#include "support/hook_scope.h"
#include "support/peer_process.h"
#include "support/station_records.h"

namespace {

namespace Op = RecordManager::Op;
using Lib_MusicStory::CommandButton_01_Sauvegarder;

constexpr int16_t kArtist = 0;
constexpr int16_t kTrack = 1;

class RecordCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.OpenAll();
        Site = SiteState();
        Site.Bases[0].StationCount = 3;
        for (int16_t station = 1; station <= 3; ++station) {
            StationRecords::StoreCategoryOn(station, QStringLiteral("CATAA"));
        }
        answerer_.Set([this](const MsgBox::Request& request) {
            base.boxes.push_back(request);
            // A database report is answered Abort, the answer that keeps the program running.
            switch (request.buttons) {
                case MsgBox::Buttons::Ok: return MsgBox::Answer::Ok;
                case MsgBox::Buttons::AbortRetryIgnore: return MsgBox::Answer::Abort;
                default: return answer;
            }
        });
        MusicStoryBusyFlags = MusicStoryBusyFlagsRecord{};
        Lib_Records::ClearArtist(ArtistEditBuffer);
        FreshTrack();
        // A rebuild empties the sheet: the marker tells whether it happened.
        sheet.AddCategory(QStringLiteral("Avant"));
        view.sheets[kArtist] = &sheet;
    }
    void TearDown() override {
        Lib_Records::ClearArtist(ArtistEditBuffer);
        Lib_Records::ClearTrack(TrackEditBuffer);
        MusicStoryBusyFlags = MusicStoryBusyFlagsRecord{};
        Site = SiteState();
    }

    // A new jingle with all a save needs, changed.
    static void FreshTrack() {
        Lib_Records::ClearTrack(TrackEditBuffer);
        TrackEditBuffer.Nature = 1;
        TrackEditBuffer.Label = QStringLiteral("Song");
        TrackEditBuffer.MainArtistCode = QStringLiteral("00001");
        TrackEditBuffer.CategoryCode = QStringLiteral("CATAA");
        TrackEditBuffer.Changed = true;
    }
    QStringList Texts() const {
        QStringList texts;
        for (const MsgBox::Request& box : base.boxes) texts << box.text;
        return texts;
    }
    bool SheetRebuilt() const {
        return sheet.Categories().isEmpty() ||
               sheet.Categories().front()->Caption() != QStringLiteral("Avant");
    }
    // After a save, whatever its outcome: the please-wait window is gone and no save is marked.
    void ExpectSaveOver() const {
        EXPECT_FALSE(Shell.FrmMsgLoaded);
        EXPECT_FALSE(MusicStoryBusyFlags.ArtistSaveBusy);
        EXPECT_FALSE(MusicStoryBusyFlags.TrackSaveBusy);
    }

    EmptyBaseSite base{3};
    MsgBox::Answer answer = MsgBox::Answer::Yes;
    PropertyGrid::Grid sheet;
    FakeRecordView view;
    BoxAnswererScope answerer_;
};

TEST_F(RecordCommands, SaveChecksTellOneReasonAlone) {
    struct Case {
        const char* what;
        int16_t kind;
        std::function<void()> edit;
        const char* message;
        MsgBox::Icon icon;
    };
    const std::vector<Case> cases = {
        {"artist without a name", kArtist, [] { ArtistEditBuffer.Label = QStringLiteral("  "); },
         "Vous devez saisir un libellé", MsgBox::Icon::Exclamation},
        {"track without a title or anything", kTrack,
         [] {
             TrackEditBuffer.Label.clear();
             TrackEditBuffer.MainArtistCode.clear();
             TrackEditBuffer.CategoryCode.clear();
         },
         "Vous devez saisir un libellé", MsgBox::Icon::Exclamation},
        {"track without a main artist or a category", kTrack,
         [] {
             TrackEditBuffer.MainArtistCode = QStringLiteral("     ");
             TrackEditBuffer.CategoryCode.clear();
         },
         "Vous devez sélectionner au moins 1 artiste", MsgBox::Icon::Critical},
        {"track without a category", kTrack, [] { TrackEditBuffer.CategoryCode.clear(); },
         "Vous devez sélectionner une catégorie", MsgBox::Icon::Critical},
    };
    for (const Case& c : cases) {
        FreshTrack();
        base.boxes.clear();
        c.edit();
        EXPECT_TRUE(CommandButton_01_Sauvegarder(view, 0, 1, c.kind)) << c.what;
        ASSERT_EQ(Texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(base.boxes.front().icon, c.icon) << c.what;
        EXPECT_TRUE(TrackEditBuffer.Code.trimmed().isEmpty()) << c.what;
        EXPECT_FALSE(Shell.FrmMsgLoaded) << c.what;
    }
}

// An existing track goes to the panel's station alone, or to every station when its menu is
// ticked.
TEST_F(RecordCommands, SaveOfAnExistingTrackFollowsItsMenu) {
    ASSERT_FALSE(CommandButton_01_Sauvegarder(view, 0, 2, kTrack));
    const QString code = TrackEditBuffer.Code;
    ASSERT_TRUE(code.startsWith(QStringLiteral("JIN"))) << code.toStdString();
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(StationRecords::StoredLabel(station, DbFile::Tracks, code),
                  QStringLiteral("Song"))
            << "station " << station;
    }
    EXPECT_FALSE(TrackEditBuffer.Changed);

    TrackEditBuffer.Label = QStringLiteral("Two");
    EXPECT_FALSE(CommandButton_01_Sauvegarder(view, 0, 2, kTrack));
    EXPECT_EQ(StationRecords::StoredLabel(1, DbFile::Tracks, code), QStringLiteral("Song"));
    EXPECT_EQ(StationRecords::StoredLabel(2, DbFile::Tracks, code), QStringLiteral("Two"));
    EXPECT_EQ(StationRecords::StoredLabel(3, DbFile::Tracks, code), QStringLiteral("Song"));

    view.allStations[kTrack] = true;
    TrackEditBuffer.Label = QStringLiteral("All");
    EXPECT_FALSE(CommandButton_01_Sauvegarder(view, 0, 2, kTrack));
    for (int16_t station = 1; station <= 3; ++station) {
        EXPECT_EQ(StationRecords::StoredLabel(station, DbFile::Tracks, code), QStringLiteral("All"))
            << "station " << station;
    }
    EXPECT_EQ(TrackEditBuffer.Code, code);
    EXPECT_TRUE(base.boxes.empty());
    ExpectSaveOver();
}

// The failing call has told the user: the command keeps the edits for a new save.
TEST_F(RecordCommands, FailedTrackSaveKeepsTheEdits) {
    int trackInserts = 0;
    auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
        const bool second = call.op == Op::Insert &&
                            call.dataLength == TrackRecord::Layout.recordLength &&
                            ++trackInserts == 2;
        return second ? RecordManager::Status::DiskFull : 0;
    });
    EXPECT_TRUE(CommandButton_01_Sauvegarder(view, 0, 1, kTrack));
    EXPECT_EQ(base.boxes.size(), 1u);
    EXPECT_TRUE(TrackEditBuffer.Changed);
    EXPECT_EQ(TrackEditBuffer.Label, QStringLiteral("Song"));
    const QString code = TrackEditBuffer.Code;
    ASSERT_TRUE(code.startsWith(QStringLiteral("JIN")));
    ExpectSaveOver();

    // Saving again completes the station that failed, under the same code.
    failing.Set(nullptr);
    EXPECT_FALSE(CommandButton_01_Sauvegarder(view, 0, 1, kTrack));
    EXPECT_EQ(TrackEditBuffer.Code, code);
    EXPECT_EQ(StationRecords::StoredLabel(2, DbFile::Tracks, code), QStringLiteral("Song"));
    EXPECT_FALSE(TrackEditBuffer.Changed);
}

TEST_F(RecordCommands, FailedArtistSaveKeepsTheEditsAndTheSheet) {
    // Station 2's artist record meets a full disk.
    int artistInserts = 0;
    auto failing = FailingCalls::Install([&](const FailingCalls::Call& call) -> int16_t {
        const bool second = call.op == Op::Insert &&
                            call.dataLength == ArtistRecord::Layout.recordLength &&
                            ++artistInserts == 2;
        return second ? RecordManager::Status::DiskFull : 0;
    });
    ArtistEditBuffer.Label = QStringLiteral("Alpha");
    ArtistEditBuffer.Changed = true;
    EXPECT_TRUE(CommandButton_01_Sauvegarder(view, 0, 1, kArtist));
    // The database call tells the failure; the save and the command add nothing.
    EXPECT_EQ(base.boxes.size(), 1u);
    EXPECT_TRUE(ArtistEditBuffer.Changed);
    EXPECT_EQ(ArtistEditBuffer.Label, QStringLiteral("Alpha"));
    EXPECT_FALSE(SheetRebuilt());
    ExpectSaveOver();
}

// A save asked while another call of the program waits for a lock that another program holds (a
// publication's write) runs inside that wait, where every call it made would be refused: it
// writes nothing, says so in French and why, and keeps the edits, which a save after the wait
// writes. Both kinds, with the sheet's editor still open on what was typed last.
TEST_F(RecordCommands, ASaveAskedWhileAnotherCallWaitsWritesNothingAndSaysWhy) {
    PropertyGrid::Grid trackSheet;
    trackSheet.AddCategory(QStringLiteral("Avant"));
    view.sheets[kTrack] = &trackSheet;
    // The other program holds its write on the tracks of station 1, then of station 2.
    for (const int16_t kind : {kArtist, kTrack}) {
        SCOPED_TRACE(kind == kArtist ? "artist" : "track");
        const int16_t held = kind + 1;
        base.boxes.clear();
        Lib_Records::ClearArtist(ArtistEditBuffer);
        ArtistEditBuffer.Label = QStringLiteral("Marie Laval");
        ArtistEditBuffer.Changed = true;
        FreshTrack();

        const QString tracks = base.site.Native(base.dataFolder + QStringLiteral("FQDB") +
                                                QChar(u'A' + kind) + QStringLiteral("22.bt6"));
        PeerProcess holder(QStringLiteral(RECORDMANAGER_PEER),
                           {QStringLiteral("hold-write"), tracks});
        ASSERT_EQ(holder.ReadLine(), "holding");

        // The command comes as an event during the waiting call's pauses; the other program lets
        // go once it is over.
        std::optional<bool> cancelled;
        QTimer::singleShot(0, [&] {
            cancelled = CommandButton_01_Sauvegarder(view, 0, 1, kind);
            holder.Tell("release");
        });
        RecordImage(TrackRecord::Layout, Db.DbRecordBuffer[DbFile::Tracks]).Clear();
        QString key = QStringLiteral("00000009");
        EXPECT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, DbFile::Tracks, held,
                                                  QStringLiteral("Lib_Podcast:Waiting")),
                  0);
        ASSERT_TRUE(cancelled.has_value());
        EXPECT_TRUE(*cancelled);
        ASSERT_TRUE(holder.Finished());

        ASSERT_EQ(base.boxes.size(), 1u) << Texts().join(u'\n').toStdString();
        EXPECT_EQ(
            base.boxes[0].text,
            QStringLiteral("La fiche n'a pas été enregistrée : une autre opération attend la "
                           "base de données (File:22 Station:") +
                QString::number(held) +
                QStringLiteral(" OP:02 K:00 [00000009] "
                               "[Lib_Podcast:Waiting]).\n\nVos modifications sont conservées : "
                               "enregistrez-les de nouveau une fois cette opération terminée."));
        EXPECT_TRUE(kind == kArtist ? ArtistEditBuffer.Changed : TrackEditBuffer.Changed);
        EXPECT_TRUE(
            BlankText::IsBlank(kind == kArtist ? ArtistEditBuffer.Code : TrackEditBuffer.Code));
        PropertyGrid::Grid& shown = kind == kArtist ? sheet : trackSheet;
        EXPECT_EQ(shown.Categories().value(0)->Caption(), QStringLiteral("Avant"));
        ExpectSaveOver();

        // Nothing was lost: once the wait is over, the save goes through.
        base.boxes.clear();
        EXPECT_FALSE(CommandButton_01_Sauvegarder(view, 0, 1, kind));
        EXPECT_TRUE(base.boxes.empty()) << Texts().join(u'\n').toStdString();
        const int16_t file = kind == kArtist ? DbFile::Artists : DbFile::Tracks;
        const QString code = kind == kArtist ? ArtistEditBuffer.Code : TrackEditBuffer.Code;
        EXPECT_EQ(StationRecords::StoredLabel(1, file, code),
                  kind == kArtist ? QStringLiteral("Marie Laval") : QStringLiteral("Song"));
    }
}

// A save of the same kind that runs already (this one came through its events) is left alone.
TEST_F(RecordCommands, SaveWhileOneRunsDoesNothing) {
    MusicStoryBusyFlags.TrackSaveBusy = true;
    EXPECT_TRUE(CommandButton_01_Sauvegarder(view, 0, 1, kTrack));
    EXPECT_TRUE(TrackEditBuffer.Code.trimmed().isEmpty());
    EXPECT_TRUE(base.boxes.empty());
    EXPECT_TRUE(MusicStoryBusyFlags.TrackSaveBusy);
    EXPECT_FALSE(Shell.FrmMsgLoaded);
}

TEST_F(RecordCommands, CreateAsksOnlyForPendingChanges) {
    struct Case {
        const char* what;
        int16_t kind;
        bool changed;
        MsgBox::Answer answer;
        bool title;  // the record has its name
        bool cancelled;
        QStringList texts;
    };
    const QString question = QStringLiteral("Voulez-vous enregistrer les modifications ?");
    const std::vector<Case> cases = {
        {"unchanged track", kTrack, false, MsgBox::Answer::Yes, true, false, {}},
        {"changed track, cancel", kTrack, true, MsgBox::Answer::Cancel, true, true, {question}},
        {"changed track, no", kTrack, true, MsgBox::Answer::No, true, false, {question}},
        {"changed track, yes, no title",
         kTrack,
         true,
         MsgBox::Answer::Yes,
         false,
         true,
         {question, QStringLiteral("Vous devez saisir un libellé")}},
        {"changed artist, no", kArtist, true, MsgBox::Answer::No, true, false, {question}},
        {"changed artist, yes, no name",
         kArtist,
         true,
         MsgBox::Answer::Yes,
         false,
         true,
         {question, QStringLiteral("Vous devez saisir un libellé")}},
    };
    for (const Case& c : cases) {
        FreshTrack();
        TrackEditBuffer.Code = QStringLiteral("JIN00009");
        Lib_Records::ClearArtist(ArtistEditBuffer);
        ArtistEditBuffer.Code = QStringLiteral("A0001");
        const QString name = c.title ? QStringLiteral("Song") : QString();
        TrackEditBuffer.Label = ArtistEditBuffer.Label = name;
        TrackEditBuffer.Changed = ArtistEditBuffer.Changed = c.changed;
        base.boxes.clear();
        answer = c.answer;

        EXPECT_EQ(Lib_MusicStory::CommandButton_01_Creer(view, 0, 1, c.kind), c.cancelled)
            << c.what;
        EXPECT_EQ(Texts(), c.texts) << c.what;
        const QString code = c.kind == kTrack ? TrackEditBuffer.Code : ArtistEditBuffer.Code;
        const QString label = c.kind == kTrack ? TrackEditBuffer.Label : ArtistEditBuffer.Label;
        const bool changed = c.kind == kTrack ? TrackEditBuffer.Changed : ArtistEditBuffer.Changed;
        // A create that went on leaves a fresh record; a cancelled one leaves it whole.
        EXPECT_EQ(code.trimmed().isEmpty(), !c.cancelled) << c.what;
        EXPECT_EQ(label, c.cancelled ? name : QString()) << c.what;
        EXPECT_EQ(changed, c.cancelled && c.changed) << c.what;
    }
}

TEST_F(RecordCommands, DuplicateMakesAnUnsavedCopy) {
    struct Case {
        const char* what;
        int16_t kind;
        QString code;
        MsgBox::Answer answer;
        QStringList texts;
        bool copied;
    };
    const QString blank = QStringLiteral("Vous ne pouvez pas dupliquer une fiche sans identifiant");
    const std::vector<Case> cases = {
        {"artist never saved",
         kArtist,
         QStringLiteral("     "),
         MsgBox::Answer::Yes,
         {blank},
         false},
        {"track never saved", kTrack, QString(), MsgBox::Answer::Yes, {blank}, false},
        {"artist, no",
         kArtist,
         QStringLiteral("A0001"),
         MsgBox::Answer::No,
         {QStringLiteral("Voulez-vous dupliquer la fiche 'Song' ?")},
         false},
        {"artist, yes",
         kArtist,
         QStringLiteral("A0001"),
         MsgBox::Answer::Yes,
         {QStringLiteral("Voulez-vous dupliquer la fiche 'Song' ?")},
         true},
        {"track, yes",
         kTrack,
         QStringLiteral("JIN00009"),
         MsgBox::Answer::Yes,
         {QStringLiteral("Voulez-vous dupliquer la fiche 'Song' ?")},
         true},
    };
    for (const Case& c : cases) {
        FreshTrack();
        Lib_Records::ClearArtist(ArtistEditBuffer);
        ArtistEditBuffer.Label = QStringLiteral("Song");
        ArtistEditBuffer.TrackCount = 4;
        ArtistEditBuffer.Changed = true;
        QString& code = c.kind == kTrack ? TrackEditBuffer.Code : ArtistEditBuffer.Code;
        code = c.code;
        base.boxes.clear();
        answer = c.answer;

        Lib_MusicStory::CommandButton_01_Dupliquer(view, 0, 1, c.kind);
        EXPECT_EQ(Texts(), c.texts) << c.what;
        const bool mode =
            c.kind == kTrack ? TrackEditBuffer.DuplicateMode : ArtistEditBuffer.DuplicateMode;
        const QString source =
            c.kind == kTrack ? TrackEditBuffer.DuplicateSource : ArtistEditBuffer.DuplicateSource;
        const bool changed = c.kind == kTrack ? TrackEditBuffer.Changed : ArtistEditBuffer.Changed;
        EXPECT_EQ(mode, c.copied) << c.what;
        // No copy keeps the source blank, as the record was cleared.
        EXPECT_EQ(source, c.copied ? c.code : QString(source.size(), u' ')) << c.what;
        EXPECT_EQ(code.trimmed().isEmpty(), c.copied || c.code.trimmed().isEmpty()) << c.what;
        // The copy's code is blank at the code's width, as a record never saved holds it.
        if (c.copied) {
            EXPECT_EQ(code, QString(c.kind == kTrack ? 8 : 5, u' ')) << c.what;
        }
        EXPECT_EQ(changed, !c.copied) << c.what;
        EXPECT_FALSE(MusicStoryBusyFlags.DuplicateBusy) << c.what;
        // The artist copy counts no track yet.
        if (c.kind == kArtist) {
            EXPECT_EQ(ArtistEditBuffer.TrackCount, c.copied ? 0 : 4) << c.what;
        }
    }
}
}  // namespace
