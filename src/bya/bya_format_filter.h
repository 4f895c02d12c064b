// The sound-format filter of the Bya result grid: which rows a choice of the format list shows,
// applied to one row (the list reader, as it adds rows) or to every page (a new choice). Kept
// apart from the window so the rule works on a bare grid model.
#pragma once

#include <QString>

namespace Grid {
class SpreadModel;
}

namespace Lib_Bya {

// Entry 0 of the format list: every row shows.
inline const QString kAllFormats = QStringLiteral("Tous les formats");

// Whether a row whose format column holds rowFormat shows while the list's entry chosenIndex,
// holding chosenFormat, is chosen. An index below 1 ("Tous les formats", or nothing chosen) shows
// every row; otherwise only the rows of exactly that format (same characters, same case) show.
bool FormatShown(int chosenIndex, const QString& chosenFormat, const QString& rowFormat);

// Shows or hides every row of every sheet of the result grid by FormatShown, with repainting held
// until the end; the shown sheet is the working sheet afterwards.
void FilterFormats(Grid::SpreadModel& grid, int chosenIndex, const QString& chosenFormat);

}  // namespace Lib_Bya
