// The column layouts of the main window's spreadsheet grids as data, and the arithmetic their
// layout procedures share: what a reset and a fit leave in the columns, and the stretch rule that
// gives the free width of a grid to its stretch columns. The Bya and Music Story grids use it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace GridColumns {

// A colour of a grid: an RGB triple, or a colour of the desktop's theme.
enum class SystemColour : uint8_t {
    None,
    WindowText,      // the text of windows
    InactiveBorder,  // the border of a window that is not in the foreground
};
struct Colour {
    uint8_t r = 0, g = 0, b = 0;
    SystemColour system = SystemColour::None;  // when set, stands for the triple
};

enum class Align : uint8_t {
    Unset,  // the grid's own (or the common look's) alignment stays
    Left,
    Right,
    Centre,
};

enum class Cell : uint8_t {
    StaticText,
    Number,    // a number shown with its decimals, with or without digit grouping
    Percent,   // 0 to 100, two decimals
    CheckBox,  // two-state, centred; reads "1" or "0"
    Picture,
};

// Merging of adjacent cells of equal text down a column.
enum class Merge : uint8_t {
    None,
    Always,
    Restricted,  // only where the column to the left is merged as well
};

enum class Hide : uint8_t {
    Never,
    Always,     // hidden on every layout
    FromReset,  // hidden by a reset; a layout without reset leaves it as it is
};

struct ColumnSpec {
    const char16_t* caption;
    double width = 0;  // in the grid's character units, set by a reset; 0: no width of its own
    Align align = Align::Unset;
    Cell cell = Cell::StaticText;
    int8_t decimals = 0;  // number cells
    bool grouping = false;
    bool verticalCentre = false;
    Merge merge = Merge::None;
    bool wordWrap = false;
    Hide hide = Hide::Never;
};

// One grid: its columns (column 1 first; column 0 is the row-header column, which the layout
// leaves to the grid), the stretch columns that share the free width, and the last column the
// stretch rule counts.
struct GridSpec {
    const char* control;         // the main window's control array
    int index;                   // the item of that array
    const char16_t* tabCaption;  // the tab the grid sits under; nullptr when none
    std::span<const ColumnSpec> columns;
    std::array<int, 2> stretch;  // 0: no second stretch column
    int lastCountedColumn;
    bool userResizableRows = false;
};

// Twips the stretch rule keeps off the grid's width for its frame and scroll bar, the least
// width it gives the stretch columns together, and the twips it takes for one character unit.
inline constexpr int32_t kFrameTwips = 330;
inline constexpr int32_t kMinimumFreeTwips = 3600;
inline constexpr double kTwipsPerCharacter = 120.0;

// The grid's own conversion of a width in character units to whole twips.
using TwipsOfWidth = std::function<int32_t(double characters)>;

// The width, in character units, of each stretch column: the grid's width less the frame and
// every other counted column (column 0 included), rounded half to even, at least 3600 twips,
// shared equally between the stretch columns. widths holds the present width of every column
// from column 0, as the grid keeps it; a hidden column counts with that width.
double StretchWidth(const GridSpec& grid, std::span<const double> widths, double gridWidthTwips,
                    const TwipsOfWidth& twipsOf);

struct ColumnState {
    double width = 0;  // character units
    bool hidden = false;
};

struct LayoutOutcome {
    std::vector<ColumnState> columns;  // column 0 first
    bool rowsEmptied = false;
};

// What one layout call leaves in the columns of a grid whose columns are now `current` (column 0
// first; missing columns are taken as zero-wide and shown): a reset empties the rows, sets every
// width the table gives and hides the columns hidden from a reset; every call hides the columns
// always hidden; a fit then gives the stretch columns their width. Widths a user chose for the
// other columns stay unless a reset sets them.
LayoutOutcome LayOutColumns(const GridSpec& grid, std::span<const ColumnState> current, bool reset,
                            bool fit, double gridWidthTwips, const TwipsOfWidth& twipsOf);

// Adjacent header cells of equal text, shown as one cell.
struct HeaderGroup {
    int first;
    int last;
    const char16_t* caption;
};
std::vector<HeaderGroup> HeaderGroups(const GridSpec& grid);

// The columns a layout hides on every call.
std::vector<int> AlwaysHiddenColumns(const GridSpec& grid);

// Flags passed as 16-bit Booleans: only -1 is true.
constexpr bool FlagIsTrue(int16_t flag) {
    return flag == -1;
}

}  // namespace GridColumns
