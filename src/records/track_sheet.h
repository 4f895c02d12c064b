// The track sheet of the Music Story tab: a display of the track edit record, rebuilt whole from
// the record and the options' music settings each time a track command changed the record.
#pragma once

#include <cstdint>

class MusicLabels;
struct TrackEditData;
namespace PropertyGrid {
class Grid;
}

namespace Lib_Records {
class RecordView;
}

namespace Lib_PropertyGrid {

// Rebuilds the view's track sheet from TrackEditBuffer on CurrentBase and CurrentStation, with
// the options dialog's music settings and TrackSheetVariant.
void InitGeneralPropertyGridMuSique_01_Morceau(Lib_Records::RecordView& view);

// What one rebuild reads and writes.
struct TrackSheetBuild {
    PropertyGrid::Grid& grid;
    TrackEditData& track;
    const MusicLabels& labels;
    int variant = 1;  // TrackSheetVariant: 1, 2 or 3
    int16_t base = 0;
    int16_t station = 1;
};

// The whole rebuild of one grid.
void BuildTrackSheet(TrackSheetBuild& build);
// Its parts, in sheet order: from "Couleur, Puissance, Style, Type, Tempo" to "Association", then
// from "Internet" to "Fichier son".
void AddTrackCriteriaCategories(TrackSheetBuild& build);
void AddTrackInternetCategories(TrackSheetBuild& build);

}  // namespace Lib_PropertyGrid
