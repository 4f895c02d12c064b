// The export folders of the Bya export bar as the settings INI keeps them between runs: section
// [ImportBya], "Dossier" and then "Dossier_1" to "Dossier_9", so at most ten folders come back.
#pragma once

#include <QStringList>

namespace Lib_Bya {

inline constexpr int kExportFolderCount = 10;

// The kept folders: "Dossier" first (by default the production program's import folder, made
// when missing), then the further ones in number order up to the first blank one.
QStringList ReadExportFolders();

// Writes the list back, its first ten folders only: a folder past the tenth would never be read
// again. Keys past the list's end stay as they are in the file.
void SaveExportFolders(const QStringList& folders);

}  // namespace Lib_Bya
