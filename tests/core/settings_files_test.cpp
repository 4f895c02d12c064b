// The settings folder and file names per instance, and the one-time move of a settings file left
// in the Windows folder.
#include "core/settings_files.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>
#include <optional>

#include "state/program_state.h"
#include "support/entry_traces.h"
#include "support/settings_folder_scope.h"
#include "support/small_disk.h"
#include "support/temp_site.h"

namespace {

// Calls NomFichierSettings and NomDossierSettings on a temporary site and checks the names they
// return, the folder they create and the traces they leave. A test first sets the fields of the
// global Program that matter, then makes the call, then compares the Windows form of the path and
// looks at the real file through site_.Native. What a test puts on disk or sets in Program has to
// come before the first settings call, because that call computes the folder and moves an old
// file.
const QString kFolder = SettingsFolderScope::Folder();

// A temporary site whose program folder is "C:\Ondivox" and whose settings folder is not yet
// computed.
class SettingsFiles : public ::testing::Test {
protected:
    static QString PositionsFile() { return SettingsFolderScope::PositionsFile(); }

    // Members are built in this order and destroyed in reverse, so folder_ starts on a site that
    // exists and ends before that site goes.
    TempSite site_;
    SettingsFolderScope folder_;
};

TEST_F(SettingsFiles, NamesCarryTheInstanceNumber) {
    struct Case {
        int16_t instance;
        const char* settings;
        const char* positions;
    };
    for (const Case c : {Case{0, "KX7_Zunder.Ini", "KX7_Zunder_Positions.Ini"},
                         Case{3, "KX7_Zunder_3.Ini", "KX7_Zunder_3_Positions.Ini"}}) {
        // Instance 0 leaves the number out of the name. Instance 3 puts _3 before the _Positions
        // part, as in KX7_Zunder_3_Positions.Ini.
        Program.InstanceNo = c.instance;
        EXPECT_EQ(Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini")),
                  kFolder + QLatin1String(c.settings));
        EXPECT_EQ(PositionsFile(), kFolder + QLatin1String(c.positions));
    }
}

TEST_F(SettingsFiles, FirstNameComputesAndCreatesTheFolder) {
    // Starts from a default record, so that the platform id checked below shows that the call
    // filled it.
    Program.OsVersionInfo = OsVersionInfoRecord();
    Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini"));
    EXPECT_EQ(Program.SettingsFolder, kFolder);
    EXPECT_TRUE(QFileInfo(site_.Native(kFolder)).isDir());
    EXPECT_NE(Program.OsVersionInfo.PlatformId, 0) << "the version record is filled on the way";
}

TEST_F(SettingsFiles, DevelopmentRunUsesTheFixedFolder) {
    // Has to be set before the folder is computed. The result then lies under C:\Brevanta instead
    // of kFolder, and is still created on disk.
    Program.DevEnvironmentRun = true;
    Lib_Public::NomDossierSettings();
    EXPECT_EQ(Program.SettingsFolder,
              QStringLiteral("C:\\Brevanta\\Ondivox\\Settings\\KX7_Zunder\\"));
    EXPECT_TRUE(QFileInfo(site_.Native(Program.SettingsFolder)).isDir());
}

// A settings folder that takes no file is an incident of the start, with the system's reason:
// nothing the run changes in its settings would be kept.
TEST(SettingsFolder, ASettingsFolderThatCannotBeWrittenIsAnIncident) {
    struct Case {
        const char* what;
        bool readOnlyDisk;  // else something else holds the folder's name
        const char* reason;
    };
    const Case cases[] = {
        {"something else holds its name", false, "Not a directory"},
        {"a read-only disk", true, "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempSite site;
        const SettingsFolderScope scope;
        std::optional<SmallDisk> disk;
        if (c.readOnlyDisk) {
            // The disk sits at the settings folder's own path, so the folder is there and only
            // writing into it fails. It is the last case, so a skip here does not hide the other
            // one.
            disk.emplace(site.Native(kFolder), 64);
            if (!disk->Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kRoot) << SmallDisk::SkipReason();
            ASSERT_TRUE(disk->MakeReadOnly());
        } else {
            // chopped(1) drops the trailing backslash, so a plain file takes the folder's name and
            // no folder can be made there.
            WriteBytes(site.Native(kFolder.chopped(1)), "not a folder");
        }
        Lib_Public::NomDossierSettings();
        const QString told = QStringLiteral("Err: Settings folder not writable: ") + kFolder +
                             QStringLiteral(" (") + QLatin1String(c.reason) +
                             QStringLiteral(
                                 "): the settings and window positions of this run "
                                 "are not saved");
        // Stops the test here when the list is empty, as the next check reads its first entry.
        ASSERT_EQ(Program.ListeIncidents[0].size(), 1) << site.LogLines().join(u'\n').toStdString();
        EXPECT_TRUE(Program.ListeIncidents[0][0].endsWith(told))
            << Program.ListeIncidents[0][0].toStdString();
        // The log has its own line, worded without "Settings", so this search does not count the
        // incident's text.
        EXPECT_EQ(site.LogLinesWith(QStringLiteral("Err: Folder not writable: ") + kFolder).size(),
                  1);
    }
}

// One start-up situation for the move. The name becomes the end of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct MoveCase {
    const char* name;
    int16_t instance;
    bool newPresent;
    const char* oldFile;
    const char* newFile;
};

class SettingsFileMove : public SettingsFiles, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SettingsFileMove, OldFileMovesOnlyWhenTheFolderHasNone) {
    const MoveCase& c = GetParam();
    Program.InstanceNo = c.instance;
    const QString oldNative = site_.Native(QStringLiteral("C:\\Windows\\") + c.oldFile);
    const QString newNative = site_.Native(kFolder + c.newFile);
    // The old file is there in each case and the new one only in OldAndNew. Their contents differ,
    // so the bytes read afterwards tell which file was kept.
    WriteBytes(oldNative, "[Old]\r\nKey=1\r\n");
    if (c.newPresent) WriteBytes(newNative, "[New]\r\nKey=2\r\n");

