// The Bya grids' column table. Hidden columns are still written and read: they carry the ids and
// files of a row that the user does not need to see.
#include "bya/bya_grid_layout.h"

#include <iterator>

namespace Lib_Tableur {

namespace {

using GridColumns::Align;
using GridColumns::Cell;
using GridColumns::ColumnSpec;
using GridColumns::Hide;
using GridColumns::Merge;

// Describes the Bya grid as data: one entry per column, from left to right, with its caption,
// width, cell kind and hiding rule. ByaGridLayout wraps the table in a GridSpec, which
// InitGeneralTableurBya uses for the captions, then the widths and hiding, then the column
// formats. An entry's position is its column number: "Sélection" is the nineteenth entry, so it
// describes column 19. Captions repeat, "Single" and "Son" among them, and cannot identify a
// column. Moving an entry therefore means changing the ByaCol numbers with it, because the rest of
// the code reads cells by those.
constexpr ColumnSpec kByaColumns[] = {
    {.caption = u"Id",
     .width = 6,
     .align = Align::Left,
     .verticalCentre = true,
     .merge = Merge::Restricted},
    {.caption = u"Album",
     .width = 50,
     .align = Align::Left,
     .verticalCentre = true,
     .merge = Merge::Restricted},
    {.caption = u"Single",
     .width = 2,
     .align = Align::Centre,
     .verticalCentre = true,
     .merge = Merge::Always,
     .hide = Hide::Always},
    {.caption = u"Single",
     .width = 50,
     .align = Align::Left,
     .verticalCentre = true,
     .merge = Merge::Always},
    {.caption = u"Single", .width = 15, .align = Align::Left, .hide = Hide::Always},
    {.caption = u"Cover", .width = 15, .align = Align::Left, .hide = Hide::Always},
    {.caption = u"Son", .width = 2, .align = Align::Centre, .hide = Hide::Always},
    {.caption = u"Son", .width = 17, .align = Align::Left},
    {.caption = u"Son", .width = 17, .align = Align::Left, .hide = Hide::Always},
    {.caption = u"Durée", .width = 5, .align = Align::Right},
    {.caption = u"Artiste", .width = 20, .align = Align::Left, .verticalCentre = true},
    {.caption = u"Genre", .width = 20, .align = Align::Left, .verticalCentre = true},
    {.caption = u"Distributeur", .width = 15, .align = Align::Left, .verticalCentre = true},
    {.caption = u"Editeur", .width = 15, .align = Align::Left, .verticalCentre = true},
    {.caption = u"Label", .width = 15, .align = Align::Left, .verticalCentre = true},
    {.caption = u"Cover", .width = 6, .cell = Cell::Percent, .decimals = 2, .verticalCentre = true},
    {.caption = u"News", .width = 6, .cell = Cell::Percent, .decimals = 2, .verticalCentre = true},
    {.caption = u"Son", .width = 6, .cell = Cell::Percent, .decimals = 2},
    {.caption = u"Sélection", .width = 4, .cell = Cell::CheckBox},
    {.caption = u"Local", .width = 4, .cell = Cell::CheckBox, .hide = Hide::FromReset},
    {.caption = u"Fichier Son", .width = 20, .align = Align::Left, .hide = Hide::FromReset},
    {.caption = u"Fichier Cover", .width = 20, .align = Align::Left, .hide = Hide::FromReset},
    {.caption = u"Duration", .width = 10, .align = Align::Right, .hide = Hide::FromReset},
    {.caption = u"Auteur",
     .width = 15,
     .align = Align::Left,
     .verticalCentre = true,
     .merge = Merge::Always,
     .hide = Hide::Always},
    {.caption = u"Compositeur",
     .width = 15,
     .align = Align::Left,
     .verticalCentre = true,
     .merge = Merge::Always,
     .hide = Hide::Always},
    {.caption = u"Interprète",
     .width = 15,
     .align = Align::Left,
     .verticalCentre = true,
     .merge = Merge::Always,
     .hide = Hide::Always},
    {.caption = u"News", .width = 15, .align = Align::Left, .hide = Hide::Always},
    {.caption = u"Fichier News", .width = 20, .align = Align::Left, .hide = Hide::FromReset},
};
// Stops the build when an entry is added or removed without changing kByaColumnCount, which also
// sets the grid's column count. Two swapped entries still pass, since only the number is compared.
static_assert(std::size(kByaColumns) == kByaColumnCount);

}  // namespace

// The index goes into the spec and changes nothing else, so each index gets the same columns. The
// table has static storage and outlives the call, so a spec that refers to it stays valid.
GridColumns::GridSpec ByaGridLayout(int16_t gridIndex) {
    return {.control = "fpSpreadBya",
            .index = gridIndex,
            .tabCaption = nullptr,
            .columns = kByaColumns,
            .stretch = {ByaCol::Album, ByaCol::Title},
            .lastCountedColumn = ByaCol::Selected};
}

}  // namespace Lib_Tableur
