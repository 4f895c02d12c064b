// The arithmetic of the grids' column layouts: the stretch rule and what a reset and a fit leave
// in the columns. Pure: the procedures that drive a grid read its state, call these and apply
// the outcome.
#include "core/grid_columns.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace GridColumns {

namespace {

// The rounding of the suite's whole-number conversions: halves go to the even neighbour.
int64_t RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    auto whole = static_cast<int64_t>(below);
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) ++whole;
    return whole;
}

bool IsStretch(const GridSpec& grid, int column) {
    return column != 0 && (grid.stretch[0] == column || grid.stretch[1] == column);
}

int StretchCount(const GridSpec& grid) {
    return (grid.stretch[0] != 0 ? 1 : 0) + (grid.stretch[1] != 0 ? 1 : 0);
}

}  // namespace

double StretchWidth(const GridSpec& grid, std::span<const double> widths, double gridWidthTwips,
                    const TwipsOfWidth& twipsOf) {
    // Summed wide: a user can make a column very wide, and the sum must not wrap.
    int64_t total = 0;
    const int last = std::min<int>(grid.lastCountedColumn, static_cast<int>(widths.size()) - 1);
    for (int column = 0; column <= last; ++column) {
        if (IsStretch(grid, column)) continue;
        total += twipsOf(widths[static_cast<std::size_t>(column)]);
    }
    int64_t free = RoundHalfEven(gridWidthTwips - kFrameTwips - static_cast<double>(total));
    // Too narrow a grid keeps its stretch columns readable and scrolls sideways instead.
    if (free < kMinimumFreeTwips) free = kMinimumFreeTwips;
    return static_cast<double>(free) / kTwipsPerCharacter / std::max(1, StretchCount(grid));
}

LayoutOutcome LayOutColumns(const GridSpec& grid, std::span<const ColumnState> current, bool reset,
                            bool fit, double gridWidthTwips, const TwipsOfWidth& twipsOf) {
    LayoutOutcome outcome;
    outcome.columns.assign(current.begin(), current.end());
    outcome.columns.resize(grid.columns.size() + 1);
    outcome.rowsEmptied = reset;

    for (std::size_t i = 0; i < grid.columns.size(); ++i) {
        const ColumnSpec& spec = grid.columns[i];
        ColumnState& state = outcome.columns[i + 1];
        if (reset && spec.width > 0) state.width = spec.width;
        if (spec.hide == Hide::Always || (reset && spec.hide == Hide::FromReset)) {
            state.hidden = true;
        }
    }

    if (fit && StretchCount(grid) > 0) {
        std::vector<double> widths;
        widths.reserve(outcome.columns.size());
        for (const ColumnState& state : outcome.columns) widths.push_back(state.width);
        const double width = StretchWidth(grid, widths, gridWidthTwips, twipsOf);
        for (int column : grid.stretch) {
            if (column > 0 && static_cast<std::size_t>(column) < outcome.columns.size()) {
                outcome.columns[static_cast<std::size_t>(column)].width = width;
            }
        }
    }
    return outcome;
}

std::vector<HeaderGroup> HeaderGroups(const GridSpec& grid) {
    std::vector<HeaderGroup> groups;
    const auto sameText = [](const char16_t* a, const char16_t* b) {
        return std::u16string_view(a) == std::u16string_view(b);
    };
    std::size_t i = 0;
    while (i < grid.columns.size()) {
        std::size_t j = i + 1;
        while (j < grid.columns.size() &&
               sameText(grid.columns[j].caption, grid.columns[i].caption)) {
            ++j;
        }
        if (j - i > 1) {
            groups.push_back(
                {static_cast<int>(i + 1), static_cast<int>(j), grid.columns[i].caption});
        }
        i = j;
    }
    return groups;
}

std::vector<int> AlwaysHiddenColumns(const GridSpec& grid) {
    std::vector<int> columns;
    for (std::size_t i = 0; i < grid.columns.size(); ++i) {
        if (grid.columns[i].hide == Hide::Always) columns.push_back(static_cast<int>(i + 1));
    }
    return columns;
}

}  // namespace GridColumns