    const QString name = Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini"));

    EXPECT_EQ(name, kFolder + c.newFile);
    // When the settings folder already has a file, both files stay byte for byte as they were.
    // Otherwise the old bytes arrive unchanged and the source is gone, so a plain copy would fail
    // here.
    if (c.newPresent) {
        EXPECT_EQ(ReadBytes(newNative), QByteArray("[New]\r\nKey=2\r\n"));
        EXPECT_EQ(ReadBytes(oldNative), QByteArray("[Old]\r\nKey=1\r\n"));
    } else {
        EXPECT_EQ(ReadBytes(newNative), QByteArray("[Old]\r\nKey=1\r\n"));
        EXPECT_FALSE(QFileInfo::exists(oldNative));
    }
    EXPECT_TRUE(site_.LogLinesWith(QStringLiteral("Err:")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileMove,
    ::testing::Values(MoveCase{"OnlyOld", 0, false, "KX7_Zunder.Ini", "KX7_Zunder.Ini"},
                      MoveCase{"OnlyOldOfInstance", 3, false, "KX7_Zunder_3.Ini",
                               "KX7_Zunder_3.Ini"},
                      MoveCase{"OldAndNew", 0, true, "KX7_Zunder.Ini", "KX7_Zunder.Ini"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFiles, PositionsFileIsNeverMoved) {
    const QString oldNative = site_.Native(QStringLiteral("C:\\Windows\\KX7_Zunder_Positions.Ini"));
    WriteBytes(oldNative, "[FrmPos]\r\n");
    // Making the folder leaves an old positions file in C:\Windows and puts no copy in the new
    // folder.
    Lib_Public::NomDossierSettings();
    EXPECT_TRUE(QFileInfo::exists(oldNative));
    EXPECT_FALSE(QFileInfo::exists(site_.Native(kFolder + "KX7_Zunder_Positions.Ini")));
}

TEST_F(SettingsFiles, EntryTraces) {
    struct Case {
        const char* label;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Lib_Public:NomDossierSettings", [] { Lib_Public::NomDossierSettings(); }},
        {"Lib_Public:NomFichierSettings",
         [] { Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini")); }},
    };
    // Both procedures must leave the screen trace and no log trace; the label has to be the name
    // the procedure traces under.
    for (const Case& c : cases) {
        const Traces traces = TracesOf(QLatin1String(c.label), c.call);
        EXPECT_FALSE(traces.log) << c.label;
        EXPECT_TRUE(traces.screen) << c.label;
    }
}

}  // namespace
