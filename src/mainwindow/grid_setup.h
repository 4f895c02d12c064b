// What the start-up's grid set-up gives the main window's grids, as data: the order in which the
// grid arrays are prepared and the layout each receives, and the common look of the Music Story
// grids, which comes first so that their column layouts can replace it column by column.
#pragma once

#include <QString>
#include <array>

#include "core/grid_columns.h"
#include "platform/grid/spread_grid.h"

namespace Lib_Tableur {

// Who gives a grid's sheets their look before their columns are laid out.
enum class SheetLook : uint8_t {
    ByLayout,  // the Bya layout gives the look itself, on a reset
    Common,    // kCommonGridLook, then the layout
};

enum class ColumnLayout : uint8_t {
    Bya,              // InitGeneralTableurBya(element, sheet, reset, fit)
    MusicStory,       // InitGeneralTableurMS(reset, fit): all its grids at each call
    MusicStoryAlbum,  // InitGeneralTableurMSAlbum(reset, fit): all its grids at each call
};

struct GridArraySetup {
    const char* control;
    int elements;  // walked from element 0
    SheetLook look;
    ColumnLayout layout;
};

// InitGeneralTableur's order. Every grid is left with one sheet, sheet 1 addressed.
inline constexpr std::array<GridArraySetup, 4> kGridSetupOrder{{
    {"fpSpreadBya", 2, SheetLook::ByLayout, ColumnLayout::Bya},
    {"fpSpreadMS", 3, SheetLook::Common, ColumnLayout::MusicStory},
    {"fpSpreadMSDetail", 9, SheetLook::Common, ColumnLayout::MusicStory},
    {"fpSpreadMSDetailAlbum", 5, SheetLook::Common, ColumnLayout::MusicStoryAlbum},
}};

inline constexpr int kSheetsPerGrid = 1;

// The common look of every sheet of the Music Story grids. The alternating row colours are set
// after the cell colour.
struct CommonGridLook {
    GridColumns::Colour cells;         // all rows and columns
    GridColumns::Colour outsideCells;  // the area beyond the last row and column
    // Two line colours of the grid: the cell lines and the header cells' edges.
    GridColumns::Colour gridLines;
    GridColumns::Colour headerEdges;
    // Alternating rows: back and text colours of the odd rows, then of the even rows.
    std::array<GridColumns::Colour, 2> oddRows;
    std::array<GridColumns::Colour, 2> evenRows;
    bool allStaticText;
    bool dragPicture;  // ImageDragAndDrop's picture over the selection's drag-and-drop area
    bool singleBorder;
};

inline constexpr CommonGridLook kCommonGridLook{
    .cells = {255, 204, 128},
    .outsideCells = {197, 206, 217},
    .gridLines = {.system = GridColumns::SystemColour::InactiveBorder},
    .headerEdges = {.system = GridColumns::SystemColour::InactiveBorder},
    .oddRows = {{{255, 255, 255}, {.system = GridColumns::SystemColour::WindowText}}},
    .evenRows = {{{225, 240, 255}, {.system = GridColumns::SystemColour::WindowText}}},
    .allStaticText = true,
    .dragPicture = true,
    .singleBorder = true,
};

// Gives the working sheet of the grid the common look, each setting trapped under label;
// dragPicture is the picture of the main window's drag image.
void ApplyCommonGridLook(Grid::SpreadGrid& grid, const QPixmap& dragPicture, const QString& label);

}  // namespace Lib_Tableur
