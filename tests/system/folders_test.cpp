// The folder checks on real folders: creation level by level, the log lines of a level that
// cannot be made, the answers remembered for the run (compared as whole paths), network paths
// and administrative shares.
#include "system/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "support/temp_site.h"

namespace {

using Lib_Systeme::FolderFound;
using Lib_Systeme::VerificationEtCreationRepertoire;

// A regular file where a folder would be: no level below it can be made, even by root.
void PutFile(const QString& native) {
    QDir().mkpath(QFileInfo(native).absolutePath());
    QFile file(native);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
}

bool IsDir(const QString& native) {
    return QFileInfo(native).isDir();
}

TEST(Folders, AMissingFolderIsCreatedAndThenRememberedAsFound) {
    TempSite site;
    const QString folder = QStringLiteral("C:\\Work\\Sons\\Rock\\");
    EXPECT_TRUE(FolderFound(folder));
    EXPECT_TRUE(IsDir(site.Native(folder)));
    EXPECT_TRUE(site.LogLines().isEmpty());

    // Remembered: the disk is not asked again.
    ASSERT_TRUE(QDir(site.Native(QStringLiteral("C:\\Work\\"))).removeRecursively());
    EXPECT_TRUE(FolderFound(folder));
    EXPECT_FALSE(IsDir(site.Native(folder)));
}

TEST(Folders, AnExistingFileCountsAsFound) {
    TempSite site;
    PutFile(site.Native(QStringLiteral("C:\\Data\\Zones.ini")));
    EXPECT_TRUE(FolderFound(QStringLiteral("C:\\Data\\Zones.ini")));
}

TEST(Folders, ABlankFolderIsNotFoundAndNotRemembered) {
    TempSite site;
    EXPECT_FALSE(FolderFound(QString()));
    EXPECT_FALSE(FolderFound(QStringLiteral("   ")));
    EXPECT_TRUE(site.LogLines().isEmpty());
}

TEST(Folders, ARememberedAnswerIgnoresCaseAndATrailingBackslash) {
    TempSite site;
    ASSERT_TRUE(FolderFound(QStringLiteral("C:\\Work\\Sons\\")));
    ASSERT_TRUE(QDir(site.Native(QStringLiteral("C:\\Work\\"))).removeRecursively());
    PutFile(site.Native(QStringLiteral("C:\\Work")));  // nothing could be made there now
    for (const char* same : {"C:\\Work\\Sons", "c:\\work\\SONS\\", "C:\\WORK\\sons"}) {
        EXPECT_TRUE(FolderFound(QString::fromLatin1(same))) << same;
    }
}

TEST(Folders, ARememberedAnswerCoversOnlyTheWholePath) {
    TempSite site;
    ASSERT_TRUE(FolderFound(QStringLiteral("C:\\Work\\Sons\\")));

    // Shorter texts contained in the found folder are folders of their own: tested, and made.
    for (const char* other : {"C:\\Work\\Son", "C:\\Work\\Sons\\Ro", "C:\\Wor"}) {
        const QString folder = QString::fromLatin1(other);
        EXPECT_FALSE(IsDir(site.Native(folder))) << other;
        EXPECT_TRUE(FolderFound(folder)) << other;
        EXPECT_TRUE(IsDir(site.Native(folder))) << other;
    }

    // Likewise a folder whose text is inside one remembered as missing.
    PutFile(site.Native(QStringLiteral("C:\\Media")));
    EXPECT_FALSE(FolderFound(QStringLiteral("C:\\Media\\Sons\\")));
    ASSERT_TRUE(QFile::remove(site.Native(QStringLiteral("C:\\Media"))));
    EXPECT_TRUE(FolderFound(QStringLiteral("C:\\Media\\Son")));
    EXPECT_FALSE(FolderFound(QStringLiteral("C:\\Media\\Sons\\")));  // still remembered
}

TEST(Folders, AFolderThatCannotBeMadeIsLoggedOnceAndStaysMissing) {
    TempSite site;
    PutFile(site.Native(QStringLiteral("C:\\Blocked")));
    const QString folder = QStringLiteral("C:\\Blocked\\Sub\\Deep\\");
    EXPECT_FALSE(FolderFound(folder));
    const QStringList lines = site.LogLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(
        QStringLiteral("Err: 76: Folder not found: C:\\Blocked\\Sub\\Deep\\ |Source: "
                       "Lib_Systeme:VerificationEtCreationRepertoire:")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(":Folder 'C:\\Blocked\\Sub\\' not found")));

    // Missing for the rest of the run, even once it could be made.
    ASSERT_TRUE(QFile::remove(site.Native(QStringLiteral("C:\\Blocked"))));
    EXPECT_FALSE(FolderFound(folder));
    EXPECT_EQ(site.LogLines().size(), 2);

