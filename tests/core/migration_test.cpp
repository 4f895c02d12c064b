// The site configuration INI path and the site files written when it is missing: the default
// one-base site of a new computer, the previous generation's bases, folders, stations and sound
// folders, a file left alone once it exists, and the style advice of older systems.
#include "core/migration.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/msgbox/msgbox.h"
#include "state/program_state.h"
#include "support/hook_scope.h"
#include "support/site_run.h"
#include "system/registry.h"
#include "system/versions.h"

namespace {

// The path that DetermineDossierConfig returns, and the file whose existence decides whether
// anything is migrated. The tests use Windows paths throughout; run.site.Native turns one into the
// path to open when a test touches the file directly.
const QString kConfig = QStringLiteral("C:\\Prog\\Settings\\KX7_Config.ini");
// Its [Brevanta] section gives the number of bases, their names and folders, and the switch to the
// network configuration folder.
const QString kWinIni = QStringLiteral("C:\\Windows\\Win.ini");
// The base's own file in the default configuration folder. When a base has another folder, a file
// of the same name is written there instead.
const QString kBaseSystem = QStringLiteral("C:\\Prog\\Config\\KX7_Systeme.ini");
// The previous generation's settings. Tests that don't write this file see the defaults.
const QString kOldSystem = QStringLiteral("C:\\Prog\\Config\\Qz_sys.ini");

// Counts the boxes shown and answers them.
struct BoxCounter {
    BoxCounter() {
        // The callback keeps a pointer to this object, so a BoxCounter must stay where it was
        // built and not be copied or moved.
        answerer_.Set([this](const MsgBox::Request& request) {
            texts << request.text;
            return MsgBox::Answer::Ok;
        });
    }
    QStringList texts;
    // Declared after texts, so it is destroyed first and the list outlives the object that holds
    // the callback.
    BoxAnswererScope answerer_;
};

// With neither Win.ini nor the old system file written, each value checked here is a default. Two
// files result: the site file, which names the base's folder in Dossier_Config_Global, and the
// base file in that folder, which holds the base and its stations.
TEST(Migration, NewComputerGetsTheDefaultOneBaseSite) {
    SiteRun run;
    BoxCounter boxes;
    EXPECT_EQ(Lib_Public::DetermineDossierConfig(), kConfig);

    const QString site = QStringLiteral("Site");
    EXPECT_EQ(IniValue(kConfig, site, "Lib"), QStringLiteral("Nom de la radio"));
    EXPECT_EQ(IniValue(kConfig, site, "Actif"), QStringLiteral("1"));
    EXPECT_EQ(IniValue(kConfig, site, "NbBase"), QStringLiteral("1"));
    EXPECT_EQ(IniValue(kConfig, site, "NoBase"), QStringLiteral("1"));
    EXPECT_EQ(IniValue(kConfig, "Base_01", "Dossier_Config_Global"),
              QStringLiteral("C:\\Prog\\Config\\"));

    struct Key {
        const char* section;
        const char* key;
        const char* value;
    };
    const Key keys[] = {
        {"Base_01", "Lib", "Nom de la radio"},
        {"Base_01", "Actif", "1"},
        {"Base_01", "NbStation", "1"},
        {"Base_01", "NoStation", "1"},
        {"Base_01", "Dossier_Log", "C:\\BrevLog\\"},
        {"Base_01", "Dossier_Log_Pub", "C:\\BrevLog\\Pub\\"},
        {"Base_01", "Dossier_Notes", "C:\\Brevanta\\Ondivox\\Notes\\"},
        {"Base_01", "Dossier_Local", "C:\\Prog\\"},
        {"Base_01", "Dossier_Shared", "C:\\Prog\\"},
        {"Base_01", "Dossier_Data", "C:\\BTRieve\\Data\\"},
        {"Base_01", "Dossier_Data_Backup", "C:\\BTRieve\\Data\\"},
        {"Base_01_Station_01", "Lib", "Station 01"},
        {"Base_01_Station_01", "Actif", "1"},
    };
    for (const Key& k : keys) {
        EXPECT_EQ(IniValue(kBaseSystem, k.section, k.key), QString::fromLatin1(k.value))
            << k.section << " " << k.key;
    }
    // Searches the raw bytes for the start of the name, so sections such as Dossiers_Sons_Jin are
    // covered too: without old sound folders none may be written.
    EXPECT_FALSE(ReadBytes(run.site.Native(kBaseSystem)).contains("Dossiers_Sons"));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// The file here is incomplete on purpose, with NbBase=2 and no base section. It must still be
// accepted as it stands, without defaults being filled in and without a base file being created.
TEST(Migration, ExistingSiteFileIsLeftAsItIs) {
    SiteRun run;
    WriteIni(run.site, kConfig, QStringLiteral("[Site]\nNbBase=2\n"));
    const QByteArray before = ReadBytes(run.site.Native(kConfig));
    EXPECT_EQ(Lib_Public::DetermineDossierConfig(), kConfig);
    // Comparing bytes also catches a rewrite that keeps the values but changes the layout.
    EXPECT_EQ(ReadBytes(run.site.Native(kConfig)), before);
    EXPECT_FALSE(QFile::exists(run.site.Native(kBaseSystem)));
}

// Nom_Radio names both the site and its only base. Station 2 takes its name from the three-digit
// key Station_002 and is written under the two-digit section Base_01_Station_02; station 1 has no
// old name and gets "Station 01".
TEST(Migration, SingleBaseTakesItsNamesAndFoldersFromTheOldFile) {
    SiteRun run;
    WriteIni(run.site, kOldSystem,
             QStringLiteral("[Div_radio]\nNom_Radio=Radio Azur\nStation_002=Azur Nord\n"
                            "[Stations]\nNb_Max=2\n"
                            "[UNC_Actif]\nREPBTR=ON\nREPLOG=0FF\n"
                            "[Repertoires]\nREPBTR=C:\\Local\\Data\\\nREPLOG=C:\\Logs\\\n"
                            "[Repertoires_UNC]\nREPBTR=\\\\SRV\\Data\\\nREPLOG=\\\\SRV\\Logs\\\n"));
    Lib_Public::DetermineDossierConfig();
    EXPECT_EQ(IniValue(kConfig, "Site", "Lib"), QStringLiteral("Radio Azur"));
    EXPECT_EQ(IniValue(kBaseSystem, "Base_01", "Lib"), QStringLiteral("Radio Azur"));
    EXPECT_EQ(IniValue(kBaseSystem, "Base_01", "NbStation"), QStringLiteral("2"));
    // Each folder has its own network switch. REPBTR is ON, so its path comes from
    // [Repertoires_UNC]; REPLOG isn't, so the next check expects the path from [Repertoires].
    EXPECT_EQ(IniValue(kBaseSystem, "Base_01", "Dossier_Data"), QStringLiteral("\\\\SRV\\Data\\"));
    EXPECT_EQ(IniValue(kBaseSystem, "Base_01", "Dossier_Log"), QStringLiteral("C:\\Logs\\"));
    EXPECT_EQ(IniValue(kBaseSystem, "Base_01_Station_01", "Lib"), QStringLiteral("Station 01"));
    EXPECT_EQ(IniValue(kBaseSystem, "Base_01_Station_02", "Lib"), QStringLiteral("Azur Nord"));
}

TEST(Migration, NetworkConfigurationFolderIsTakenWhenSwitchedOn) {
    SiteRun run;
    // This test creates the share itself, so it says nothing about a share that is missing.
    QDir().mkpath(run.site.Native(QStringLiteral("\\\\SRV\\Cfg\\")));
    WriteIni(run.site, kWinIni,
             QStringLiteral("[Brevanta]\nUNC_Actif=ON\nINI_ONDIVOX=C:\\Local\\Cfg\n"
                            "INI_ONDIVOX_UNC=\\\\SRV\\Cfg\n"));
    Lib_Public::DetermineDossierConfig();
    // INI_ONDIVOX_UNC wins over INI_ONDIVOX because UNC_Actif is ON. The value is given without a
    // closing backslash and stored with one, so a file name can be joined to it directly.
    EXPECT_EQ(IniValue(kConfig, "Base_01", "Dossier_Config_Global"),
              QStringLiteral("\\\\SRV\\Cfg\\"));
    EXPECT_EQ(IniValue(QStringLiteral("\\\\SRV\\Cfg\\KX7_Systeme.ini"), "Base_01", "Actif"),
              QStringLiteral("1"));
}

// The site file lists both bases with their folders, while each folder's file describes only its
// own base. The section keeps the base's number: the file in D:\B2 starts at Base_02, not at
// Base_01.
TEST(Migration, EachBaseOfASiteIsWrittenInItsOwnFolder) {
    SiteRun run;
    WriteIni(run.site, kWinIni,
             QStringLiteral("[Brevanta]\nNb_Base=2\nIni_Base_01=D:\\B1\\\nIni_Base_02=D:\\B2\\\n"
                            "Base_01=Azur\nBase_02=Azur Nord\n"));
    Lib_Public::DetermineDossierConfig();
    EXPECT_EQ(IniValue(kConfig, "Site", "NbBase"), QStringLiteral("2"));
    EXPECT_EQ(IniValue(kConfig, "Base_01", "Dossier_Config_Global"), QStringLiteral("D:\\B1\\"));
    EXPECT_EQ(IniValue(kConfig, "Base_02", "Dossier_Config_Global"), QStringLiteral("D:\\B2\\"));
    const QString first = QStringLiteral("D:\\B1\\KX7_Systeme.ini");
    const QString second = QStringLiteral("D:\\B2\\KX7_Systeme.ini");
    EXPECT_EQ(IniValue(first, "Base_01", "Lib"), QStringLiteral("Azur"));
    EXPECT_EQ(IniValue(second, "Base_02", "Lib"), QStringLiteral("Azur Nord"));
    // IniValue answers "<absent>" for a key that isn't there, which keeps it apart from a key with
    // an empty value.
    EXPECT_EQ(IniValue(second, "Base_01", "Lib"), QStringLiteral("<absent>"));
}

TEST(Migration, BaseWithoutAFolderGetsNoSiteFile) {
    SiteRun run;
    WriteIni(run.site, kWinIni,
             QStringLiteral("[Brevanta]\nNb_Base=2\nIni_Base_01=D:\\B1\\\nIni_Base_02=\n"));
    Lib_Public::DetermineDossierConfig();
    // The key is written with an empty value, so the base still appears in the site file although
    // it has no folder.
    EXPECT_EQ(IniValue(kConfig, "Base_02", "Dossier_Config_Global"), QString());
    // An empty folder joined to the file name would leave a relative path, so this looks in the
    // current directory, without Native, for a file written there by mistake.
    EXPECT_FALSE(QFile::exists(QStringLiteral("KX7_Systeme.ini")));
    EXPECT_EQ(run.site.LogLinesWith(QStringLiteral("Ini_Base_02 is empty")).size(), 1);
}

// An old value is a state character, a semicolon and the path: "1;D:\Jingles" becomes
// "D:\Jingles". The key JIN_03 is split into the section Dossiers_Sons_Jin and the key 03. With
// the station's switch ON the network path is taken, here with state 0, and a value of blanks
// writes no key.
TEST(Migration, SoundFoldersLoseTheirStateCharacter) {
    struct Case {
        const char* old;
        const char* expected;
    };
    const Case cases[] = {
        {"[Repertoire_Station_001]\nJIN_03=1;D:\\Jingles\n", "D:\\Jingles"},
        {"[UNC_Actif001]\nJIN_03=ON\n[Repertoire_Station_001]\nJIN_03=1;D:\\Local\n"
         "[Repertoire_Station_UNC_001]\nJIN_03=0;\\\\SRV\\Jingles\n",
         "\\\\SRV\\Jingles"},
        {"[Repertoire_Station_001]\nJIN_03=   \n", "<absent>"},
    };
    for (const Case& c : cases) {
        // Each case needs a site of its own: once the site file exists, a second call would
        // migrate nothing.
        SiteRun run;
        WriteIni(run.site, kOldSystem, QString::fromLatin1(c.old));
        Lib_Public::DetermineDossierConfig();
        EXPECT_EQ(IniValue(kBaseSystem, "Dossiers_Sons_Jin", "03"), QString::fromLatin1(c.expected))
            << c.old;
    }
}

// Text that isn't a number counts as 0 stations, unlike a missing Nb_Max, which gives the default
// of 1. The station sections follow the count, so none is written, and the log is the only hint of
// the cause.
TEST(Migration, StationCountThatIsNoNumberIsReportedAndGivesNoStation) {
    SiteRun run;
    WriteIni(run.site, kOldSystem, QStringLiteral("[Stations]\nNb_Max=deux\n"));
    Lib_Public::DetermineDossierConfig();
    EXPECT_EQ(IniValue(kBaseSystem, "Base_01", "NbStation"), QStringLiteral("0"));
    EXPECT_EQ(IniValue(kBaseSystem, "Base_01_Station_01", "Lib"), QStringLiteral("<absent>"));
    EXPECT_FALSE(
        run.site.LogLinesWith(QStringLiteral("Lib_Public:DetermineDossierConfig")).isEmpty());
}

// 14 is cut to 10 both in the stored count and in the sections written, so the two stay in step.
// The log line names both numbers.
TEST(Migration, CountsAboveTheTablesAreCapped) {
    SiteRun run;
    WriteIni(run.site, kOldSystem, QStringLiteral("[Stations]\nNb_Max=14\n"));
    Lib_Public::DetermineDossierConfig();
    EXPECT_EQ(IniValue(kBaseSystem, "Base_01", "NbStation"), QStringLiteral("10"));
    EXPECT_EQ(IniValue(kBaseSystem, "Base_01_Station_11", "Lib"), QStringLiteral("<absent>"));
    EXPECT_EQ(run.site.LogLinesWith(QStringLiteral("Nb_Max 14 above 10")).size(), 1);
}

TEST(Migration, StyleAdviceIsForOlderSystemsOnlyAndShownOnce) {
    SiteRun run;
    BoxCounter boxes;
    // Run before the version is changed: no box may appear, and the mark must stay absent, or the
    // advice would be lost if the system counted as old later.
    Lib_Public::DetermineDossierConfig();
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(IniValue(kConfig, "ThemeWindows", "Msg"), QStringLiteral("<absent>"));

    Program.WindowsVersionCode = 5;
    // The site file exists since the first call, so the advice doesn't depend on a migration
    // taking place. Two calls give one box, and Msg=1 remains in the site file.
    Lib_Public::DetermineDossierConfig();
    Lib_Public::DetermineDossierConfig();
    // Must stop the test on a mismatch, since the next check reads the first element.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(
        QStringLiteral("Le poste utilise le style 'Windows standard'\r\n\r\n")));
    EXPECT_EQ(IniValue(kConfig, "ThemeWindows", "Msg"), QStringLiteral("1"));
}

TEST(Migration, StyleAdviceIsNotGivenUnderAThemedStyle) {
    SiteRun run;
    BoxCounter boxes;
    // Set before the call and stored as text. The version code is the same as in the test above,
    // so this registry value alone explains why no box appears.
    Lib_Systeme::Reg_SetValue(
        Lib_Systeme::RegRoot::CurrentUser,
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager"),
        QStringLiteral("ThemeActive"), QStringLiteral("1"), Lib_Systeme::RegType::Text);
    Program.WindowsVersionCode = 5;
    Lib_Public::DetermineDossierConfig();
    EXPECT_TRUE(boxes.texts.isEmpty());
}

}  // namespace
