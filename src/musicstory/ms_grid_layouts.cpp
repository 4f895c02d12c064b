// The Music Story grids' column tables. Number cells show ids and disc and track numbers without
// digit grouping; the album pictures grid copies the artist pictures grid column for column.
#include "musicstory/ms_grid_layouts.h"

#include <cstring>

namespace Lib_Tableur {

namespace {

using GridColumns::Align;
using GridColumns::Cell;
using GridColumns::ColumnSpec;
using GridColumns::GridSpec;
using GridColumns::Hide;
using GridColumns::Merge;

// A column's place in the array is its number in the grid, counted from 1. Moving "Libellé" away
// from place 2 would make the stretch number in kMsGrids point to another column.
constexpr ColumnSpec kArtistsFound[] = {
    {.caption = u"Id", .width = 7, .align = Align::Right, .cell = Cell::Number},
    {.caption = u"Libellé", .width = 50, .align = Align::Left},
    {.caption = u"IPI", .width = 10, .align = Align::Left},
    {.caption = u"Type", .width = 10, .align = Align::Left},
    {.caption = u"First Name", .width = 20, .align = Align::Left},
    {.caption = u"Last Name", .width = 20, .align = Align::Left},
    {.caption = u"URL", .width = 40, .align = Align::Left},
    {.caption = u"Coeff. Actu",
     .width = 10,
     .align = Align::Left,
     .cell = Cell::Number,
     .decimals = 2,
     .grouping = true},
};

// Disc and track are centred here without a number cell, unlike the same pair in kTracks.
constexpr ColumnSpec kTitlesFound[] = {
    {.caption = u"Id", .width = 15, .align = Align::Right, .cell = Cell::Number},
    {.caption = u"Libellé", .width = 50, .align = Align::Left},
    {.caption = u"Version", .width = 10, .align = Align::Left},
    {.caption = u"Durée", .width = 10, .align = Align::Centre},
    {.caption = u"ISRC", .width = 25, .align = Align::Left},
    {.caption = u"Disc", .width = 6, .align = Align::Centre},
    {.caption = u"Track", .width = 6, .align = Align::Centre},
};

// The detail tables must keep the order of the texts that ArtistTabSpec::columns returns for the
// tab, because texts and captions meet by position only. A column added or moved here needs the
// same change there.
constexpr ColumnSpec kBiographies[] = {
    {.caption = u"Id", .width = 7, .align = Align::Right},
    {.caption = u"Résumé", .width = 50, .align = Align::Left},
    {.caption = u"Langue", .width = 8, .align = Align::Centre},
    {.caption = u"Auteur", .width = 20, .align = Align::Left},
    {.caption = u"Source", .width = 20, .align = Align::Left},
};

// The title and the URL have the same width of 50, but only column 2, the title, is the stretch
// column and takes the room left over.
constexpr ColumnSpec kAlbums[] = {
    {.caption = u"Id", .width = 7, .align = Align::Right},
    {.caption = u"Titre", .width = 50, .align = Align::Left},
    {.caption = u"URL", .width = 50, .align = Align::Left},
    {.caption = u"Label", .width = 15, .align = Align::Left},
    {.caption = u"Distributeur", .width = 15, .align = Align::Left},
    {.caption = u"Type", .width = 8, .align = Align::Left},
    {.caption = u"Format", .width = 8, .align = Align::Left},
    {.caption = u"Date", .width = 8, .align = Align::Centre},
};

// Columns 8 to 11 share the caption "Rôles", so code that fills or reads them has to go by number,
// not by caption.
constexpr ColumnSpec kTracks[] = {
    {.caption = u"Id", .width = 15, .align = Align::Right},
    {.caption = u"Titre", .width = 50, .align = Align::Left},
    {.caption = u"Version", .width = 30, .align = Align::Left},
    {.caption = u"Disc", .width = 4, .align = Align::Right, .cell = Cell::Number},
    {.caption = u"Piste", .width = 4, .align = Align::Right, .cell = Cell::Number},
    {.caption = u"Durée", .width = 8, .align = Align::Centre},
    {.caption = u"ISRC", .width = 12, .align = Align::Left},
    {.caption = u"Rôles", .width = 8, .align = Align::Left},
    {.caption = u"Rôles", .width = 8, .align = Align::Left},
    {.caption = u"Rôles", .width = 8, .align = Align::Left},
    {.caption = u"Rôles", .width = 8, .align = Align::Left},
};

// The id sits last and hidden, so it can be read from a row without being shown, and it sets no
// width. Title and content wrap, which is why this grid also lets the user resize its rows.
constexpr ColumnSpec kNews[] = {
    {.caption = u"Année", .width = 5, .align = Align::Left, .merge = Merge::Always},
    {.caption = u"Date", .width = 7, .align = Align::Left},
    {.caption = u"Titre", .width = 50, .align = Align::Left, .wordWrap = true},
    {.caption = u"Contenu", .width = 100, .align = Align::Left, .wordWrap = true},
    {.caption = u"Id", .hide = Hide::Always},
};

// The URL is column 2 here, while kAlbumReviews has a source column before it and its URL in
// column 3. The two tables therefore need different stretch numbers.
constexpr ColumnSpec kInformations[] = {
    {.caption = u"Id", .width = 10, .align = Align::Right},
    {.caption = u"URL", .width = 100, .align = Align::Left},
    {.caption = u"Auteur", .width = 20, .align = Align::Left},
    {.caption = u"Copyright", .width = 20, .align = Align::Left},
    {.caption = u"Licence", .width = 20, .align = Align::Left},
};

// Shared by the artist pictures grid and the album pictures grid.
constexpr ColumnSpec kPictures[] = {
    {.caption = u"Id", .width = 7, .align = Align::Right},
    {.caption = u"Source", .width = 7, .align = Align::Right},
    {.caption = u"URL", .width = 60, .align = Align::Left},
    {.caption = u"L*H", .width = 5, .align = Align::Right},
    {.caption = u"L*H", .width = 5, .align = Align::Right},
    {.caption = u"Mime", .width = 10, .align = Align::Left},
    {.caption = u"Copyright", .width = 15, .align = Align::Left},
    {.caption = u"Licence", .width = 15, .align = Align::Left},
    {.caption = u"Visualiser l'image", .width = 15, .align = Align::Centre, .cell = Cell::Picture},
};

// The stretch column is the URL in column 3, although the title starts out wider, at 70 against
// 60.
constexpr ColumnSpec kVideos[] = {
    {.caption = u"Id", .width = 11, .align = Align::Left},
    {.caption = u"Titre", .width = 70, .align = Align::Left},
    {.caption = u"URL", .width = 60, .align = Align::Left},
    {.caption = u"Auteur", .width = 10, .align = Align::Right},
    {.caption = u"Description", .width = 25, .align = Align::Right},
};

// Column 1 holds the outlet's origin, so the id is in column 2, not in column 1 as in most detail
// tables. The selection columns of the tab's ArtistTabSpec have to follow this.
constexpr ColumnSpec kNetworks[] = {
    {.caption = u"Origine", .width = 15, .align = Align::Left},
    {.caption = u"Id", .width = 15, .align = Align::Left},
    {.caption = u"Nom", .width = 40, .align = Align::Left},
    {.caption = u"URL", .width = 70, .align = Align::Left},
};

// There is no name column as in kNetworks, so the URL moves from column 4 to column 3 and the
// stretch number with it.
constexpr ColumnSpec kShops[] = {
    {.caption = u"Origine", .width = 15, .align = Align::Left},
    {.caption = u"Id", .width = 15, .align = Align::Left},
    {.caption = u"URL", .width = 70, .align = Align::Left},
};

// "Nom" heads both column 2 and column 6, and "Rôle" heads columns 7 to 10. A lookup by caption
// would be ambiguous here, so columns must be addressed by number.
constexpr ColumnSpec kAlbumPeople[] = {
    {.caption = u"Id", .width = 7, .align = Align::Right},
    {.caption = u"Nom", .width = 30, .align = Align::Left},
    {.caption = u"Type", .width = 10, .align = Align::Left},
    {.caption = u"URL", .width = 60, .align = Align::Left},
    {.caption = u"Prénom", .width = 10, .align = Align::Left},
    {.caption = u"Nom", .width = 10, .align = Align::Left},
    {.caption = u"Rôle", .width = 10, .align = Align::Left},
    {.caption = u"Rôle", .width = 10, .align = Align::Left},
    {.caption = u"Rôle", .width = 10, .align = Align::Left},
    {.caption = u"Rôle", .width = 10, .align = Align::Left},
};

// Hit and Focus, columns 6 and 7, are check boxes and leave the alignment at the default of
// ColumnSpec. Disc and track follow them as number cells in columns 8 and 9.
constexpr ColumnSpec kAlbumRecordings[] = {
    {.caption = u"Id", .width = 7, .align = Align::Right},
    {.caption = u"Titre", .width = 50, .align = Align::Left},
    {.caption = u"Sous titre", .width = 20, .align = Align::Left},
    {.caption = u"Durée", .width = 7, .align = Align::Centre},
    {.caption = u"ISRC", .width = 13, .align = Align::Left},
    {.caption = u"Hit", .width = 4, .cell = Cell::CheckBox},
    {.caption = u"Focus", .width = 4, .cell = Cell::CheckBox},
    {.caption = u"Disc", .width = 4, .align = Align::Right, .cell = Cell::Number},
    {.caption = u"Piste", .width = 4, .align = Align::Right, .cell = Cell::Number},
};

// The two date columns, 4 and 5, are centred and stand before the label, whereas kAlbums has its
// single date last. The order of one table cannot be reused for the other.
constexpr ColumnSpec kAlbumReleases[] = {
    {.caption = u"Id", .width = 7, .align = Align::Right},
    {.caption = u"Titre", .width = 50, .align = Align::Left},
    {.caption = u"URL", .width = 50, .align = Align::Left},
    {.caption = u"Release", .width = 10, .align = Align::Centre},
    {.caption = u"Publication", .width = 10, .align = Align::Centre},
    {.caption = u"Label", .width = 10, .align = Align::Left},
    {.caption = u"Distributeur", .width = 10, .align = Align::Left},
    {.caption = u"Support", .width = 6, .align = Align::Left},
    {.caption = u"Type", .width = 6, .align = Align::Left},
    {.caption = u"Format", .width = 6, .align = Align::Left},
};

// Six columns, with the URL third: that is the number given as the stretch column in
// kMsAlbumGrids.
constexpr ColumnSpec kAlbumReviews[] = {
    {.caption = u"Id", .width = 7, .align = Align::Right},
    {.caption = u"Source", .width = 10, .align = Align::Left},
    {.caption = u"URL", .width = 50, .align = Align::Left},
    {.caption = u"Auteur", .width = 20, .align = Align::Left},
    {.caption = u"Copyright", .width = 20, .align = Align::Left},
    {.caption = u"Licence", .width = 20, .align = Align::Left},
};

// One stretch column; the stretch rule counts every column but the news grid's hidden id.
constexpr GridSpec Grid(const char* control, int index, const char16_t* tab,
                        std::span<const ColumnSpec> columns, int stretch,
                        bool userResizableRows = false) {
    // The spec keeps only a view of the column array and the pointers to its texts, so the array
    // must live as long as the spec, as the constants above do. The counted columns default to the
    // whole array: 8 for kArtistsFound. Stretch numbers count from 1, so 2 means the second entry.
    return {.control = control,
            .index = index,
            .tabCaption = tab,
            .columns = columns,
            .stretch = {stretch, 0},
            .lastCountedColumn = static_cast<int>(columns.size()),
            .userResizableRows = userResizableRows};
}

// The general rule would count all five columns of kNews. Setting the last counted column to 4
// leaves the hidden id out of the width sum, so "Contenu", column 4, gets the full room that is
// left. A visible column added before the id would need this number raised.
constexpr GridSpec NewsGrid() {
    GridSpec grid = Grid("fpSpreadMSDetail", 3, u"Timeline", kNews, 4, true);
    grid.lastCountedColumn = 4;
    return grid;
}

// The index is the item of the control array and, for fpSpreadMSDetail, the tab number from 0 to
// 8. InitGeneralTableurMS lays the grids out in this order, but MsGridLayout searches by control
// and index, so the position itself carries no meaning.
constexpr GridSpec kMsGrids[] = {
    Grid("fpSpreadMS", 0, nullptr, kArtistsFound, 2),
    Grid("fpSpreadMS", 1, nullptr, kTitlesFound, 2),
    Grid("fpSpreadMSDetail", 0, u"Biographie", kBiographies, 2),
    Grid("fpSpreadMSDetail", 1, u"Albums", kAlbums, 2),
    Grid("fpSpreadMSDetail", 2, u"Titres", kTracks, 2),
    NewsGrid(),
    Grid("fpSpreadMSDetail", 4, u"Presse", kInformations, 2, true),
    Grid("fpSpreadMSDetail", 5, u"Photos", kPictures, 3),
    Grid("fpSpreadMSDetail", 6, u"YouTube", kVideos, 3),
    Grid("fpSpreadMSDetail", 7, u"Réseaux sociaux", kNetworks, 4),
    Grid("fpSpreadMSDetail", 8, u"Réseaux commerciaux", kShops, 3),
};

// The indices start again at 0 because this is a control array of its own. The first row uses
// kPictures, so a change to that table alters the artist's photo grid too.
constexpr GridSpec kMsAlbumGrids[] = {
    Grid("fpSpreadMSDetailAlbum", 0, u"Pochette", kPictures, 3),
    Grid("fpSpreadMSDetailAlbum", 1, u"Artistes", kAlbumPeople, 4),
    Grid("fpSpreadMSDetailAlbum", 2, u"Titres", kAlbumRecordings, 2),
    Grid("fpSpreadMSDetailAlbum", 3, u"Releases", kAlbumReleases, 2),
    Grid("fpSpreadMSDetailAlbum", 4, u"Presse", kAlbumReviews, 3),
};

}  // namespace

// The span looks into a constant table that lives for the whole run, so callers may keep it or
// pointers to its entries.
std::span<const GridColumns::GridSpec> MsGridLayouts() {
    return kMsGrids;
}

std::span<const GridColumns::GridSpec> MsAlbumGridLayouts() {
    return kMsAlbumGrids;
}

// Returns the layout of one grid, or null for a pair in neither list, so the caller has to test
// the result. The control name must not be null, as strcmp reads it.
const GridColumns::GridSpec* MsGridLayout(const char* control, int index) {
    // The loop copies only the two spans, not the tables, so the address returned points into the
    // constant arrays and stays valid after the loop.
    for (auto grids : {MsGridLayouts(), MsAlbumGridLayouts()}) {
        for (const GridSpec& grid : grids) {
            // Index 3 exists in both lists, so the name decides. The whole name is compared:
            // "fpSpreadMSDetail" does not match "fpSpreadMSDetailAlbum", although it is the start
            // of it.
            if (grid.index == index && std::strcmp(grid.control, control) == 0) return &grid;
        }
    }
    return nullptr;
}

}  // namespace Lib_Tableur
