// The [ImportBya] section of bya_export_folders.h, read at start-up and written at shutdown.
#include "bya/bya_export_folders.h"

#include <algorithm>

#include "core/settings_files.h"
#include "state/program_state.h"
#include "system/folders.h"
#include "system/ini.h"
#include "system/ini_writes.h"

namespace Lib_Bya {

namespace {

// Maps the list of export folders onto the numbered keys of one INI section and back. Reading and
// writing both take the file from SettingsIni and each key from KeyOf, so position i in the list
// and its key always agree.
const QString kSection = QStringLiteral("ImportBya");

QString SettingsIni() {
    return Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini"));
}

QString KeyOf(int index) {
    return index == 0 ? QStringLiteral("Dossier") : QStringLiteral("Dossier_%1").arg(index);
}

}  // namespace

QStringList ReadExportFolders() {
    const QString file = SettingsIni();
    const QString first = Lib_Systeme::LectureIni(
        file, kSection, KeyOf(0),
        Program.RootFolder + QStringLiteral("Local\\KX7_Production\\Import\\Bya\\"));
    QStringList folders{first};
    // A blank first folder is not created but still stays in the list, so the list never comes
    // back empty.
    if (!first.trimmed().isEmpty()) Lib_Systeme::VerificationEtCreationRepertoire(first, true);
    for (int i = 1; i < kExportFolderCount; ++i) {
        const QString folder = Lib_Systeme::LectureIni(file, kSection, KeyOf(i), QString());
        // With "Dossier_1" blank and "Dossier_2" filled, only "Dossier" comes back.
        if (folder.trimmed().isEmpty()) break;
        folders << folder;
    }
    return folders;
}

void SaveExportFolders(const QStringList& folders) {
    const QString file = SettingsIni();
    const int count = std::min(int(folders.size()), kExportFolderCount);
    Lib_Systeme::IniWrites writes;
    for (int i = 0; i < count; ++i) writes.Write(file, kSection, KeyOf(i), folders[i]);
    writes.Log();
}

}  // namespace Lib_Bya
