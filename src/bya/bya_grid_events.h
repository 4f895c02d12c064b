// The rules behind the Bya grids' clicks and row changes: which row becomes the current title,
// when its detail is asked for, what the pre-listening takes from a row, and how ticking
// "Sélection" keeps one selection row per title. The Bya page's handlers call them.
#pragma once

#include <QString>
#include <cstdint>

namespace Grid {
class SpreadModel;
}
namespace Net {
class HttpClient;
}

namespace Lib_Bya {

// Makes row of the result grid's working sheet the current title: ByaGridRow is the row,
// ByaCoverRow and ByaNewsRow the first row of its release block (same column 1).
void CurrentTitle(const Grid::SpreadModel& results, int row);

// Asks for the detail of row's title unless it is the one last asked for or found: at once from
// the work folder when its file is there, else from the service while the session is open. The
// title's ids become the current ones only then, so a title not asked for is asked for on the
// next click. The request goes through http.
void DetailRequest(Net::HttpClient& http, const Grid::SpreadModel& results, int row,
                   const QString& label);

// The pre-listening's sound from row: ByaSoundFile and PreListenLength; returns the title for
// the pre-listening label.
QString PreListenFields(const Grid::SpreadModel& grid, int row);

// A "Duration" cell as whole milliseconds: its leading number to the nearest (halves to even), 0
// when it holds none or one beyond 32 bits.
int32_t LengthMs(const QString& cell);

// True when the two rows hold the same title: the same detail id, or, without one, the same
// release, track and sound (rows without an id are never taken for another title).
bool SameTitle(const Grid::SpreadModel& a, int rowA, const Grid::SpreadModel& b, int rowB);

// A click on "Sélection" of row of the result grid's working sheet: toggles it; ticked, the
// title's other rows on that sheet are unticked and the row's copy replaces the title's row in
// the selection grid; unticked, the title leaves the selection grid.
void ToggleResultSelection(Grid::SpreadModel& results, Grid::SpreadModel& selection, int row);

// A click on "Sélection" of row of the selection grid: the row leaves it and its title is
// unticked on every sheet of the result grid, whose shown sheet is the working one afterwards.
void DropSelection(Grid::SpreadModel& results, Grid::SpreadModel& selection, int row);

}  // namespace Lib_Bya
