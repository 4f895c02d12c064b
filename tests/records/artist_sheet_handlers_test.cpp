// The artist sheet's edit handlers on a real sheet over an empty base: values written back, the
// label's derived texts, the rules' lines, Music Story, the selection dialogs (answered from the
// event loop), the picture files, the note windows and the web addresses.
#include "records/artist_sheet_handlers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <functional>
#include <vector>

#include "database/file_numbers.h"
#include "dialogs/frm_note.h"
#include "dialogs/frm_selectartistes.h"
#include "dialogs/frm_selectdata.h"
#include "dialogs/frm_selectsvfcn.h"
#include "musicstory/ms_answer.h"
#include "options/frm_setup.h"
#include "options/music_labels.h"
#include "platform/grid/spread_grid.h"
#include "platform/paths/path_mapper.h"
#include "platform/propertygrid/property_grid.h"
#include "records/artist_edit_buffer.h"
#include "records/artist_sheet.h"
#include "records/note_opening.h"
#include "sound/output_pipes.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "support/empty_base_site.h"
#include "support/fake_record_view.h"
#include "support/hook_scope.h"
#include "support/station_records.h"
#include "system/processes.h"

namespace {

using Lib_Records::PropertyGridMS_InplaceButtonDown;
using Lib_Records::PropertyGridMS_ValueChanged;
using MsgBox::Answer;
using PropertyGrid::Item;

// Both folders are Windows paths, as the program stores them, and end with a backslash because the
// tests append file names to them directly. Native() turns them into real paths before a test
// touches the disk.
const QString kPictures = QStringLiteral("C:\\Partage\\Image\\Artiste\\");
const QString kWork = QStringLiteral("C:\\Work\\MS\\");

// The list sits in a function-local static because RecordUrl is handed over as a plain function
// pointer and cannot capture anything. It outlives a test, so a test that reads it clears it
// first.
std::vector<QUrl>& OpenedUrls() {
    static std::vector<QUrl> urls;
    return urls;
}
// Stands in for the desktop: it notes the address and reports success, so no browser is started
// and the handler takes its normal path.
Lib_Systeme::DesktopOpening RecordUrl(const QUrl& url) {
    OpenedUrls().push_back(url);
    return {Lib_Systeme::kDesktopOpened, {}};
}

// Holds one artist sheet at element 0 of a fake view and drives the handlers directly through Edit
// and Press. Results are read from the global ArtistEditBuffer, from the lines of grid_ and from
// the message boxes kept in boxes_.
class ArtistSheetHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a base
        // that did not open.
        ASSERT_TRUE(base_.outcome.Ok) << base_.outcome.Error.toStdString();
        base_.Open({DbFile::Artists, DbFile::Codes});
        Program.CurrentBase = 0;
        Site.Bases[0].ArtistImageFolder = kPictures;
        Site.Bases[0].NotesFolder = QStringLiteral("C:\\Notes\\");
        // Each box takes the next answer from the front of answers_, whether or not it is a
        // question. Once the queue is empty the answer is No, so an action that needs a Yes is
        // refused unless the test queued one.
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes_.push_back(request);
            if (answers_.empty()) return Answer::No;
            const Answer answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
        view_.sheets[0] = &grid_;
        // The Music Story selections are program-wide and would carry over from an earlier test.
        // Empty ids are what the "nothing selected" steps rely on.
        MsAnswers().MsSearchAnswer.SelId.clear();
        MsAnswers().MsPicturesAnswer.SelId.clear();
        grid_.resize(500, 900);
        // Builds the sheet for an empty artist, so a test can edit lines at once without a Load of
        // its own.
        Load([](ArtistEditData&) {});
    }
    // The dialogs and the edit buffer are shared by the whole program, so they are put back here.
    // The setup form exists only if the test called Options(), hence the check before unloading it
    // and discarding the pipe players.
    void TearDown() override {
        FrmSelectSVFCN::Unload();
        FrmSelectData::Unload();
        FrmSelectArtistes::Unload();
        if (FrmSetup::Instance() != nullptr) {
            FrmSetup::Unload();
            Lib_DirectX::DiscardPipePlayers();
        }
        Lib_Records::ClearArtist(ArtistEditBuffer);
        ArtistEditBuffer.DuplicateMode = false;
    }

    // Loads an artist as a pick in the tree does: the record, then the sheet rebuilt.
    void Load(const std::function<void(ArtistEditData&)>& fill) {
        Lib_Records::ClearArtist(ArtistEditBuffer);
        ArtistEditBuffer.DuplicateMode = false;
        fill(ArtistEditBuffer);
        Lib_PropertyGrid::InitGeneralPropertyGridMuSique_02_Artiste(view_);
        // Cleared after the sheet is built, so a Changed found true later comes from the step
        // under test and not from the fill or the rebuild.
        ArtistEditBuffer.Changed = false;
    }
    // EXPECT is used because ASSERT cannot be used in a function that returns a value. A missing
    // line is reported with its id and comes back as null, which Edit and Press then stop on.
    Item* Line(int16_t id) const {
        Item* line = grid_.FindItem(id);
        EXPECT_NE(line, nullptr) << id;
        return line;
    }
    // The user's edit of a line.
    void Edit(int16_t id, const QVariant& value, int16_t index = 0) {
        Item* line = Line(id);
        ASSERT_NE(line, nullptr);
        // The new value goes into the line before the handler is called, since the handler
        // receives only the line and no separate value.
        line->SetValue(value);
        PropertyGridMS_ValueChanged(view_, index, line);
    }
    // A press of button (0: the built-in one) of the line or category id.
    void Press(int16_t id, int16_t button, int16_t index = 0) {
        // Looks for the button by id first. If none matches, 0 falls back to the line's first
        // button, while another number passes a null button to the handler.
        Item* line = Line(id);
        ASSERT_NE(line, nullptr);
        for (PropertyGrid::Button* each : line->Buttons()) {
            if (each->Id() == button) return PropertyGridMS_InplaceButtonDown(view_, index, each);
        }
        PropertyGridMS_InplaceButtonDown(view_, index, button == 0 ? line->FirstButton() : nullptr);
    }
    // Loads the setup form on first use, with the folders set beforehand. Later calls in the same
    // test return the same form, so an option set on it stays until it is changed again or
    // TearDown unloads it.
    FrmSetup& Options() {
        if (FrmSetup::Instance() == nullptr) {
            Program.RootFolder = QStringLiteral("C:\\Prog\\");
            Site.BaseConfigFolders[0] = QStringLiteral("C:\\Cfg\\");
            Site.Bases[0].ConfigFolder = QStringLiteral("C:\\Cfg\\");
            Site.Bases[0].LocalIniFolder = QStringLiteral("C:\\Prog\\Local\\Ini\\");
            FrmSetup::Load(nullptr);
        }
        return *FrmSetup::Instance();
    }
    QString Native(const QString& windowsPath) const { return base_.site.Native(windowsPath); }
    // Creates the folder if needed and writes a small plain picture. The format is passed
    // explicitly, so it does not depend on the file name's extension.
    void WritePicture(const QString& windowsPath, const char* format) {
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Native(windowsPath)).absolutePath()));
        ASSERT_TRUE(image.save(Native(windowsPath), format));
    }
    // Boxes pile up over a whole test, so callers either clear boxes_ before a step or look only
    // at the last text.
    QStringList BoxTexts() const {
        QStringList texts;
        for (const MsgBox::Request& box : boxes_) texts << box.text;
        return texts;
    }

    EmptyBaseSite base_{1};
    PropertyGrid::Grid grid_;
    // Declared after grid_ because it holds a pointer to it: members are destroyed in reverse
    // order, so the view goes before the grid.
    FakeRecordView view_;
    std::vector<MsgBox::Request> boxes_;
    std::deque<Answer> answers_;
    // Kept last so that it is destroyed first: its answerer uses boxes_ and answers_, which must
    // still exist while it is installed.
    BoxAnswererScope answerer_;
};

