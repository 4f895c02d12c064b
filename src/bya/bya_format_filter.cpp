// The format filter rule of bya_format_filter.h.
#include "bya/bya_format_filter.h"

#include "bya/bya_grid_layout.h"
#include "platform/grid/spread_model.h"

namespace Lib_Bya {

// Decides row by row what a format choice shows, and applies that decision to the whole grid by
// making each sheet in turn the working one.
bool FormatShown(int chosenIndex, const QString& chosenFormat, const QString& rowFormat) {
    return chosenIndex < 1 || rowFormat == chosenFormat;
}

void FilterFormats(Grid::SpreadModel& grid, int chosenIndex, const QString& chosenFormat) {
    grid.SetRedraw(false);
    for (int sheet = 1; sheet <= grid.SheetCount(); ++sheet) {
        grid.SetSheet(sheet);
        grid.SetCol(Grid::kAll);
        for (int row = 1; row <= grid.RowCount(); ++row) {
            const QString format = grid.CellText(Lib_Tableur::ByaCol::Format, row);
            grid.SetRow(row);
            // Set for shown rows too, so that those hidden by an earlier choice come back.
            grid.SetRowHidden(!FormatShown(chosenIndex, chosenFormat, format));
        }
    }
    grid.SetSheet(grid.ActiveSheet());
    grid.SetRedraw(true);
}

}  // namespace Lib_Bya
