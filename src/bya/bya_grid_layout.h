// The one 28-column layout shared by the Bya result grid and the selection grid, and the look a
// reset gives them. The list reader, the grid events, the downloads and the export address the
// cells by these column numbers, so the table is their contract; InitGeneralTableurBya applies it.
#pragma once

#include <cstdint>

#include "core/grid_columns.h"

namespace Lib_Tableur {

inline constexpr int kByaColumnCount = 28;

// Column numbers the rest of the Bya client addresses.
namespace ByaCol {
inline constexpr int ReleaseId = 1;
inline constexpr int Album = 2;
inline constexpr int TrackNumber = 3;
inline constexpr int Title = 4;
inline constexpr int DetailId = 5;
inline constexpr int CoverId = 6;
inline constexpr int SoundNumber = 7;
inline constexpr int Format = 8;
inline constexpr int SoundId = 9;
inline constexpr int Length = 10;
inline constexpr int Artist = 11;
inline constexpr int Genre = 12;
inline constexpr int Distributor = 13;
inline constexpr int Publisher = 14;
inline constexpr int Label = 15;
inline constexpr int CoverProgress = 16;
inline constexpr int NewsProgress = 17;
inline constexpr int SoundProgress = 18;
inline constexpr int Selected = 19;
inline constexpr int Local = 20;
inline constexpr int SoundFile = 21;
inline constexpr int CoverFile = 22;
inline constexpr int DurationMs = 23;
inline constexpr int Author = 24;
inline constexpr int Composer = 25;
inline constexpr int Performer = 26;
inline constexpr int NewsId = 27;
inline constexpr int NewsFile = 28;
}  // namespace ByaCol

// The layout of item gridIndex of fpSpreadBya: 0 the result grid, 1 the selection grid. Both have
// the same columns; columns 2 and 4 share the free width, columns 20 to 28 take no part in it.
GridColumns::GridSpec ByaGridLayout(int16_t gridIndex);

// The grid-wide look a reset gives every cell of a Bya sheet, before the columns' own cell types.
struct ByaGridLook {
    GridColumns::Colour cells;
    GridColumns::Colour outsideCells;
    bool allStaticText;        // every cell display-only
    bool rowMode;              // the current row highlighted as a whole
    bool multiBlockSelection;  // several blocks selected at once
    bool horizontalScrollBar;
    bool verticalScrollBar;
    bool userResizesColumns;
    bool userResizesRows;
    bool arrowPointer;  // over the cells
    // The drag image's picture over the selection's drag-and-drop area. The image sits on the
    // page above, so the start-up's grid set-up hands it to each grid.
    bool dragPictureOverDrop;
    bool singleBorder;
};

inline constexpr ByaGridLook kByaGridLook{
    .cells = {251, 233, 185},
    .outsideCells = {197, 206, 217},
    .allStaticText = true,
    .rowMode = true,
    .multiBlockSelection = false,
    .horizontalScrollBar = true,
    .verticalScrollBar = true,
    .userResizesColumns = true,
    .userResizesRows = false,
    .arrowPointer = true,
    .dragPictureOverDrop = true,
    .singleBorder = true,
};

}  // namespace Lib_Tableur