// Runs one edit per row on a freshly loaded artist and compares a single field and the Changed
// flag. A field may have more than one row, to cover how typed text is converted.
TEST_F(ArtistSheetHandlers, WritesEachChangedValueBack) {
    struct Case {
        int16_t id;
        QVariant value;
        // Reads the field as a QVariant, so texts, numbers and flags fit in one table. The generic
        // lambdas in the rows spare naming the record type.
        std::function<QVariant(const ArtistEditData&)> field;
        QVariant expected;
        bool changed;
    };
    // The play count rows show the conversion: "12.5 fois" uses the leading number and gives 12,
    // "13.5" gives 14, so halves go to the even neighbour. "99999" stops at 32767, the largest
    // 16-bit value, and "-4" is kept. Typing a count also sets PlayCountValid to "O".
    const std::vector<Case> cases = {
        {2900, true, [](auto& a) { return a.DuplicateImage; }, true, true},
        {2901, true, [](auto& a) { return a.DuplicateNote; }, true, true},
        {2001, "abc", [](auto& a) { return a.SortLabel; }, "ABC", true},
        {2003, "Export", [](auto& a) { return a.ExportLabel; }, "Export", true},
        {2004, "http://127.0.0.1/", [](auto& a) { return a.WebSite; }, "http://127.0.0.1/", true},
        {2006, 2, [](auto& a) { return a.Quota; }, "2", true},
        {2008, 12, [](auto& a) { return a.MaxPlaysPerDay; }, 12, true},
        {2009, true, [](auto& a) { return a.ExcludeFromReport; }, true, true},
        {2010, "12.5 fois", [](auto& a) { return a.PlayCount; }, 12, true},
        {2010, "13.5", [](auto& a) { return a.PlayCount; }, 14, true},
        {2010, "99999", [](auto& a) { return a.PlayCount; }, 32767, true},
        {2010, "-4", [](auto& a) { return a.PlayCount; }, -4, true},
        {2010, "3", [](auto& a) { return a.PlayCountValid; }, "O", true},
        {2024, 3, [](auto& a) { return a.ProtectDays; }, 3, true},
        {2025, 4, [](auto& a) { return a.ProtectHours; }, 4, true},
        {2026, 5, [](auto& a) { return a.ProtectMinutes; }, 5, true},
        {2029, 6, [](auto& a) { return a.ForbiddenDays; }, 6, true},
        {2030, 7, [](auto& a) { return a.ForbiddenHours; }, 7, true},
        {2031, 8, [](auto& a) { return a.ForbiddenMinutes; }, 8, true},
        // Typed Music Story ids do not stick, but the typing counts as a change.
        {2011, "typed", [](auto& a) { return a.MusicStoryId; }, "MS42", true},
        // An inert line marks the record changed; the picture line never does.
        {2005, "x", [](auto& a) { return a.Label; }, "Nom", true},
        {2046, QString(), [](auto& a) { return a.ImageFile; }, QString(), false},
    };
    for (const Case& c : cases) {
        // Reloading for each row clears Changed and the previous row's value. Duplicate mode is on
        // throughout because the first two rows edit the duplication options.
        Load([](ArtistEditData& a) {
            a.DuplicateMode = true;
            a.MusicStoryId = QStringLiteral("MS42");
            a.Label = QStringLiteral("Nom");
        });
        Edit(c.id, c.value);
        EXPECT_EQ(c.field(ArtistEditBuffer), c.expected)
            << c.id << " " << c.value.toString().toStdString();
        EXPECT_EQ(ArtistEditBuffer.Changed, c.changed) << c.id;
    }
    EXPECT_EQ(Line(2011)->Value(), QStringLiteral("MS42"));
    EXPECT_TRUE(boxes_.empty());
}

