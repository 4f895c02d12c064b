// The Bya grids' and detail sheet's events on the Bya page: a click or a row change makes a
// result row the current title (its detail asked for, its sound the one to pre-listen), ticking
// "Sélection" keeps the selection grid, a sheet change keeps the page; the news check box shows or
// hides the note editor. The rules live with the Bya client (bya/bya_grid_events.h).
#include <QCheckBox>
#include <QLabel>

#include "bya/bya_grid_events.h"
#include "bya/bya_grid_layout.h"
#include "bya/bya_prelisten.h"
#include "core/error_reporter.h"
#include "core/message_box.h"
#include "dialogs/frm_note.h"
#include "pages/bya_page.h"
#include "platform/grid/spread_grid.h"
#include "platform/net/http_client.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/rtf/rich_text_box.h"
#include "state/bya_state.h"
#include "state/program_state.h"

namespace {

const QString kMouseDownLabel = QStringLiteral("Frm_Main:fpSpreadBya_MouseDown");
const QString kMouseUpLabel = QStringLiteral("Frm_Main:fpSpreadBya_MouseUp");
const QString kLeaveRowLabel = QStringLiteral("Frm_Main:fpSpreadBya_LeaveRow");
const QString kClickLabel = QStringLiteral("Frm_Main:fpSpreadBya_Click");
const QString kSheetLabel = QStringLiteral("Frm_Main:fpSpreadBya_SheetChanged");
const QString kNoteLabel = QStringLiteral("Frm_Main:CheckAfficherNote_Click");

constexpr int kResults = 0;
constexpr int kSelection = 1;

void Inform(const QString& text) {
    Lib_Public::ShowMessageBox(text, MsgBox::Buttons::Ok, MsgBox::Icon::Information,
                               Program.Caption);
}

}  // namespace

void ByaPage::ConnectByaGrids() {
    for (int index = 0; index < int(fpSpreadBya.size()); ++index) {
        Grid::SpreadGrid* grid = fpSpreadBya[size_t(index)];
        connect(grid, &Grid::SpreadGrid::MouseDown, this,
                [this, index] { fpSpreadBya_MouseDown(index); });
        connect(grid, &Grid::SpreadGrid::MouseUp, this,
                [this, index] { fpSpreadBya_MouseUp(index); });
        connect(grid, &Grid::SpreadGrid::LeaveRow, this,
                [this, index](int, int newRow) { fpSpreadBya_LeaveRow(index, newRow); });
        connect(grid, &Grid::SpreadGrid::Click, this,
                [this, index](int col, int row) { fpSpreadBya_Click(index, col, row); });
        connect(grid, &Grid::SpreadGrid::SheetChanged, this,
                [this, index](int, int newSheet) { fpSpreadBya_SheetChanged(index, newSheet); });
    }
    PropertyGrid::Grid* sheet = PropertyGridBya[0];
    connect(sheet, &PropertyGrid::Grid::ValueChanged, this,
            [this] { PropertyGridBya_ValueChanged(0); });
    connect(sheet, &PropertyGrid::Grid::EditChanged, this,
            [this] { PropertyGridBya_EditChanged(0); });
    connect(sheet, &PropertyGrid::Grid::InplaceButtonDown, this,
            [this] { PropertyGridBya_InplaceButtonDown(0); });
    connect(CheckAfficherNote, &QCheckBox::clicked, this, [this] { CheckAfficherNote_Click(); });
}

void ByaPage::fpSpreadBya_MouseDown(int /*index*/) {
    Lib_Public::EntryTrace(kMouseDownLabel);
    ByaGridMouseDown = true;
}

void ByaPage::fpSpreadBya_MouseUp(int /*index*/) {
    Lib_Public::EntryTrace(kMouseUpLabel);
    ByaGridMouseDown = false;
}

