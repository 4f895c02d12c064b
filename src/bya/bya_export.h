// The export of the Bya selection to the production program: each selected title's sound, detail,
// cover and news copied into the export folder under the title's export name, the names listed
// in the export INI, and the production program told on every active send row to import it.
#pragma once

#include <QString>
#include <cstdint>

class QComboBox;
class QWidget;
namespace Grid {
class SpreadGrid;
class SpreadModel;
}  // namespace Grid
namespace PropertyGrid {
class Grid;
}

namespace Lib_Bya {

// What the main window lends the export; it registers them once created and empties them before
// they go.
struct ByaExportLinks {
    Grid::SpreadGrid* results = nullptr;
    Grid::SpreadGrid* selection = nullptr;
    QComboBox* folders = nullptr;
    PropertyGrid::Grid* detailSheet = nullptr;
    QWidget* owner = nullptr;
};
void RegisterExport(const ByaExportLinks& links);

// "Importer": exports every row of the selection grid, one title after the other, waiting for
// each download with the event loop running. A second call while one runs is refused.
void ImportFromByaExport2Production();

// The export name of a title from its detail file: the "name" of the last "file" element that
// has one, kept to a bare file name of safe characters; else the detail file's own name.
QString NomFichierExport(const QString& detailFile);

// "Purger": every row of the selection grid goes, and its title is unticked on every sheet of
// the result grid.
void PurgeSelection(Grid::SpreadModel& results, Grid::SpreadModel& selection);

// How long the export waits for each answer (60000 ms); tests shorten it. Returns the wait
// replaced.
int32_t SetExportWaitMs(int32_t ms);

}  // namespace Lib_Bya
