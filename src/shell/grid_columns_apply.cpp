// The grid side of the column layouts. The arithmetic stays in grid_columns.cpp; what is here only
// addresses the grid and passes the table's values on.
#include "shell/grid_columns_apply.h"

#include "core/error_reporter.h"

namespace GridColumns {

namespace {

// Unset would come out as Left here; ApplyColumnFormats skips such columns before calling.
Grid::HAlign AlignOf(Align align) {
    switch (align) {
        case Align::Right: return Grid::HAlign::Right;
        case Align::Centre: return Grid::HAlign::Centre;
        default: return Grid::HAlign::Left;
    }
}

Grid::MergeMode MergeOf(Merge merge) {
    switch (merge) {
        case Merge::Always: return Grid::MergeMode::Always;
        case Merge::Restricted: return Grid::MergeMode::Restricted;
        default: return Grid::MergeMode::None;
    }
}

// Percent cells run from 0 to 100.
constexpr double kPercentMaximum = 100;

// Works on the cells the grid currently addresses, so the caller sets row and column first.
// StaticText writes nothing: the cells keep the type they had.
void ApplyCellKind(Grid::SpreadModel& grid, const ColumnSpec& column) {
    switch (column.cell) {
        case Cell::StaticText: break;
        case Cell::Number:
            grid.SetCellType(Grid::CellType::Number);
            grid.SetNumberFormat(column.decimals, column.grouping);
            break;
        case Cell::Percent:
            grid.SetCellType(Grid::CellType::Percent);
            grid.SetPercentRange(0, kPercentMaximum, column.decimals);
            break;
        // The grid's check boxes are centred two-state boxes of their own; nothing to set.
        case Cell::CheckBox: grid.SetCellType(Grid::CellType::CheckBox); break;
        case Cell::Picture: grid.SetCellType(Grid::CellType::Picture); break;
    }
}

}  // namespace

int32_t GridTwipsOf(double characters) {
    return Grid::SpreadModel::ColWidthToTwips(characters);
}

std::vector<ColumnState> ReadColumns(const Grid::SpreadModel& grid) {
    std::vector<ColumnState> columns;
    // The bound is inclusive because column 0 comes before the data columns 1 to ColCount. With 3
    // data columns the result has 4 entries, and an entry's index is its grid column number, which
    // ApplyOutcome relies on.
    for (int c = 0; c <= grid.ColCount(); ++c)
        columns.push_back({grid.ColWidth(c), grid.ColHidden(c)});
    return columns;
}

void ApplyOutcome(Grid::SpreadModel& grid, const LayoutOutcome& outcome, const QString& label) {
    if (outcome.rowsEmptied) Lib_Public::TrapStep(label, [&] { grid.SetRowCount(0); });
    // The size is cast to int before the comparison, so an outcome without columns simply skips
    // the loop.
    for (int c = 1; c < static_cast<int>(outcome.columns.size()); ++c) {
        const ColumnState& state = outcome.columns[static_cast<std::size_t>(c)];
        Lib_Public::TrapStep(label, [&] { grid.SetColWidth(c, state.width); });
        Lib_Public::TrapStep(label, [&] {
            // The width call names its column, but the hidden flag goes to the addressed one,
            // hence the row and column set first. The grid is left addressing the last column
            // written.
            grid.SetRow(Grid::kAll);
            grid.SetCol(c);
            grid.SetColHidden(state.hidden);
        });
    }
}

void WriteCaptions(Grid::SpreadModel& grid, const GridSpec& spec, const QString& label) {
    Lib_Public::TrapStep(label, [&] {
        grid.SetRow(0);
        grid.SetCol(Grid::kAll);
        grid.SetHeaderMerge(true);
    });
    for (std::size_t i = 0; i < spec.columns.size(); ++i) {
        Lib_Public::TrapStep(label, [&] {
            // The table has no entry for column 0, so entry i belongs to grid column i + 1: the
            // first caption goes to column 1. The caption is read up to its terminating null.
            grid.SetCellText(static_cast<int>(i + 1), 0,
                             QString::fromUtf16(spec.columns[i].caption));
        });
    }
}

void ApplyColumnFormats(Grid::SpreadModel& grid, const GridSpec& spec, FormatScope scope,
                        const QString& label) {
    // Decides what happens to a default value. For a column with verticalCentre false, AsTable
    // writes false and so clears an earlier setting, while OnlyWhatIsSet leaves the grid's value
    // alone.
    const bool asTable = scope == FormatScope::AsTable;
    for (std::size_t i = 0; i < spec.columns.size(); ++i) {
        const ColumnSpec& column = spec.columns[i];
        // Called again inside each trapped step, so that no step depends on an earlier one having
        // got as far as addressing the column.
        const auto address = [&] {
            grid.SetRow(Grid::kAll);
            grid.SetCol(static_cast<int>(i + 1));
        };
        // Scope plays no part here: an Unset alignment has no value to write, so the grid keeps
        // its own even under AsTable.
        if (column.align != Align::Unset) {
            Lib_Public::TrapStep(label, [&] {
                address();
                grid.SetHAlign(AlignOf(column.align));
            });
        }
        if (asTable || column.verticalCentre) {
            Lib_Public::TrapStep(label, [&] {
                address();
                grid.SetVCentre(column.verticalCentre);
            });
        }
        if (asTable || column.merge != Merge::None) {
            Lib_Public::TrapStep(label, [&] {
                address();
                grid.SetColMerge(MergeOf(column.merge));
            });
        }
        if (asTable || column.wordWrap) {
            Lib_Public::TrapStep(label, [&] {
                address();
                grid.SetWordWrap(column.wordWrap);
            });
        }
        // Runs in both scopes, since a column's cell kind has no unset value to test; StaticText
        // is the one that changes nothing.
        Lib_Public::TrapStep(label, [&] {
            address();
            ApplyCellKind(grid, column);
        });
    }
}

}  // namespace GridColumns