// The lines come from the artist's own grid; only the element index, 1, differs. At index 0 the
// new label would ask about the filled export label, and the Music Story press would complain of a
// missing selection, so the empty boxes_ shows that neither path was entered.
TEST_F(ArtistSheetHandlers, TheTrackSheetElementChangesNothing) {
    Load([](ArtistEditData& a) { a.ExportLabel = QStringLiteral("Export"); });
    Edit(2002, QStringLiteral("Autre nom"), 1);
    Press(2010, 1, 1);
    Press(2011, 1, 1);
    EXPECT_TRUE(ArtistEditBuffer.Label.isEmpty());
    EXPECT_TRUE(ArtistEditBuffer.SortLabel.isEmpty());
    EXPECT_FALSE(ArtistEditBuffer.Changed);
    EXPECT_TRUE(boxes_.empty());
}

// The sort label is derived only when it was empty, and the export label is replaced only when it
// was filled and the user agrees. Buffer and sheet lines are both checked, since the handler has
// to keep them in step.
TEST_F(ArtistSheetHandlers, DerivesTheSortAndExportLabelsFromANewLabel) {
    struct Case {
        const char* label;
        const char* sortBefore;
        const char* exportBefore;
        bool fromEnd;
        Answer answer;
        const char* sort;
        const char* exportAfter;
        bool asked;
    };
    // The sort label is one word in capitals: "the rolling stones" gives THE from the start or
    // STONES from the end. It is cut at ten characters, so the 13 letters of "Abcdefghijklm"
    // become ABCDEFGHIJ. A leading blank ends the first word at once and leaves the label empty.
    const std::vector<Case> cases = {
        {"the rolling stones", "", "", false, Answer::No, "THE", "", false},
        {"the rolling stones", "", "", true, Answer::No, "STONES", "", false},
        {"Abcdefghijklm", "", "", false, Answer::No, "ABCDEFGHIJ", "", false},
        {" lead blank", "", "", false, Answer::No, "", "", false},
        {"new name", "KEEP", "", false, Answer::No, "KEEP", "", false},
        {"new name", "KEEP", "old", false, Answer::Yes, "KEEP", "new name", true},
        {"new name", "KEEP", "old", false, Answer::No, "KEEP", "old", true},
    };
    for (const Case& c : cases) {
        // This option picks the first or the last word. The setup form is shared by all rows, so
        // it is set again for each one.
        Options().MusLabels().SetCheckMusDivers(0, c.fromEnd ? 1 : 0);
        Load([&](ArtistEditData& a) {
            a.SortLabel = QString::fromUtf8(c.sortBefore);
            a.ExportLabel = QString::fromUtf8(c.exportBefore);
        });
        boxes_.clear();
        // Replaces the queue instead of adding to it, because a row that asks nothing leaves its
        // answer behind and the next row would receive it.
        answers_ = {c.answer};
        Edit(2002, QString::fromUtf8(c.label));
        const std::string what = c.label;
        EXPECT_EQ(ArtistEditBuffer.Label, QString::fromUtf8(c.label)) << what;
        EXPECT_EQ(ArtistEditBuffer.SortLabel, QString::fromUtf8(c.sort)) << what;
        EXPECT_EQ(Line(2001)->Value(), QString::fromUtf8(c.sort)) << what;
        EXPECT_EQ(ArtistEditBuffer.ExportLabel, QString::fromUtf8(c.exportAfter)) << what;
        EXPECT_EQ(Line(2003)->Value(), QString::fromUtf8(c.exportAfter)) << what;
        // Fatal on purpose: boxes_[0] is read just below and must exist when a question was
        // expected.
        ASSERT_EQ(boxes_.size(), c.asked ? 1u : 0u) << what;
        if (c.asked) {
            EXPECT_EQ(boxes_[0].text, QStringLiteral("Voulez-vous modifier le libellé d'export ?"));
            EXPECT_EQ(boxes_[0].title, Program.Caption);
        }
        EXPECT_TRUE(ArtistEditBuffer.Changed);
    }
}

