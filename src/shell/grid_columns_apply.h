// Puts a column table of grid_columns.h onto a real spreadsheet grid: reads the columns' present
// state for the layout arithmetic, writes its outcome back, and sets captions and column formats.
// Each setting is its own trapped step under the calling procedure's label, so one refused value
// never stops a layout half-way.
#pragma once

#include <QString>
#include <vector>

#include "core/grid_columns.h"
#include "platform/grid/spread_model.h"

namespace GridColumns {

// Widths and hidden flags of the working sheet, column 0 first.
std::vector<ColumnState> ReadColumns(const Grid::SpreadModel& grid);

// Empties the rows when the outcome says so, then writes every data column's width and hidden
// flag (column 0 stays the grid's).
void ApplyOutcome(Grid::SpreadModel& grid, const LayoutOutcome& outcome, const QString& label);

// Switches on the merging of equal adjacent header cells and writes the captions into row 0.
void WriteCaptions(Grid::SpreadModel& grid, const GridSpec& spec, const QString& label);

// How much of a column's format a layout writes.
enum class FormatScope {
    AsTable,        // every attribute of the table, defaults included (vertical centring, merging)
    OnlyWhatIsSet,  // only what the table sets; the rest stays as the grid's common look has it
};

// Alignment, vertical centring, merging, word wrap and cell kind of every column, on all its rows.
void ApplyColumnFormats(Grid::SpreadModel& grid, const GridSpec& spec, FormatScope scope,
                        const QString& label);

// Twips of a width in character units, as the grid draws it.
int32_t GridTwipsOf(double characters);

}  // namespace GridColumns