    // A new run tests it again.
    Program.FolderMemory = FolderMemoryRecord();
    EXPECT_TRUE(FolderFound(folder));
    EXPECT_TRUE(IsDir(site.Native(folder)));
}

TEST(Folders, ALevelThatExistsButIsNoFolderGivesError75) {
    TempSite site;
    // A dangling link: the level is absent to a probe, yet its name is taken.
    const QString link = site.Native(QStringLiteral("C:\\Dangling"));
    QDir().mkpath(QFileInfo(link).absolutePath());
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(link).constData()), 0);
    VerificationEtCreationRepertoire(QStringLiteral("C:\\Dangling\\Sub\\"), true);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Err: 75: Folder not found: C:\\Dangling\\Sub\\ "
                                               "|Source: "
                                               "Lib_Systeme:VerificationEtCreationRepertoire:"))
                  .size(),
              1);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Folder 'C:\\Dangling\\' not found")).size(), 1);
}

TEST(Folders, TheMissingLevelLineIsWrittenOnlyWhenAskedAndOnlyOncePerRun) {
    TempSite site;
    PutFile(site.Native(QStringLiteral("C:\\Blocked")));
    VerificationEtCreationRepertoire(QStringLiteral("C:\\Blocked\\A\\"), false);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Err: 76: ")).size(), 1);
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Folder '")).isEmpty());

    // The level was noted all the same: asked for now, its line is not written; the walk goes
    // on to the next level, which is new.
    VerificationEtCreationRepertoire(QStringLiteral("C:\\Blocked\\A\\B\\"), true);
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Folder 'C:\\Blocked\\A\\' not found")).isEmpty());
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Folder 'C:\\Blocked\\A\\B\\' not found")).size(),
              1);
}

TEST(Folders, TheSameFolderTwiceInARowIsWalkedOnce) {
    TempSite site;
    PutFile(site.Native(QStringLiteral("C:\\Blocked")));
    const QString folder = QStringLiteral("C:\\Blocked\\A\\");
    VerificationEtCreationRepertoire(folder, true);
    const qsizetype after = site.LogLines().size();
    EXPECT_EQ(after, 2);
    VerificationEtCreationRepertoire(folder, true);
    EXPECT_EQ(site.LogLines().size(), after);

    // Cleaned first: the same folder written differently is still the same.
    VerificationEtCreationRepertoire(QStringLiteral("C:\\Blocked\\A"), true);
    EXPECT_EQ(site.LogLines().size(), after);
}

TEST(Folders, TheFolderNameIsCleanedBeforeItIsMade) {
    TempSite site;
    VerificationEtCreationRepertoire(QStringLiteral("C:\\Mes Sons\\Rock/Pop*\\"), true);
    EXPECT_TRUE(IsDir(site.Native(QStringLiteral("C:\\Mes Sons\\Rock Pop\\"))));
    VerificationEtCreationRepertoire(QStringLiteral("  "), true);
    EXPECT_TRUE(site.LogLines().isEmpty());
}

TEST(Folders, ANetworkFolderIsMadeBelowItsShareOnly) {
    TempSite site;
    QDir().mkpath(site.Root() + QStringLiteral("/unc/server/share"));
    VerificationEtCreationRepertoire(QStringLiteral("\\\\server\\share\\new\\deeper\\"), true);
    EXPECT_TRUE(IsDir(site.Root() + QStringLiteral("/unc/server/share/new/deeper")));
    EXPECT_TRUE(site.LogLines().isEmpty());

    // A missing share is never made: it fails as the attempt to make it would, with the reason,
    // and it is the level reported.
    VerificationEtCreationRepertoire(QStringLiteral("\\\\server\\gone\\new\\"), true);
    EXPECT_FALSE(QFileInfo::exists(site.Root() + QStringLiteral("/unc/server/gone")));
    const QStringList lines = site.LogLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(
        QStringLiteral("Err: 76: Folder not found: \\\\server\\gone\\new\\ |Source: "
                       "Lib_Systeme:VerificationEtCreationRepertoire:")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" (no folder ") + site.Root() +
                                  QStringLiteral("/unc/server/gone for \\\\server\\gone\\)")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(":Folder '\\\\server\\gone\\' not found")));
}

TEST(Folders, AnAdministrativeShareNeverStopsTheWalkNorGetsAMissingLine) {
    TempSite site;
    QDir().mkpath(site.Root() + QStringLiteral("/unc/server"));
    VerificationEtCreationRepertoire(QStringLiteral("\\\\server\\D$\\new\\"), true);
    // Each level fails to be made, the share and the folder below it, and the walk goes on.
    const QStringList lines = site.LogLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    for (const QString& line : lines) {
        EXPECT_TRUE(
            line.contains(QStringLiteral("Err: 76: Folder not found: \\\\server\\D$\\new\\")))
            << line.toStdString();
    }
}