TEST_F(ArtistSheetHandlers, ShowsTheRulesLinesWhileTheirRuleIsActive) {
    Edit(2023, true);
    for (int16_t id : {2024, 2025, 2026}) EXPECT_FALSE(Line(id)->Hidden()) << id;
    Edit(2023, false);
    for (int16_t id : {2024, 2025, 2026}) EXPECT_TRUE(Line(id)->Hidden()) << id;
    Edit(2028, true);
    for (int16_t id : {2029, 2030, 2031, 2033}) EXPECT_FALSE(Line(id)->Hidden()) << id;
    EXPECT_TRUE(Line(2032)->Hidden());
    Edit(2028, false);
    for (int16_t id : {2029, 2030, 2031, 2033}) EXPECT_TRUE(Line(id)->Hidden()) << id;
    EXPECT_FALSE(ArtistEditBuffer.Protected);
    EXPECT_FALSE(ArtistEditBuffer.ForbiddenActive);
}

TEST_F(ArtistSheetHandlers, AttachesAndDetachesTheMusicStoryArtist) {
    Load([](ArtistEditData& a) { a.MusicStoryId = QStringLiteral("OLD"); });
    Press(2011, 1);  // no search row selected: refused
    EXPECT_EQ(ArtistEditBuffer.MusicStoryId, QStringLiteral("OLD"));
    EXPECT_FALSE(ArtistEditBuffer.Changed);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].buttons, MsgBox::Buttons::Ok);

    // The blanks around the id are there to be trimmed: " 1234 " must be stored as "1234" and
    // shown on both 2011 and 2012.
    MsAnswers().MsSearchAnswer.SelId = QStringLiteral(" 1234 ");
    Press(2011, 1);
    EXPECT_EQ(ArtistEditBuffer.MusicStoryId, QStringLiteral("1234"));
    EXPECT_EQ(Line(2011)->Value(), QStringLiteral("1234"));
    EXPECT_EQ(Line(2012)->Value(), QStringLiteral("1234"));
    EXPECT_TRUE(ArtistEditBuffer.Changed);

    // Reset by hand instead of through Load, because the detach steps need the id that was just
    // attached. Button 2 detaches only after a Yes; a No must leave both the id and the flag
    // alone.
    ArtistEditBuffer.Changed = false;
    answers_ = {Answer::No};
    Press(2011, 2);
    EXPECT_EQ(ArtistEditBuffer.MusicStoryId, QStringLiteral("1234"));
    EXPECT_FALSE(ArtistEditBuffer.Changed);
    answers_ = {Answer::Yes};
    Press(2011, 2);
    EXPECT_TRUE(ArtistEditBuffer.MusicStoryId.isEmpty());
    EXPECT_TRUE(Line(2011)->Value().isEmpty());
    EXPECT_TRUE(Line(2012)->Value().isEmpty());
    EXPECT_TRUE(ArtistEditBuffer.Changed);
    EXPECT_EQ(BoxTexts().last(),
              QStringLiteral("Voulez-vous supprimer le lien avec Music Story ?"));

    Load([](ArtistEditData& a) {
        a.PlayCountValid = QStringLiteral("O");
        a.PlayCount = 9;
    });
    // The answer queue is empty here, so a question would be answered No. The count still goes
    // from 9 to 0, which shows that the reset needs no confirmation.
    Press(2010, 1);
    EXPECT_EQ(ArtistEditBuffer.PlayCount, 0);
    EXPECT_EQ(Line(2010)->Value(), QStringLiteral("0"));
    EXPECT_TRUE(ArtistEditBuffer.Changed);
}

