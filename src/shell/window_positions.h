// The left and top of the windows that keep their place between runs, restored when a window
// loads and saved when it unloads, in twips in the [FrmPos] section of the positions file
// (core/settings_files.h names the file).
#pragma once

#include <QString>

class QWidget;

namespace Lib_Public {

// Restores and saves the window's left and top under its objectName(). A non-blank suffix
// becomes "_" + suffix, written back to the caller's variable.
void PositionFeuille(QWidget* window, QString& suffix);
void PositionFeuilleSauvegarde(QWidget* window, QString& suffix);

}  // namespace Lib_Public
