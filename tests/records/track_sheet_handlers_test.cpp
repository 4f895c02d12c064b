// The track sheet's edit handlers on a real sheet over an empty base: each kind of line written
// back into the track record with the lines its switches show, the station and slot ticks through
// a save and a reload, and a code picked in the code dialog for its label line.
#include "records/track_sheet_handlers.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <functional>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "dialogs/frm_selectsvfcn.h"
#include "options/frm_setup.h"
#include "options/music_labels.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/recordmanager/btrcall.h"
#include "records/track_edit_buffer.h"
#include "records/track_save.h"
#include "records/track_sheet.h"
#include "shell/please_wait.h"
#include "sound/output_pipes.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "support/empty_base_site.h"
#include "support/fake_record_view.h"
#include "support/hook_scope.h"
#include "support/station_records.h"

namespace {

using PropertyGrid::Item;

// The tests act as the grid does: they set a line's value or press its button, call the handler,
// then look at the global track buffer and at the other lines of the sheet. The buffer and the
// forms are shared by the whole program, so TearDown unloads and clears them for the next test.
class TrackSheetHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base_.outcome.Ok) << base_.outcome.Error.toStdString();
        base_.OpenAll();
        Program.CurrentBase = 0;
        Program.RootFolder = QStringLiteral("C:\\Prog\\");
        Site.BaseConfigFolders[0] = QStringLiteral("C:\\Cfg\\");
        Site.Bases[0].ConfigFolder = QStringLiteral("C:\\Cfg\\");
        Site.Bases[0].LocalIniFolder = QStringLiteral("C:\\Prog\\Local\\Ini\\");
        // Loaded before the sheet is built, because the music labels live in this form.
        FrmSetup::Load(nullptr);
        // The sheet has to be registered in the view before the call below, which reaches the grid
        // only through the view.
        view_.sheets[1] = &grid_;
        Lib_Records::ClearTrack(TrackEditBuffer);
        TrackEditBuffer.Code = QStringLiteral("00000012");
        TrackEditBuffer.Label = QStringLiteral("Titre");
        Lib_PropertyGrid::InitGeneralPropertyGridMuSique_01_Morceau(view_);
        // Reset last, so that a Changed flag found later comes from an edit and not from the
        // preparation above.
        TrackEditBuffer.Changed = false;
    }
    void TearDown() override {
        FrmSelectSVFCN::Unload();
        FrmSetup::Unload();
        Lib_DirectX::DiscardPipePlayers();
        Lib_Records::ClearTrack(TrackEditBuffer);
    }
    Item* Line(int16_t id) const {
        Item* line = grid_.FindItem(id);
        EXPECT_NE(line, nullptr) << id;
        return line;
    }
    // The value is put on the line before the handler is called, since the handler is given only
    // the line and reads the value from there.
    void Edit(int16_t id, const QVariant& value) {
        Item* line = Line(id);
        ASSERT_NE(line, nullptr);
        line->SetValue(value);
        Lib_Records::TrackSheet_ValueChanged(view_, line);
    }
    void Press(int16_t id, int16_t button) {
        Item* line = Line(id);
        ASSERT_NE(line, nullptr);
        for (PropertyGrid::Button* each : line->Buttons()) {
            // Returning the call's void result leaves the loop and the function, so the failure
            // below is reached only if no button has this id.
            if (each->Id() == button) return Lib_Records::TrackSheet_InplaceButtonDown(view_, each);
        }
        ADD_FAILURE() << "no button " << button << " on " << id;
    }

    EmptyBaseSite base_{1};
    FakeRecordView view_;
    PropertyGrid::Grid grid_;
};