// Once the exclusion picker shows, selects the row of code and validates it, or abandons.
void PickExclusionOnceShown(const QString& code, bool validate) {
    // Must be called before the press that opens the picker: the press does not return until the
    // dialog closes, and the timer fires inside the dialog's event loop. The arguments are
    // captured by value because this function has returned by then.
    QTimer::singleShot(0, [code, validate] {
        FrmSelectData* picker = FrmSelectData::Loaded();
        if (picker == nullptr) return;
        const Grid::SpreadGrid& rows = *picker->fpSpreadSelection;
        // Grid rows are numbered from 1, and column 2 holds the code that is compared.
        for (int row = 1; row <= rows.RowCount(); ++row) {
            if (rows.CellText(2, row) == code) picker->fpSpreadSelection_Click(1, row);
        }
        // Button 0 validates the selection and 1 abandons it. One of them is pressed even if no
        // row matched, so the dialog closes and the test can go on.
        picker->CommandFermer_Click(validate ? 0 : 1);
    });
}

TEST_F(ArtistSheetHandlers, RemovesOrChoosesTheExclusion) {
    StationRecords::StoreCode(QStringLiteral("EXCLU"), QStringLiteral("EX001"),
                              QStringLiteral("Une"));
    StationRecords::StoreCode(QStringLiteral("EXCLU"), QStringLiteral("EX002"),
                              QStringLiteral("Deux"));
    Load([](ArtistEditData& a) {
        a.ExclusionCode = QStringLiteral("EX001");
        a.ExclusionLabel = QStringLiteral("Une");
    });
    answers_ = {Answer::No};
    Press(2022, 1);
    EXPECT_EQ(ArtistEditBuffer.ExclusionCode, QStringLiteral("EX001"));
    EXPECT_FALSE(ArtistEditBuffer.Changed);
    answers_ = {Answer::Yes};
    Press(2022, 1);
    // Removing the exclusion leaves a code of five blanks, not an empty string, while the label
    // really is emptied. Code that tests for "no exclusion" has to trim first.
    EXPECT_EQ(ArtistEditBuffer.ExclusionCode, QStringLiteral("     "));
    EXPECT_TRUE(ArtistEditBuffer.ExclusionLabel.isEmpty());
    EXPECT_TRUE(Line(2022)->Value().isEmpty());
    EXPECT_EQ(Line(2021)->Value(), QStringLiteral("EX001"));  // a later "..." opens on it
    EXPECT_TRUE(ArtistEditBuffer.Changed);

    // "..." abandoned, then validated on another row.
    for (const bool validate : {false, true}) {
        ArtistEditBuffer.Changed = false;
        PickExclusionOnceShown(QStringLiteral("EX002"), validate);
        Press(2022, 2);
        EXPECT_EQ(ArtistEditBuffer.Changed, validate);
        EXPECT_EQ(Line(2021)->Value(),
                  validate ? QStringLiteral("EX002") : QStringLiteral("EX001"));
    }
    EXPECT_EQ(ArtistEditBuffer.ExclusionCode, QStringLiteral("EX002"));
    EXPECT_EQ(ArtistEditBuffer.ExclusionLabel, QStringLiteral("Deux"));
    EXPECT_EQ(Line(2022)->Value(), QStringLiteral("Deux"));
}

// The code chosen goes with the hidden id line: a sheet without it keeps the code it had.
TEST_F(ArtistSheetHandlers, AChosenExclusionCodeIsWrittenOnlyWithItsIdLine) {
    StationRecords::StoreCode(QStringLiteral("EXCLU"), QStringLiteral("EX002"),
                              QStringLiteral("Deux"));
    Load([](ArtistEditData& a) { a.ExclusionCode = QStringLiteral("EX001"); });
    delete Line(2021);
    ASSERT_EQ(grid_.FindItem(2021), nullptr);
    PickExclusionOnceShown(QStringLiteral("EX002"), true);
    Press(2022, 2);
    EXPECT_EQ(ArtistEditBuffer.ExclusionCode, QStringLiteral("EX001"));
    EXPECT_EQ(ArtistEditBuffer.ExclusionLabel, QStringLiteral("Deux"));
}

