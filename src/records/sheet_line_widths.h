// How many characters each typed text line of the artist and track sheets takes: the width of the
// record field that stores its value. A sheet never lets the user type more, so that the save
// never cuts a text behind the user's back.
#pragma once

#include <cstdint>
#include <span>

#include "database/records_music.h"
#include "records/track_record_columns.h"

namespace PropertyGrid {
class Grid;
}

namespace Lib_PropertyGrid {

struct LineWidth {
    int16_t id;
    int width;
};

inline constexpr LineWidth kArtistLineWidths[] = {
    {2002, ArtistRecord::Label.width},
    {2001, ArtistRecord::SortLabel.width},
    {2003, ArtistRecord::ExportLabel.width},
    {2004, ArtistRecord::WebSite.width},
};

inline constexpr int kClassificationWidth =
    TrackRecord::Classifications.width / TrackRecord::Classifications.count;
inline constexpr LineWidth kTrackLineWidths[] = {
    {1005, TrackRecord::Title.width},
    {1006, TrackColumns::kInfoExportLabelWidth},
    {1007, TrackRecord::Version.width},
    {1234, TrackRecord::ReleaseYear.width},
    {1261, kClassificationWidth},
    {1262, kClassificationWidth},
    {1263, kClassificationWidth},
    {1301, TrackColumns::kInfoWebTextWidth},
    {1302, TrackColumns::kInfoWebTextWidth},
};

// Gives each line of widths found on the grid its length.
void LimitLineLengths(PropertyGrid::Grid& grid, std::span<const LineWidth> widths);

}  // namespace Lib_PropertyGrid
