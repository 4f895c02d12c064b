// The Bya export folders kept between runs in [ImportBya]: what a save writes, that no folder past
// the tenth is written, that keys past the list's end stay, and what a start reads back.
#include <gtest/gtest.h>

#include <QDir>

#include "bya/bya_export_folders.h"
#include "core/settings_files.h"
#include "state/program_state.h"
#include "support/temp_site.h"
#include "system/ini.h"

namespace {

QString SettingsIni() {
    return Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini"));
}

// The first key has no number, so the tenth and last folder is under Dossier_9.
QString Key(int index) {
    return index == 0 ? QStringLiteral("Dossier") : QStringLiteral("Dossier_%1").arg(index);
}

// The default tells a key that is not in the file from one stored blank.
QString Stored(int index) {
    return Lib_Systeme::LectureIni(SettingsIni(), QStringLiteral("ImportBya"), Key(index),
                                   QStringLiteral("<none>"));
}

// Writes a key directly, without SaveExportFolders, so that a test can set up lists a save might
// not leave.
void Store(int index, const QString& folder) {
    Lib_Systeme::EcritureIni(SettingsIni(), QStringLiteral("ImportBya"), Key(index), folder);
}

QStringList Folders(int count) {
    QStringList folders;
    for (int i = 0; i < count; ++i) folders << QStringLiteral("C:\\Export%1\\").arg(i);
    return folders;
}

// The save writes Dossier, Dossier_1 and Dossier_2; the folder stored beforehand under Dossier_3
// is neither overwritten nor removed.
TEST(ExportFolders, ASaveWritesTheListAndLeavesOlderKeysPastItsEnd) {
    TempSite site;
    Store(3, QStringLiteral("C:\\Older\\"));
    Lib_Bya::SaveExportFolders(Folders(3));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Stored(i), Folders(3)[i]);
    EXPECT_EQ(Stored(3), QStringLiteral("C:\\Older\\"));
}

// Of twelve folders, indexes 0 to 9 are written, and the two beyond leave no key at all rather
// than a blank one.
TEST(ExportFolders, OnlyTheTenFoldersAStartReadsAreKept) {
    TempSite site;
    Lib_Bya::SaveExportFolders(Folders(12));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Stored(i), Folders(12)[i]);
    EXPECT_EQ(Stored(10), QStringLiteral("<none>"));
    EXPECT_EQ(Stored(11), QStringLiteral("<none>"));
    EXPECT_EQ(Lib_Bya::ReadExportFolders(), Folders(10));
}

// Two spaces count as blank and end the list, so the folder stored after them is not returned
// although its key is there.
TEST(ExportFolders, AStartReadsUpToTheFirstBlankFolder) {
    TempSite site;
    Store(0, QStringLiteral("C:\\First\\"));
    Store(1, QStringLiteral("C:\\Second\\"));
    Store(2, QStringLiteral("  "));
    Store(3, QStringLiteral("C:\\Beyond\\"));
    EXPECT_EQ(Lib_Bya::ReadExportFolders(),
              (QStringList{QStringLiteral("C:\\First\\"), QStringLiteral("C:\\Second\\")}));
    // The test only stored the path, so it is the read that made the folder on disk.
    EXPECT_TRUE(QDir(site.Native(QStringLiteral("C:\\First\\"))).exists());
}

// The fallback is returned as a list of one, and the read makes its folder too, parents included.
TEST(ExportFolders, WithoutKeysTheProductionImportFolderIsTheOneFolderAndIsMade) {
    TempSite site;
    const QString import =
        Program.RootFolder + QStringLiteral("Local\\KX7_Production\\Import\\Bya\\");
    EXPECT_EQ(Lib_Bya::ReadExportFolders(), QStringList{import});
    EXPECT_TRUE(QDir(site.Native(import)).exists());
}

}  // namespace
