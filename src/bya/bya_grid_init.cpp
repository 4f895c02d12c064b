// The Bya grids' layout procedure: the column table and its arithmetic live in bya_grid_layout and
// grid_columns; this drives the grid control with them, one trapped step at a time.
#include "bya/bya_grid_init.h"

#include <QColor>
#include <QPixmap>

#include "bya/bya_grid_layout.h"
#include "core/error_reporter.h"
#include "shell/grid_columns_apply.h"

namespace Lib_Tableur {

namespace {

const QString kLabel = QStringLiteral("Lib_Tableur:InitGeneralTableurBya");

QColor ColourOf(const GridColumns::Colour& colour) {
    return QColor(colour.r, colour.g, colour.b);
}

void ApplyByaLook(Grid::SpreadGrid& grid) {
    const ByaGridLook& look = kByaGridLook;
    Lib_Public::TrapStep(kLabel, [&] {
        grid.SetRow(Grid::kAll);
        grid.SetCol(Grid::kAll);
        grid.SetBackColor(ColourOf(look.cells));
    });
    Lib_Public::TrapStep(kLabel, [&] { grid.SetOutsideColor(ColourOf(look.outsideCells)); });
    if (look.allStaticText) {
        Lib_Public::TrapStep(kLabel, [&] {
            grid.SetRow(Grid::kAll);
            grid.SetCol(Grid::kAll);
            grid.SetCellType(Grid::CellType::Static);
        });
    }
    // The grid selects one block at a time, so a single-block selection needs no setting.
    Lib_Public::TrapStep(kLabel, [&] { grid.SetRowMode(look.rowMode); });
    Lib_Public::TrapStep(
        kLabel, [&] { grid.SetScrollBars(look.horizontalScrollBar && look.verticalScrollBar); });
    Lib_Public::TrapStep(kLabel, [&] { grid.SetUserResizeCols(look.userResizesColumns); });
    Lib_Public::TrapStep(kLabel, [&] { grid.SetUserResizeRows(look.userResizesRows); });
    // A null picture gives the arrow.
    if (look.arrowPointer) Lib_Public::TrapStep(kLabel, [&] { grid.SetCursorPicture(QPixmap()); });
    Lib_Public::TrapStep(kLabel, [&] { grid.SetSingleBorder(look.singleBorder); });
}

}  // namespace

void InitGeneralTableurBya(Grid::SpreadGrid& grid, int16_t sheet, bool reset, bool fit) {
    Lib_Public::EntryTrace(kLabel);
    if (sheet < 1 || sheet > grid.SheetCount()) {
        Lib_Public::ReportError(kLabel, ErrNo::OutOfRange,
                                QStringLiteral("Feuille %1 absente").arg(sheet));
        return;
    }
    grid.SetSheet(sheet);
    // Both Bya grids have the one layout.
    const GridColumns::GridSpec spec = ByaGridLayout(0);

    Lib_Public::TrapStep(kLabel, [&] { grid.SetColCount(kByaColumnCount); });
    GridColumns::WriteCaptions(grid, spec, kLabel);
    if (reset) ApplyByaLook(grid);

    GridColumns::LayoutOutcome outcome;
    Lib_Public::TrapStep(kLabel, [&] {
        outcome = GridColumns::LayOutColumns(spec, GridColumns::ReadColumns(grid), reset, fit,
                                             grid.WidthTwips(), GridColumns::GridTwipsOf);
    });
    GridColumns::ApplyOutcome(grid, outcome, kLabel);
    GridColumns::ApplyColumnFormats(grid, spec, GridColumns::FormatScope::AsTable, kLabel);
}

}  // namespace Lib_Tableur