TEST_F(TrackSheetHandlers, EachKindOfLineReachesTheTrackRecord) {
    const struct {
        int16_t id;
        QVariant value;
        std::function<bool()> written;
    } cases[] = {
        {1007, QStringLiteral("Live"), [] { return TrackEditBuffer.Version == "Live"; }},
        {1230, true, [] { return TrackEditBuffer.Live; }},
        {1002, 2, [] { return TrackEditBuffer.Nature == 1; }},
        {1235, 120, [] { return TrackEditBuffer.Bpm == 120; }},
        {1238, QStringLiteral("12 fois"), [] { return TrackEditBuffer.PlayCount == 12; }},
        {1051, QStringLiteral("004:10"), [] { return TrackEditBuffer.PlayDuration == 250; }},
        {1053, QStringLiteral("__:0_"), [] { return TrackEditBuffer.IntroDuration == 0; }},
        {1075, true, [] { return TrackEditBuffer.ActiveStations.mid(3, 1) == "O"; }},
        {1094, QDate(2027, 1, 31), [] { return TrackEditBuffer.ValidTo == QDate(2027, 1, 31); }},
        {1262, QStringLiteral("B"), [] { return TrackEditBuffer.Classifications[1] == "B"; }},
    };
    for (const auto& c : cases) {
        // Cleared before each edit, so the flag checked below belongs to this line.
        TrackEditBuffer.Changed = false;
        Edit(c.id, c.value);
        EXPECT_TRUE(c.written()) << c.id;
        EXPECT_TRUE(TrackEditBuffer.Changed) << c.id;
    }
    EXPECT_EQ(Line(1052)->Value(), QStringLiteral("250"));
}

// A tick on a station or slot line reaches its own place, blank places around it become "N" (a
// blank station place would move the others in the packed station field), and the track saved and
// read back shows that one line ticked.
TEST_F(TrackSheetHandlers, StationAndSlotTicksComeBackFromTheSaveOnTheirOwnLine) {
    MusicLabels& labels = FrmSetup::Instance()->MusLabels();
    // The labels are named before the sheet is built again, as the test needs the station and slot
    // lines visible.
    for (int i = 0; i < 10; ++i) labels.SetTexteLibelleStation(i, QStringLiteral("Zone %1").arg(i));
    for (int i = 0; i < 9; ++i) labels.SetTexteMusTranche(i, QStringLiteral("Tranche %1").arg(i));
    const struct {
        const char* record;
        QChar place;  // every place of both fields
    } records[] = {{"blank", u' '}, {"all N", u'N'}};
    // A station line's place is its id less 1072, a slot line's its id less 1083: 1074 is place 2,
    // "NNONNNNNNN", and 1087 is place 4, "NNNNONNNN". The member pointer says which of the two
    // fields the tick belongs to.
    const struct {
        int16_t line;
        QString TrackEditData::*flags;
        const char* written;
    } ticks[] = {
        {1072, &TrackEditData::ActiveStations, "ONNNNNNNNN"},
        {1074, &TrackEditData::ActiveStations, "NNONNNNNNN"},
        {1081, &TrackEditData::ActiveStations, "NNNNNNNNNO"},
        {1083, &TrackEditData::ActiveSlots, "ONNNNNNNN"},
        {1087, &TrackEditData::ActiveSlots, "NNNNONNNN"},
        {1091, &TrackEditData::ActiveSlots, "NNNNNNNNO"},
    };
    for (const auto& record : records) {
        for (const auto& tick : ticks) {
            SCOPED_TRACE(std::string(record.record) + ", line " + std::to_string(tick.line));
            // Both fields are refilled for each tick, otherwise the tick of the previous round
            // would still be there. The sheet is then rebuilt so that its lines agree with them.
            TrackEditBuffer.ActiveStations = QString(10, record.place);
            TrackEditBuffer.ActiveSlots = QString(9, record.place);
            Lib_PropertyGrid::InitGeneralPropertyGridMuSique_01_Morceau(view_);
            ASSERT_FALSE(Line(tick.line)->Hidden());
            Edit(tick.line, true);
            EXPECT_EQ((TrackEditBuffer.*tick.flags).toStdString(), tick.written);

            QString code = TrackEditBuffer.Code;
            int16_t first = 1;
            int16_t last = 1;
            ASSERT_EQ(Lib_MusicStory::CommandButton_01_Sauvegarder_01_Action_01_Morceau(
                          0, 1, 1, code, TrackEditBuffer.Label, QString(), first, last),
                      Lib_MusicStory::TrackSaveResult::Ok);
            Lib_Main::AfficherFrmMsg(0, QStringLiteral("Test"));
            // The call takes the key by reference, so it is given a copy.
            QString key = code;
            ASSERT_EQ(
                Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, key, 0,
                                                DbFile::Tracks, 1, QStringLiteral("Test:Read")),
                0);
            // Overwrites the buffer with the stored record, so what is checked from here on comes
            // from the base and not from the edit.
            Lib_Records::TrackFromRecord(Db.DbRecordBuffer[DbFile::Tracks], 0, 1, TrackEditBuffer);
            EXPECT_EQ((TrackEditBuffer.*tick.flags).toStdString(), tick.written);
            Lib_PropertyGrid::InitGeneralPropertyGridMuSique_01_Morceau(view_);
            // All station and slot lines are checked, not just the ticked one, so a tick that
            // moved to a neighbour or was doubled shows up.
            for (int16_t id = 1072; id <= 1091; ++id) {
                if (id == 1082) continue;  // the "Tranches" parent
                EXPECT_EQ(Line(id)->Data().toBool(), id == tick.line) << id;
            }
        }
    }
    EXPECT_TRUE(base_.boxes.empty());
}

