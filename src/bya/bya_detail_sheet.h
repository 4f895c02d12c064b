// The Bya detail sheet: the lines read from a title's detail answer shown on the property sheet of
// the Bya page, the sheet scrolled back to where it was. FileXMLParse is what the Bya timer calls
// with the detail file of the current title or of a title being exported.
#pragma once

#include <QString>
#include <vector>

#include "bya/bya_detail_reader.h"

namespace PropertyGrid {
class Grid;
}

namespace Lib_Bya {

// Empties the sheet and shows categories on it, read-only, with the help pane switched on; the
// scroll position is the same afterwards.
void ShowDetailSheet(PropertyGrid::Grid& sheet, const std::vector<DetailCategory>& categories);

// Reads the detail file and shows it on the sheet. A missing or empty file shows "Fichier non
// trouvé:" and a file that is not XML nothing; in both cases the sheet keeps what it showed.
AnswerFile FileXMLParse(const QString& path, PropertyGrid::Grid& sheet);

}  // namespace Lib_Bya