TEST_F(ArtistSheetHandlers, ChoosesCodesInTheCodeDialog) {
    StationRecords::StoreCode(QStringLiteral("SONOR"), QStringLiteral("A"), QStringLiteral("Aigu"));
    StationRecords::StoreCode(QStringLiteral("SONOR"), QStringLiteral("B"),
                              QStringLiteral("Basse"));
    // Rebuilds the sheet now that the codes are in the base, since the one from SetUp was built
    // before they were stored.
    Load([](ArtistEditData&) {});
    QString caption;
    // The hook runs when the dialog would be shown modally and presses its buttons itself. This
    // first one abandons, so neither the buffer nor the flag may change.
    SelectSvfcnModalScope modal(FrmSelectSVFCN::OnShowModal, [&caption](FrmSelectSVFCN& dialog) {
        caption = dialog.windowTitle();
        dialog.CommandFermer_Click(1);
    });
    Press(2034, 0);
    EXPECT_EQ(caption, QStringLiteral("Sonorités par défaut"));
    EXPECT_FALSE(ArtistEditBuffer.Changed);
    EXPECT_TRUE(ArtistEditBuffer.DefaultSonorities.trimmed().isEmpty());

    modal.Set([](FrmSelectSVFCN& dialog) {
        ASSERT_GT(dialog.ListeSVFCN[0]->count(), 1);
        dialog.ListeSVFCN[0]->item(1)->setCheckState(Qt::Checked);
        dialog.CommandFermer_Click(0);
    });
    Press(2034, 0);
    const FrmSelectSVFCN& dialog = FrmSelectSVFCN::Instance();
    ASSERT_FALSE(dialog.PbSIdSelectionne.trimmed().isEmpty());
    EXPECT_EQ(ArtistEditBuffer.DefaultSonorities, dialog.PbSIdSelectionne.left(5).leftJustified(5));
    EXPECT_EQ(Line(2035)->Value(), dialog.PbSIdSelectionne);
    EXPECT_EQ(Line(2036)->Value(), dialog.PbSLibSelectionne);
    EXPECT_TRUE(Line(2034)->Expanded());
    EXPECT_TRUE(ArtistEditBuffer.Changed);
}

// The dialog lets events run while it is open, so another artist may be loaded before it is
// answered. The choice is written only if the artist that opened it is still the one in the
// buffer.
TEST_F(ArtistSheetHandlers, ForbiddenArtistsGoToTheArtistStillLoaded) {
    StationRecords::StoreArtist(QStringLiteral("AB001"), QStringLiteral("Abba"));
    StationRecords::StoreArtist(QStringLiteral("BE001"), QStringLiteral("Beatles"));
    // Answers the dialog with Abba ticked once it waits for the answer (its fill lets events run
    // before the wait begins); before that, loads another artist when asked.
    auto answer = [this](bool loadAnother) {
        // Polls every 10 ms and gives up waiting after 500 tries, about five seconds, so a dialog
        // that never gets ready cannot hang the test. The timer belongs to grid_, which deletes it
        // if it has not fired its last time.
        auto* poll = new QTimer(&grid_);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, loadAnother, tries = 0]() mutable {
            FrmSelectArtistes* dialog = FrmSelectArtistes::Loaded();
            if ((!FrmSelectArtistesPending || dialog == nullptr) && ++tries < 500) return;
            // The timer is stopped before the dialog is answered, so events processed during the
            // click cannot run this answer a second time. deleteLater is used because the timer is
            // still inside its own signal.
            poll->deleteLater();
            poll->stop();
            if (dialog == nullptr) return;
            const auto found =
                dialog->ListeArtiste[0]->findItems(QStringLiteral("Abba"), Qt::MatchExactly);
            if (!found.isEmpty()) found.first()->setCheckState(Qt::Checked);
            if (loadAnother) {
                // Changes the artist between opening and validating. Changed is cleared as a load
                // would do, so finding it false afterwards shows that the answer wrote nothing.
                ArtistEditBuffer.Code = QStringLiteral("ZZ999");
                ArtistEditBuffer.Changed = false;
            }
            dialog->CommandFermer_Click(0);
        });
        poll->start(10);
    };
    Load([](ArtistEditData& a) {
        a.Code = QStringLiteral("CC001");
        a.ForbiddenActive = true;
    });
    answer(false);
    Press(2027, 0);
    EXPECT_EQ(ArtistEditBuffer.ForbiddenArtists, QStringLiteral("AB001").leftJustified(25));
    EXPECT_EQ(Line(2032)->Value(), QStringLiteral("AB001"));
    EXPECT_EQ(Line(2033)->Value(), QStringLiteral("Abba"));
    EXPECT_TRUE(Line(2027)->Expanded());
    EXPECT_TRUE(ArtistEditBuffer.Changed);

    Load([](ArtistEditData& a) { a.Code = QStringLiteral("CC001"); });
    answer(true);
    Press(2027, 0);
    EXPECT_EQ(ArtistEditBuffer.Code, QStringLiteral("ZZ999"));
    EXPECT_TRUE(ArtistEditBuffer.ForbiddenArtists.trimmed().isEmpty());
    EXPECT_TRUE(Line(2033)->Value().isEmpty());
    EXPECT_FALSE(ArtistEditBuffer.Changed);
}

