// The export of the Bya selection to the production program: each selected title's sound, detail,
// cover and news copied into the export folder under the title's export name, the names listed
// in the export INI, and the production program told on every active send row to import it.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;
namespace Grid {
class SpreadGrid;
class SpreadModel;
}  // namespace Grid
namespace Net {
class HttpClient;
}
namespace PropertyGrid {
class Grid;
}

namespace Lib_Bya {

// "Importer": exports every row of the selection grid into folder, one title after the other,
// fetching through http what the work folder lacks and waiting for each download with the event
// loop running; owner is the window the file copies report to. A second call while one runs is
// refused.
void ImportFromByaExport2Production(Net::HttpClient& http, Grid::SpreadGrid& selection,
                                    const QString& folder, QWidget* owner);

// Every tick of an open session, last: the detail (shown on detailSheet), cover and news of the
// title being exported.
void ExportStep(PropertyGrid::Grid& detailSheet);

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
