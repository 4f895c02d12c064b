// The reader of the Bya list answers (news and searches): one answer becomes one page of the result
// grid, a row per title and a further row per further sound format, album by album in colours,
// with the formats met offered in the format list. It fills a grid model and a list of texts, so
// the reading rules work without a window; ParseDataListXML with a combo box is the Bya page's
// entry.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "bya/bya_answer_xml.h"
#include "state/bya_state.h"

class QComboBox;

namespace Grid {
class SpreadModel;
}

namespace Lib_Bya {

// Where one reading goes. The album (ByaState.album) counts and last id start afresh with every
// reading; the first row and colour of the current album last until the next album change.
struct ByaListTarget {
    Grid::SpreadModel& grid;  // result grid 0: its working sheet is emptied and refilled
    QStringList& formats;     // the entries of the format list, "Tous les formats" first
    int selectedFormat = 0;   // the list's chosen entry (-1: none); the reader never changes it
    ByaListAlbum& album;
    QString workFolder;  // the Bya work folder, where cover, news and sound files may already be
};

// Reads the list answer file path into the target. A missing or empty file shows "Fichier non
// trouvé:" and leaves the sheet empty; a file that is not XML leaves it empty silently. New
// format labels are appended to target.formats.
AnswerFile ParseDataListXML(const QString& path, ByaListTarget& target);

// The same on the Bya page's format combo: new labels are appended to it, its choice is kept
// and no choice event is raised.
AnswerFile ParseDataListXML(const QString& path, Grid::SpreadModel& grid, QComboBox& formats,
                            ByaListAlbum& album, const QString& workFolder);

}  // namespace Lib_Bya