void ByaPage::fpSpreadBya_LeaveRow(int index, int newRow) {
    Lib_Public::EntryTrace(kLeaveRowLabel);
    // A row change made with the mouse is the click's.
    if (index != kResults || ByaGridMouseDown || newRow < 1) return;
    auto step = [](auto&& work) { Lib_Public::TrapStep(kLeaveRowLabel, work); };
    Grid::SpreadGrid& results = *fpSpreadBya[kResults];
    step([&] { results.SetSelection(1, newRow, results.ColCount(), newRow); });
    if (!clHttpBya->ConnectionOpen()) return;
    // The shown sheet is made the working one before the title is taken, so the title's release
    // block is read on the page the user moves on, whatever sheet another step last worked on.
    step([&] { results.SetSheet(results.ActiveSheet()); });
    step([&] { Lib_Bya::CurrentTitle(results, newRow); });
    step([&] { LabelTitrePreEcoute[0]->setText(Lib_Bya::PreListenFields(results, newRow)); });
    step([&] { Lib_Bya::DetailRequest(*clHttpBya, results, newRow, kLeaveRowLabel); });
}

void ByaPage::fpSpreadBya_Click(int index, int col, int row) {
    Lib_Public::EntryTrace(kClickLabel);
    auto step = [](auto&& work) { Lib_Public::TrapStep(kClickLabel, work); };
    if (ByaState.ByaRequestRunning) {
        step([] {
            Inform(QStringLiteral("Veuillez attendre que la requête en cours soit terminée."));
        });
        return;
    }
    if (row < 1) return;
    if (!clHttpBya->ConnectionOpen()) {
        step([] { Inform(QStringLiteral("Vous devez être connecté au serveur Bya")); });
        return;
    }
    Grid::SpreadGrid& grid = *fpSpreadBya[size_t(index)];
    Grid::SpreadGrid& results = *fpSpreadBya[kResults];
    Grid::SpreadGrid& selection = *fpSpreadBya[kSelection];
    step([&] { grid.SetSheet(grid.ActiveSheet()); });
    if (index == kResults) step([&] { Lib_Bya::CurrentTitle(results, row); });
    if (col == Lib_Tableur::ByaCol::Selected) {
        step([&] {
            selection.SetSheet(selection.ActiveSheet());
            if (index == kResults) {
                Lib_Bya::ToggleResultSelection(results, selection, row);
            } else {
                Lib_Bya::DropSelection(results, selection, row);
            }
        });
    } else {
        step([&] {
            // The sound last started goes on; a title whose sound is not fetched yet still
            // becomes the one to pre-listen, so play never starts the title clicked before.
            const QString sound = grid.CellText(Lib_Tableur::ByaCol::SoundFile, row);
            if (!sound.trimmed().isEmpty() && sound == ByaState.PreListenLastFile) return;
            LabelTitrePreEcoute[0]->setText(Lib_Bya::PreListenFields(grid, row));
            if (ByaState.ByaSoundFile.trimmed().isEmpty() || ByaState.PreListenStatus != 1) return;
            Lib_Bya::PreEcouteSon(*this, 2);
            Lib_Bya::PreEcouteSon(*this, 0);
            ByaState.PreListenLastFile = ByaState.ByaSoundFile;
        });
    }
    if (index == kResults)
        step([&] { Lib_Bya::DetailRequest(*clHttpBya, results, row, kClickLabel); });
}

void ByaPage::fpSpreadBya_SheetChanged(int index, int newSheet) {
    Lib_Public::EntryTrace(kSheetLabel);
    if (index != kResults) return;
    Lib_Public::TrapStep(kSheetLabel, [&] {
        ByaState.ByaPage = newSheet;
        fpSpreadBya[kResults]->SetSheet(newSheet);
    });
}

void ByaPage::PropertyGridBya_ValueChanged(int /*index*/) {
    Lib_Public::EntryTrace(QStringLiteral("Frm_Main:PropertyGridBya_ValueChanged"));
}

void ByaPage::PropertyGridBya_EditChanged(int index) {
    Lib_Public::EntryTrace(QStringLiteral("Frm_Main:PropertyGridBya_EditChanged"));
    PropertyGridBya_ValueChanged(index);
}

void ByaPage::PropertyGridBya_InplaceButtonDown(int /*index*/) {
    Lib_Public::EntryTrace(QStringLiteral("Frm_Main:PropertyGridBya_InplaceButtonDown"));
}

void ByaPage::CheckAfficherNote_Click() {
    Lib_Public::EntryTrace(kNoteLabel);
    Lib_Public::TrapStep(kNoteLabel, [this] {
        if (!CheckAfficherNote->isChecked()) {
            if (FrmNote* note = FrmNote::Loaded()) note->hide();
            return;
        }
        if (!RTFData->toPlainText().isEmpty()) FrmNote::Open(window());
    });
}