TEST(Folders, ALevelThatCannotBeMadeSaysWhy) {
    struct Case {
        const char* what;
        const char* blocked;  // a file put in the way, or nothing
        const char* folder;
        QString reason;  // at the end of the "Err: 7x: Folder not found" line
    };
    TempSite site;
    const Case cases[] = {
        {"a file in the way", "C:\\Blocked", "C:\\Blocked\\Sub\\", " (Not a directory)"},
        {"a drive without its folder", nullptr, "Q:\\Sons\\",
         " (no folder " + site.Root() + "/q for Q:\\)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.blocked != nullptr) PutFile(site.Native(QLatin1String(c.blocked)));
        VerificationEtCreationRepertoire(QLatin1String(c.folder), true);
        const QStringList lines =
            site.LogLinesWith(QStringLiteral("Folder not found: ") + QLatin1String(c.folder));
        ASSERT_EQ(lines.size(), 1) << site.LogLines().join(u'\n').toStdString();
        EXPECT_TRUE(lines[0].endsWith(c.reason)) << lines[0].toStdString();
    }
}

TEST(Folders, ARootWhereNoDriveCanBeMadeIsNamed) {
    TempSite site;
    // KX7_ROOT under a regular file: no drive folder can ever be made there, even by root.
    PutFile(site.Root() + QStringLiteral("/file"));
    const QString root = site.Root() + QStringLiteral("/file/kx7");
    qputenv("KX7_ROOT", QFile::encodeName(root));
    Paths::ResetRoot();
    VerificationEtCreationRepertoire(QStringLiteral("C:\\BrevLog\\"), true);
    const QStringList lines = site.LogLinesWith(QStringLiteral("Folder not found: C:\\BrevLog\\"));
    ASSERT_EQ(lines.size(), 1) << site.LogLines().join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" (no folder ") + root +
                                  QStringLiteral("/c for C:\\; ") + root +
                                  QStringLiteral(": Not a directory)")))
        << lines[0].toStdString();
}

TEST(Folders, AFolderThatIsThereButCannotBeWrittenIsLoggedOnce) {
    TempSite site;
    QDir().mkpath(site.Native(QStringLiteral("C:\\Open\\")));
    PutFile(site.Native(QStringLiteral("C:\\AFile")));
    // Root writes into any folder whatever its mode: a read-only system folder stands in then.
    QString readOnly = QStringLiteral("C:\\Closed\\");
    QDir().mkpath(site.Native(readOnly));
    QFile::setPermissions(site.Native(readOnly), QFile::ReadOwner | QFile::ExeOwner);
    if (::access(QFile::encodeName(site.Native(readOnly)).constData(), W_OK) == 0) {
        readOnly = QStringLiteral("Z:\\proc\\sys\\");
    }
    const bool readOnlyFound =
        ::access(QFile::encodeName(site.Native(readOnly)).constData(), W_OK) != 0;

    struct Case {
        QString folder;
        bool writable;
        QString logged;  // the line's end, or empty for no line
    };
    const Case cases[] = {
        {"C:\\Open\\", true, {}},
        {"C:\\Missing\\", false, {}},
        {"C:\\AFile", false, "Err: Folder not writable: C:\\AFile (Not a directory)"},
        {readOnly, false, "Err: Folder not writable: " + readOnly + " ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        if (c.folder == readOnly && !readOnlyFound) continue;
        const qsizetype before = site.LogLines().size();
        EXPECT_EQ(Lib_Systeme::FolderWritable(c.folder), c.writable);
        EXPECT_EQ(Lib_Systeme::FolderWritable(c.folder), c.writable);
        const QStringList added = site.LogLines().mid(before);
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(added.isEmpty()) << added.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(added.size(), 1) << "once, however often asked";
        EXPECT_TRUE(added[0].contains(c.logged)) << added[0].toStdString();
    }
    QFile::setPermissions(site.Native(QStringLiteral("C:\\Closed\\")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Folders, ResetForgetsEveryAnswer) {
    TempSite site;
    ASSERT_TRUE(FolderFound(QStringLiteral("C:\\Work\\")));
    ASSERT_TRUE(QDir(site.Native(QStringLiteral("C:\\Work\\"))).removeRecursively());
    PutFile(site.Native(QStringLiteral("C:\\Blocked")));
    VerificationEtCreationRepertoire(QStringLiteral("C:\\Blocked\\A\\"), true);
    ASSERT_EQ(site.LogLines().size(), 2);

    Program.FolderMemory = FolderMemoryRecord();
    VerificationEtCreationRepertoire(QStringLiteral("C:\\Blocked\\A\\"), true);
    EXPECT_EQ(site.LogLines().size(), 4);
    EXPECT_TRUE(FolderFound(QStringLiteral("C:\\Work\\")));
    EXPECT_TRUE(IsDir(site.Native(QStringLiteral("C:\\Work\\"))));
}

}  // namespace
