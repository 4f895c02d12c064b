// The Music Story grids' layout procedures. Both run the one mechanism over their own list of
// tables; the look of the grids is the common look given before, so only what a table sets is
// written over it.
#include "musicstory/ms_grid_init.h"

#include <span>

#include "core/error_reporter.h"
#include "musicstory/ms_grid_layouts.h"
#include "shell/grid_columns_apply.h"

namespace Lib_Tableur {

namespace {

// Works on the grid's current sheet, so the caller must select the sheet first. The column count
// is set before captions, widths and formats, which all address the table's columns.
void LayOutSheet(Grid::SpreadGrid& grid, const GridColumns::GridSpec& spec, bool reset, bool fit,
                 const QString& label) {
    Lib_Public::TrapStep(label, [&] { grid.SetColCount(static_cast<int>(spec.columns.size())); });
    // A table without the flag leaves the grid's own setting alone; it does not switch resizing
    // off.
    if (spec.userResizableRows) Lib_Public::TrapStep(label, [&] { grid.SetUserResizeRows(true); });
    GridColumns::WriteCaptions(grid, spec, label);

    // The layout is worked out from the columns as they are now and the grid's width, and written
    // to the grid only by ApplyOutcome. The outcome is declared outside the step so that the later
    // call can use it.
    GridColumns::LayoutOutcome outcome;
    Lib_Public::TrapStep(label, [&] {
        outcome = GridColumns::LayOutColumns(spec, GridColumns::ReadColumns(grid), reset, fit,
                                             grid.WidthTwips(), GridColumns::GridTwipsOf);
    });
    GridColumns::ApplyOutcome(grid, outcome, label);
    GridColumns::ApplyColumnFormats(grid, spec, GridColumns::FormatScope::OnlyWhatIsSet, label);
}

void LayOutGrids(std::span<const GridColumns::GridSpec> specs, const GridOf& gridOf, int16_t reset,
                 int16_t fit, const QString& label) {
    Lib_Public::EntryTrace(label);
    const bool isReset = GridColumns::FlagIsTrue(reset);
    const bool isFit = GridColumns::FlagIsTrue(fit);
    for (const GridColumns::GridSpec& spec : specs) {
        Grid::SpreadGrid* grid = nullptr;
        // An empty gridOf is treated like a grid not yet created, since calling an empty
        // std::function would throw.
        Lib_Public::TrapStep(label,
                             [&] { grid = gridOf ? gridOf(spec.control, spec.index) : nullptr; });
        if (grid == nullptr) {
            Lib_Public::ReportError(label, ErrNo::OutOfRange,
                                    QStringLiteral("%1(%2) absent")
                                        .arg(QString::fromLatin1(spec.control))
                                        .arg(spec.index));
            // Only this table is passed over; the grids after it in the list are still laid out.
            continue;
        }
        const int sheets = grid->SheetCount();
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            // Sheets count from 1, and LayOutSheet takes no sheet number, so this selection
            // decides what it changes. A grid of three sheets is left with sheet 3 selected.
            grid->SetSheet(sheet);
            LayOutSheet(*grid, spec, isReset, isFit, label);
        }
    }
}

}  // namespace

void InitGeneralTableurMS(const GridOf& gridOf, int16_t reset, int16_t fit) {
    LayOutGrids(MsGridLayouts(), gridOf, reset, fit,
                QStringLiteral("Lib_Tableur:InitGeneralTableurMS"));
}

void InitGeneralTableurMSAlbum(const GridOf& gridOf, int16_t reset, int16_t fit) {
    LayOutGrids(MsAlbumGridLayouts(), gridOf, reset, fit,
                QStringLiteral("Lib_Tableur:InitGeneralTableurMSAlbum"));
}

}  // namespace Lib_Tableur