TEST_F(ArtistSheetHandlers, DeletesAndImportsThePicture) {
    Options().SetTexteDossier(1, kWork);
    const QString own = kPictures + QStringLiteral("AB001.jpg");
    WritePicture(own, "JPG");
    // Only the code is filled in; building the sheet finds the picture AB001.jpg in the picture
    // folder and sets ImageFile.
    Load([](ArtistEditData& a) { a.Code = QStringLiteral("AB001"); });
    ASSERT_EQ(ArtistEditBuffer.ImageFile, own);

    answers_ = {Answer::Yes};
    Press(2045, 1);
    EXPECT_FALSE(QFileInfo::exists(Native(own)));
    EXPECT_TRUE(ArtistEditBuffer.ImageFile.isEmpty());
    EXPECT_TRUE(Line(2046)->PicturePath().isEmpty());
    // Picture actions work on the file at once and are not part of the record's pending edits, so
    // deleting or importing must leave Changed false.
    EXPECT_FALSE(ArtistEditBuffer.Changed);

    boxes_.clear();
    Press(2045, 3);  // no picture selected
    ASSERT_EQ(BoxTexts(),
              QStringList{QStringLiteral("Vous devez d'abord sélectionner une image.")});
    MsAnswers().MsSearchAnswer.SelId = QStringLiteral("77");
    MsAnswers().MsPicturesAnswer.SelId = QStringLiteral("5");
    // The cached file is named after the two selections, artist 77 and picture 5, in the work
    // folder set at the start of the test.
    const QString cache = kWork + QStringLiteral("MS_06_Img_77_5.jpg");
    Press(2045, 3);  // not downloaded yet
    EXPECT_EQ(BoxTexts().last(), QStringLiteral("Fichier non trouvé:\r\n\r\n") + cache);

    WritePicture(cache, "JPG");
    const QByteArray bytes = ReadBytes(Native(cache));
    Press(2045, 3);
    EXPECT_EQ(ArtistEditBuffer.ImageFile, own);
    EXPECT_EQ(ReadBytes(Native(own)), bytes);
    EXPECT_EQ(Line(2046)->PicturePath(), own);
    EXPECT_FALSE(ArtistEditBuffer.Changed);
    boxes_.clear();
    // The artist now has a picture, so another import asks before replacing it. The earlier
    // import, with no picture in place, went through without a Yes.
    answers_ = {Answer::No};
    Press(2045, 3);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral(
                              "Il y a déjà une image associée à cet artiste. Voulez-vous la "
                              "remplacer ?")});

    // An artist never saved gets a file of its own, never the folder's shared ".jpg".
    Load([](ArtistEditData&) {});
    Press(2045, 3);
    const QString first = ArtistEditBuffer.ImageFile;
    EXPECT_NE(first, kPictures + QStringLiteral(".jpg"));
    EXPECT_EQ(ReadBytes(Native(first)), bytes);
    // A second artist without a code must get another file name than the first, or its picture
    // would overwrite the one already stored.
    Load([](ArtistEditData&) {});
    Press(2045, 3);
    EXPECT_NE(ArtistEditBuffer.ImageFile, first);
    EXPECT_FALSE(QFileInfo::exists(Native(kPictures + QStringLiteral(".jpg"))));
    QFile::remove(Native(first));
    QFile::remove(Native(ArtistEditBuffer.ImageFile));
}

TEST_F(ArtistSheetHandlers, StoresAChosenPictureAsJpeg) {
    const QString png = QStringLiteral("C:\\Choisi\\image.png");
    const QString jpg = QStringLiteral("C:\\Choisi\\image.jpg");
    WritePicture(png, "PNG");
    WritePicture(jpg, "JPG");
    const QString own = kPictures + QStringLiteral("AB001.jpg");
    struct Case {
        QString code;
        QString source;
        bool sameBytes;  // a JPEG is copied as it is
    };
    for (const Case& c : {Case{QStringLiteral("AB001"), png, false},
                          Case{QStringLiteral("AB001"), jpg, true}, Case{QString(), png, false}}) {
        Load([&](ArtistEditData& a) { a.Code = c.code; });
        // The picked file goes into the line's picture path, not its value, so the handler is
        // called directly instead of through Edit.
        Line(2046)->SetPicturePath(c.source);
        PropertyGridMS_ValueChanged(view_, 0, Line(2046));
        const QString stored = ArtistEditBuffer.ImageFile;
        EXPECT_EQ(stored == own, !c.code.isEmpty()) << stored.toStdString();
        EXPECT_NE(stored, kPictures + QStringLiteral(".jpg"));
        // The format is detected from the stored file itself, so a PNG merely renamed to .jpg
        // would fail here.
        EXPECT_EQ(QImageReader::imageFormat(Native(stored)), QByteArray("jpeg"));
        EXPECT_EQ(ReadBytes(Native(stored)) == ReadBytes(Native(c.source)), c.sameBytes);
        EXPECT_FALSE(ArtistEditBuffer.Changed);
        // The name was made up by the handler, so it is removed here through the path left in the
        // buffer.
        if (c.code.isEmpty()) QFile::remove(Native(stored));
    }
}

