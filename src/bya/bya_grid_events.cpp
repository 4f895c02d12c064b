// The Bya grid rules of bya_grid_events.h on the grids' models and the session record.
#include "bya/bya_grid_events.h"

#include <cmath>

#include "bya/bya_files.h"
#include "bya/bya_grid_layout.h"
#include "bya/bya_session.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "platform/grid/spread_model.h"
#include "shell/please_wait.h"
#include "state/bya_state.h"
#include "system/files.h"

namespace Lib_Bya {

namespace Col = Lib_Tableur::ByaCol;

namespace {

// Turns clicks on the grids into changes of the session record ByaState and of the ticks and rows
// that tie the two grids together. SameTitle is the one test of identity: ticking, unticking and
// dropping a row all find the title's other rows through it. The model's cell calls work on its
// working sheet, so the caller selects the sheet first, except in DropSelection, which walks the
// result sheets itself and ends on the active one.
const QString kTicked = QStringLiteral("1");
const QString kUnticked = QStringLiteral("0");

QString DetailIdOf(const Grid::SpreadModel& grid, int row) {
    return grid.CellText(Col::DetailId, row).trimmed();
}

// Deletes every row of the selection grid that holds the same title as row of grid; a deleted
// row's place is looked at again, for the row that moved up into it.
void DeleteTitle(Grid::SpreadModel& selection, const Grid::SpreadModel& grid, int row) {
    for (int r = 1; r <= selection.RowCount();) {
        if (SameTitle(selection, r, grid, row)) {
            selection.DeleteRows(r, 1);
        } else {
            ++r;
        }
    }
}

}  // namespace

void CurrentTitle(const Grid::SpreadModel& results, int row) {
    ByaState.ByaGridRow = row;
    ByaState.ByaCoverRow = row;
    ByaState.ByaNewsRow = row;
    const QString release = results.CellText(Col::ReleaseId, row);
    // Walks up while the release stays the same: if rows 4 to 6 share one, row 6 gives cover and
    // news row 4. The walk stops at the first different release, so an equal one further up is not
    // joined to the block.
    for (int r = row; r >= 1 && results.CellText(Col::ReleaseId, r) == release; --r) {
        ByaState.ByaCoverRow = r;
        ByaState.ByaNewsRow = r;
    }
}

void DetailRequest(Net::HttpClient& http, const Grid::SpreadModel& results, int row,
                   const QString& label) {
    const QString id = DetailIdOf(results, row);
    if (id.isEmpty() || id == ByaState.ByaDetailId) return;
    Lib_Public::TraceLogEncadre(-1, -1, -1, QStringLiteral("Bya: Try to read Detail"));
    const QString file = ByaWorkFile(ByaWorkFolder(), id, QLatin1String(kDetailSuffix));
    const bool there = Lib_Systeme::File_Exist(file, label, false);
    // Not there and no session: nothing is asked, so the title stays to be asked for.
    if (!there && !ByaState.ByaConnected) return;
    ByaState.ByaDetailId = id;
    ByaState.ByaCoverId = results.CellText(Col::CoverId, row);
    ByaState.ByaNewsId = results.CellText(Col::NewsId, row);
    // Both flags are cleared before the file check below, so nothing left from the previous title
    // passes for this one's detail.
    ByaState.ByaDetailReady = false;
    ByaState.ByaDetailArrived = false;
    ByaState.ByaDetailFile = file;
    if (there) {
        ByaState.ByaDetailReady = true;
        return;
    }
    Lib_Main::AfficherFrmMsg(-1, label);
    // Raised before the request goes out, so that the call's own effect on it is not overwritten
    // afterwards. A return of 0 withdraws both the flag and the message.
    ByaState.ByaDetailPending = true;
    if (InfosRead(http, id) == 0) {
        ByaState.ByaDetailPending = false;
        Lib_Main::AfficherFrmMsg(0, label);
    }
}

QString PreListenFields(const Grid::SpreadModel& grid, int row) {
    ByaState.ByaSoundFile = grid.CellText(Col::SoundFile, row);
    ByaState.PreListenLength = LengthMs(grid.CellText(Col::DurationMs, row));
    return grid.CellText(Col::Title, row);
}

int32_t LengthMs(const QString& cell) {
    const double length = Lib_Public::Val(cell);
    // The limit lies below 2147483647, so the conversion cannot overflow; infinities and NaN give
    // 0 as well. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::isfinite(length) && std::abs(length) < 2.0e9 ? int32_t(std::nearbyint(length)) : 0;
}

bool SameTitle(const Grid::SpreadModel& a, int rowA, const Grid::SpreadModel& b, int rowB) {
    const QString id = DetailIdOf(a, rowA);
    if (id != DetailIdOf(b, rowB)) return false;
    if (!id.isEmpty()) return true;
    // Reached only when both ids are blank; a blank id against a filled one has already failed
    // above. The tick column is not compared, so a row still matches its copy after either is
    // toggled.
    for (int col : {Col::ReleaseId, Col::TrackNumber, Col::Title, Col::Format, Col::SoundId}) {
        if (a.CellText(col, rowA) != b.CellText(col, rowB)) return false;
    }
    return true;
}

void ToggleResultSelection(Grid::SpreadModel& results, Grid::SpreadModel& selection, int row) {
    const bool ticked = results.CellText(Col::Selected, row) != kTicked;
    results.SetCellText(Col::Selected, row, ticked ? kTicked : kUnticked);
    if (!ticked) {
        DeleteTitle(selection, results, row);
        return;
    }
    for (int r = 1; r <= results.RowCount(); ++r) {
        if (r != row && SameTitle(results, r, results, row)) {
            results.SetCellText(Col::Selected, r, kUnticked);
        }
    }
    // Clears the title's old row before the count below is taken, so the copy goes to the end and
    // the title keeps a single row.
    DeleteTitle(selection, results, row);
    const int added = selection.RowCount() + 1;
    selection.SetRowCount(added);
    for (int col = 1; col <= results.ColCount(); ++col) {
        // The tick was set in the result row beforehand, so the copy arrives ticked.
        selection.SetCellText(col, added, results.CellText(col, row));
    }
}

void DropSelection(Grid::SpreadModel& results, Grid::SpreadModel& selection, int row) {
    // The title as the row held it, before the row goes.
    Grid::SpreadModel title;
    title.SetColCount(selection.ColCount());
    title.SetRowCount(1);
    for (int col = 1; col <= selection.ColCount(); ++col) {
        title.SetCellText(col, 1, selection.CellText(col, row));
    }
    selection.DeleteRows(row, 1);
    // The title may stand on several result pages, so each one is searched.
    for (int sheet = 1; sheet <= results.SheetCount(); ++sheet) {
        results.SetSheet(sheet);
        for (int r = 1; r <= results.RowCount(); ++r) {
            if (SameTitle(results, r, title, 1)) results.SetCellText(Col::Selected, r, kUnticked);
        }
    }
    results.SetSheet(results.ActiveSheet());
}

}  // namespace Lib_Bya
