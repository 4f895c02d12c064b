// The opener of the note windows: one window per note file, brought forward when it is open
// already, so that two windows never write the same file over each other.
#pragma once

#include <QString>

class FrmNote;
class QWidget;

namespace Lib_Records {

// Opens the note window of file (Windows form), owned by owner, with title as its caption and
// the artist and track ids in its hidden labels, then shows it. A file already open in a note
// window brings that window forward untouched rather than opening a second one. Nothing opens for
// a blank path, nor for a missing file unless openIfMissing. Returns the window shown, or null.
FrmNote* AfficherNote(QWidget* owner, const QString& title, const QString& file, bool openIfMissing,
                      const QString& artistId, const QString& trackId);

}  // namespace Lib_Records