TEST_F(ArtistSheetHandlers, OpensOneNoteWindowPerNoteFile) {
    Load([](ArtistEditData& a) { a.Label = QStringLiteral("Sans code"); });
    // Without an artist code the button opens no note window, even though the artist has a label.
    Press(2043, 0);
    EXPECT_EQ(FrmNote::NoteWindow(ArtistEditBuffer.NoteFile), nullptr);

    Load([](ArtistEditData& a) {
        a.Code = QStringLiteral("AB001");
        a.Label = QStringLiteral("Abba");
    });
    Press(2043, 0);
    // A QPointer turns null if the window is deleted, so the checks below cannot use a dangling
    // pointer.
    QPointer<FrmNote> window = FrmNote::NoteWindow(ArtistEditBuffer.NoteFile);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Abba"));
    EXPECT_EQ(window->LabelArtisteId->text(), QStringLiteral("AB001"));
    EXPECT_TRUE(window->LabelMorceauId->text().isEmpty());
    EXPECT_TRUE(window->isVisible());
    Press(2043, 0);
    int windows = 0;
    // Counts the visible note windows on this note file. The second press must bring back the
    // existing window, so the count stays at one and the lookup still gives the same pointer.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* note = dynamic_cast<FrmNote*>(widget);
        if (note != nullptr && note->isVisible() &&
            note->LabelFichierRTF->text() == ArtistEditBuffer.NoteFile)
            ++windows;
    }
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(FrmNote::NoteWindow(ArtistEditBuffer.NoteFile), window.data());
    delete window.data();

    // The track's opener with a missing file and no open-if-missing: nothing.
    EXPECT_EQ(Lib_Records::AfficherNote(nullptr, QStringLiteral("T"),
                                        QStringLiteral("C:\\Notes\\Disque\\X.rtf"), false, {},
                                        QStringLiteral("JIN00001")),
              nullptr);
}

TEST_F(ArtistSheetHandlers, OpensTheWebSiteAndAnEscapedWebSearch) {
    OpenedUrls().clear();
    UrlOpenerScope urlOpener(&RecordUrl);
    Load([](ArtistEditData& a) { a.Label = QStringLiteral("AC/DC & Björk"); });
    Press(2005, 1);
    Press(2004, 0);  // no web site: the search page's home
    // This artist has a site but no label, the reverse of the first. The search therefore falls
    // back to the home page, while the site opens with its blanks trimmed.
    Load([](ArtistEditData& a) { a.WebSite = QStringLiteral(" http://127.0.0.1/site "); });
    Press(2005, 1);
    Press(2004, 0);
    std::vector<QByteArray> opened;
    for (const QUrl& url : OpenedUrls()) opened.push_back(url.toEncoded());
    // The addresses are compared encoded and in the order of the presses. The slash, ampersand,
    // blanks and accented letter of the label must be escaped: a bare ampersand would end the
    // search text and start another parameter.
    EXPECT_EQ(opened,
              (std::vector<QByteArray>{
                  "https://www.google.fr/search?hl=fr&q=musics%3AAC%2FDC%20%26%20Bj%C3%"
                  "B6rk+&meta=",
                  "https://www.google.fr", "https://www.google.fr", "http://127.0.0.1/site"}));
    EXPECT_FALSE(ArtistEditBuffer.Changed);
}

// A site typed without a scheme opens as a web address; one with a scheme opens as it is, and
// only a web one opens at all.
TEST_F(ArtistSheetHandlers, OpensAWebSiteWithoutSchemeAsAWebAddress) {
    // In "localhost:8080/page" the part before the colon could be taken for a scheme, yet it must
    // be read as host and port. The capitals of "HTTPS" come out in lower case, and a null
    // expected address means that nothing may open.
    const struct {
        const char* site;
        const char* opened;
    } cases[] = {
        {" 127.0.0.1/site ", "http://127.0.0.1/site"},
        {"localhost:8080/page", "http://localhost:8080/page"},
        {"HTTPS://127.0.0.1/s", "https://127.0.0.1/s"},
        {"ftp://127.0.0.1/x", nullptr},
    };
    UrlOpenerScope urlOpener(&RecordUrl);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        OpenedUrls().clear();
        Load([&](ArtistEditData& a) { a.WebSite = QString::fromUtf8(c.site); });
        Press(2004, 0);
        std::vector<QByteArray> opened;
        for (const QUrl& url : OpenedUrls()) opened.push_back(url.toEncoded());
        EXPECT_EQ(opened, c.opened ? std::vector<QByteArray>{c.opened} : std::vector<QByteArray>{});
    }
}

}  // namespace