TEST_F(TrackSheetHandlers, SwitchesShowTheirLines) {
    ASSERT_TRUE(Line(1222)->Hidden());
    Edit(1221, true);
    EXPECT_TRUE(TrackEditBuffer.Protected);
    EXPECT_FALSE(Line(1222)->Hidden());
    EXPECT_FALSE(Line(1226)->Hidden());
    // The choices count from 1 and the stored kind from 0, so choice 3 is stored as 2.
    Edit(1092, 3);  // by weeks
    EXPECT_EQ(TrackEditBuffer.PeriodKind, 2);
    EXPECT_FALSE(Line(1095)->Hidden());
    EXPECT_TRUE(Line(1093)->Hidden());
}

TEST_F(TrackSheetHandlers, CategoryIsPickedInTheCodeDialogAndAbandonChangesNothing) {
    // The only category in the base, so the dialog's list must hold exactly one entry.
    StationRecords::StoreCode(QStringLiteral("CATEG"), QStringLiteral("CATBB"),
                              QStringLiteral("Rock"));
    // The hook answers in place of a user while the dialog is shown. Closing with 1 abandons the
    // choice and closing with 0 accepts it.
    SelectSvfcnModalScope modal(FrmSelectSVFCN::OnShowModal,
                                [](FrmSelectSVFCN& dialog) { dialog.CommandFermer_Click(1); });
    Press(1013, 2);
    // The abandoned round comes first, while the flag is still the false left by SetUp.
    EXPECT_FALSE(TrackEditBuffer.Changed);

    modal.Set([](FrmSelectSVFCN& dialog) {
        // A failed assertion leaves only this lambda, before an entry that does not exist is
        // touched.
        ASSERT_EQ(dialog.ListeSVFCN[0]->count(), 1);
        dialog.ListeSVFCN[0]->item(0)->setCheckState(Qt::Checked);
        dialog.CommandFermer_Click(0);
    });
    Press(1013, 2);
    EXPECT_EQ(TrackEditBuffer.CategoryCode, QStringLiteral("CATBB"));
    EXPECT_EQ(TrackEditBuffer.CategoryLabel, QStringLiteral("Rock"));
    // The button belongs to the label line, yet the code line beside it must be refreshed too.
    EXPECT_EQ(Line(1012)->Value(), QStringLiteral("CATBB"));
    EXPECT_EQ(Line(1013)->Value(), QStringLiteral("Rock"));
    EXPECT_TRUE(TrackEditBuffer.Changed);
}

}  // namespace
