// The zones read by the options dialog's load from each base's "QZ_SYS.ini": counts brought into
// their ranges, each folder from the local or the network section as its switch says, the
// station's sound folders packed by category, network paths into this computer's shares made
// local, the instance's own folders, and the defaults of a missing file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/setup_fixture.h"
#include "system/host.h"
#include "system/versions.h"

namespace {

// The zone file of the first base. The test with two bases names the second base's file itself.
const QString kZoneFile = SetupRun::kConfigFolder + QStringLiteral("QZ_SYS.ini");

// The order is that of the second index of ZoneSoundFolder, so a value moved here would make the
// tests read another category's folders.
enum Category { Music, Jin, Lin, Rub, Inf, Pre, Pub, Tmp, Num };

// Only the empty slots at the end are dropped. One between two folders stays in the list and makes
// a comparison fail, which is how the tests see that the folders are packed.
QStringList FoldersOf(int zone, Category category) {
    QStringList folders;
    for (const QString& folder : Settings.ZoneSoundFolder[size_t(zone)][size_t(category)]) {
        folders.append(folder);
    }
    while (!folders.isEmpty() && folders.last().isEmpty()) folders.removeLast();
    return folders;
}

TEST(Zones, TheZoneAndStationCountsAreBroughtIntoTheirRanges) {
    struct Case {
        const char* stored;
        int16_t zones;
        int32_t stations;
    };
    // The same text is stored as both counts, whose ranges differ: 1 to 8 zones, 1 to 10 stations.
    // So "9" gives 8 zones but 9 stations, and "11" gives 8 and 10. A text that is not a number,
    // or none, gives the lowest count.
    const Case cases[] = {{"0", 1, 1}, {"-3", 1, 1},  {"abc", 1, 1}, {"3", 3, 3},
                          {"9", 8, 9}, {"11", 8, 10}, {"", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetupRun setup;
        // Both files are written before the load, which is when the counts are read.
        WriteSiteIni(setup, SetupRun::SettingsFile(),
                     QStringLiteral("[General_Out]\nNbZones=") + QLatin1String(c.stored) + u'\n');
        WriteSiteIni(setup, kZoneFile,
                     QStringLiteral("[Stations]\nNB_MAX=") + QLatin1String(c.stored) + u'\n');
        setup.Load();
        EXPECT_EQ(Settings.ZoneCount, c.zones);
        EXPECT_EQ(Settings.ZoneStationCount[0], c.stations);
        EXPECT_EQ(Program.CurrentStation, 1);
        // With one base every zone reads that base's file.
        EXPECT_EQ(Settings.ZoneConfigFolder[size_t(c.zones - 1)], SetupRun::kConfigFolder);
    }
}

TEST(Zones, EachFolderComesFromTheSectionItsSwitchChooses) {
    SetupRun setup;
    // Only the exact "ON" chooses the network section. REPLOCAL takes it; REPBTR, with "on" in
    // small letters, and REPLOG, whose value begins with a zero, stay with the local one. The
    // notes and shared folders have no switch here and are local too. Some folders lack their
    // final backslash, which the load must add.
    WriteSiteIni(setup, kZoneFile,
                 QStringLiteral("[UNC_Actif]\nREPLOCAL=ON\nREPBTR=on\nREPLOG=0FF\n"
                                "[Repertoires]\nREPLOCAL=D:\\Local\\\nREPBTR=D:\\Data\n"
                                "REPLOG=D:\\Logs\\\nREPBLOCNOTES=D:\\Notes\\\n"
                                "REPPARTAGE=D:\\Shared\n"
                                "[Repertoires_UNC]\nREPLOCAL=D:\\LocalUnc\\\n"
                                "REPBTR=\\\\SRV\\Data\\\n"));
    setup.Load();
    EXPECT_EQ(Settings.ZoneLocalFolder[0], QStringLiteral("D:\\LocalUnc\\"));
    EXPECT_EQ(Settings.ZoneDataFolder[0], QStringLiteral("D:\\Data\\"));
    EXPECT_EQ(Settings.TechLogFolder, QStringLiteral("D:\\Logs\\Histo_KX7_Zunder\\"));
    EXPECT_EQ(Settings.ZoneNotesFolder[0], QStringLiteral("D:\\Notes\\"));
    EXPECT_EQ(Settings.ZoneSharedFolder[0], QStringLiteral("D:\\Shared\\"));
    // Built on the local folder after its switch has been applied, so it follows the network
    // section's value.
    EXPECT_EQ(Settings.ZoneLocalIniFolder[0],
              QStringLiteral("D:\\LocalUnc\\Serveur_Ini\\Zunder\\00\\"));
    // The test made none of these folders, so their presence shows that the load did.
    for (const QString& folder : {Settings.ZoneLocalIniFolder[0], Settings.TechLogFolder,
                                  Settings.ZoneNotesFolder[0], Settings.ZoneSharedFolder[0]}) {
        EXPECT_TRUE(QFileInfo(setup.run.site.Native(folder)).isDir()) << folder.toStdString();
    }
    // The database folder is used as it stands, never made here.
    EXPECT_FALSE(QFileInfo::exists(setup.run.site.Native(Settings.ZoneDataFolder[0])));
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Data_Folder: D:\\Data\\")).size(), 1);
}

TEST(Zones, AMissingZoneFileGivesTheDefaults) {
    SetupRun setup;
    setup.Load();
    // Without a file the notes and shared folders fall back on the zone's local folder, while the
    // database and the log have defaults of their own.
    EXPECT_EQ(Settings.ZoneStationCount[0], 1);
    EXPECT_EQ(Settings.ZoneLocalFolder[0], QStringLiteral("C:\\Prog\\"));
    EXPECT_EQ(Settings.ZoneDataFolder[0], QStringLiteral("C:\\BTRieve\\Data\\"));
    EXPECT_EQ(Settings.TechLogFolder, QStringLiteral("C:\\BrevLog\\Histo_KX7_Zunder\\"));
    EXPECT_EQ(Settings.ZoneNotesFolder[0], QStringLiteral("C:\\Prog\\"));
    EXPECT_EQ(Settings.ZoneSharedFolder[0], QStringLiteral("C:\\Prog\\"));
    // These eight categories share the local folder as their only entry; Num is left out because
    // it has a sub-folder of its own.
    for (const Category c : {Music, Jin, Lin, Rub, Inf, Pre, Pub, Tmp}) {
        EXPECT_EQ(FoldersOf(0, c), QStringList{QStringLiteral("C:\\Prog\\")}) << int(c);
    }
    EXPECT_EQ(FoldersOf(0, Num), QStringList{QStringLiteral("C:\\Prog\\Sons_Recorder\\")});
    EXPECT_TRUE(
        QFileInfo(setup.run.site.Native(QStringLiteral("C:\\Prog\\Settings\\_Local\\"))).isDir());
}

TEST(Zones, TheActiveSoundFoldersArePackedInKeyOrder) {
    SetupRun setup;
    // An entry counts only as a capital O, a comma and a folder. Of the JIN keys, 01 is switched
    // off, 02 has a semicolon and 04 a small letter, so 00 and 03 remain and fill the first two
    // slots. LIN has its switch on and is read from the network section, whatever the local one
    // says.
    WriteSiteIni(setup, kZoneFile,
                 QStringLiteral("[Repertoire_Station_001]\nJIN_00=O,D:\\Jin0\nJIN_01=N,D:\\No\\\n"
                                "JIN_02=O;D:\\Bad\\\nJIN_03=O,D:\\Jin3\\\nJIN_04=o,D:\\Lower\\\n"
                                "PUB_05=O,D:\\Pub5\\\nLIN_00=O,D:\\NotThisOne\\\n"
                                "[UNC_Actif001]\nLIN_00=ON\n"
                                "[Repertoire_Station_UNC_001]\nLIN_00=O,\\\\SRV\\Lin\\\n"));
    setup.Load();
    EXPECT_EQ(FoldersOf(0, Jin),
              (QStringList{QStringLiteral("D:\\Jin0\\"), QStringLiteral("D:\\Jin3\\")}));
    // There is no PUB_00 key, so the first slot takes the local folder as its default, and key 05
    // moves up to the second.
    EXPECT_EQ(FoldersOf(0, Pub),
              (QStringList{QStringLiteral("C:\\Prog\\"), QStringLiteral("D:\\Pub5\\")}));
    EXPECT_EQ(FoldersOf(0, Lin), QStringList{QStringLiteral("\\\\SRV\\Lin\\")});
    const QStringList logged = setup.LogLinesWith(QStringLiteral("Sound Folder: JIN: "));
    // Only the folders that were kept are logged. The ASSERT also protects the read of the first
    // line below.
    ASSERT_EQ(logged.size(), 2);
    // The zone is the line's first code column.
    EXPECT_TRUE(logged[0].contains(QStringLiteral("0: : :")));
}

TEST(Zones, ANetworkPathIntoAShareOfThisComputerBecomesLocal) {
    SetupRun setup;
    // Called here because the test needs the computer's name before the load, to lay out the share
    // that carries it.
    Lib_Systeme::FillOsVersionInfo();
    const QString computer = Lib_Systeme::ComputerName();
    const QString station = setup.run.site.Root() + QStringLiteral("/d/Station");
    ASSERT_TRUE(QDir().mkpath(station + QStringLiteral("/Jin")));
    const QString hostFolder = setup.run.site.Root() + QStringLiteral("/unc/") + computer;
    ASSERT_TRUE(QDir().mkpath(hostFolder));
    // The share is a link: "Sons" under this computer's network folder points to the site's
    // D:\Station, which gives the load a local folder to find behind the network path.
    ASSERT_TRUE(QFile::link(station, hostFolder + QStringLiteral("/Sons")));

    // The name is put in small letters, so a path must be recognised whatever the case of the
    // computer's name.
    const QString own = QStringLiteral("\\\\") + computer.toLower() + QStringLiteral("\\Sons\\");
    // The Jin folder exists and the Notes folder does not, yet both must become local. The same
    // share name on another computer must stay as it is, which shows that the computer's name
    // decides and not the share's.
    WriteSiteIni(setup, kZoneFile,
                 QStringLiteral("[Repertoires]\nREPBLOCNOTES=") + own + QStringLiteral("Notes\n") +
                     QStringLiteral("[Repertoire_Station_001]\nJIN_00=O,") + own +
                     QStringLiteral("Jin\\\nJIN_01=O,\\\\OTHERPC\\Sons\\Jin\\\n"));
    setup.Load();
    EXPECT_EQ(FoldersOf(0, Jin), (QStringList{QStringLiteral("D:\\Station\\Jin\\"),
                                              QStringLiteral("\\\\OTHERPC\\Sons\\Jin\\")}));
    EXPECT_EQ(Settings.ZoneNotesFolder[0], QStringLiteral("D:\\Station\\Notes\\"));
}

TEST(Zones, AnInstanceKeepsItsOwnIniAndLogFolders) {
    SetupRun setup;
    // Set before the load, which builds the folder names from it.
    Program.InstanceNo = 3;
    setup.Load();
    // The number is added to the name of the ini folder, but makes a sub-folder of its own in the
    // log folder.
    EXPECT_EQ(Settings.ZoneLocalIniFolder[0],
              QStringLiteral("C:\\Prog\\Serveur_Ini\\Zunder\\00_Instance_3\\"));
    EXPECT_EQ(Settings.TechLogFolder,
              QStringLiteral("C:\\BrevLog\\Histo_KX7_Zunder\\Instance_3\\"));
    // Program is shared by the tests of the process, so the number is put back. The checks above
    // are EXPECTs, which do not leave the test early and skip this line.
    Program.InstanceNo = 0;
}

TEST(Zones, WithSeveralBasesEachZoneReadsItsOwnBaseAndTheLogGoesToTheLast) {
    SetupRun setup;
    // Two things are needed for a second zone with its own base: two bases declared here, and a
    // count of two zones in the settings file below.
    WriteSiteIni(setup, QStringLiteral("C:\\Prog\\Settings\\KX7_Config.ini"),
                 QStringLiteral("[Sites]\nNbBase=2\n[Base_01]\nDossier_Config_Global=C:\\Cfg\\\n"
                                "[Base_02]\nDossier_Config_Global=C:\\Cfg2\\\n"));
    WriteSiteIni(setup, SetupRun::SettingsFile(), QStringLiteral("[General_Out]\nNbZones=2\n"));
    WriteSiteIni(setup, kZoneFile, QStringLiteral("[Repertoires]\nREPLOG=D:\\Log1\\\n"));
    WriteSiteIni(setup, QStringLiteral("C:\\Cfg2\\QZ_SYS.ini"),
                 QStringLiteral("[Repertoires]\nREPLOG=D:\\Log2\\\nREPBTR=D:\\Data2\\\n"));
    setup.Load();
    EXPECT_EQ(Settings.ZoneConfigFolder[1], QStringLiteral("C:\\Cfg2\\"));
    EXPECT_EQ(Settings.ZoneDataFolder[1], QStringLiteral("D:\\Data2\\"));
    // There is one log folder for all zones, and the last zone read decides it.
    EXPECT_EQ(Settings.TechLogFolder, QStringLiteral("D:\\Log2\\Histo_KX7_Zunder\\"));
    // The first zone's log folder is made as well, although the second zone's then takes its
    // place.
    for (const char* folder : {"D:\\Log1\\Histo_KX7_Zunder\\", "D:\\Log2\\Histo_KX7_Zunder\\"}) {
        EXPECT_TRUE(QFileInfo(setup.run.site.Native(QLatin1String(folder))).isDir()) << folder;
    }
}

}  // namespace
