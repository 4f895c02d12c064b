// The site configuration INI and the bases' configuration folders: the folder of a base and its
// fallbacks, the base counts, the folder of the base in use with its log lines, the table filled
// for one base or the whole site, and the section that describes a base in its own site file.
#include "core/site_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "core/migration.h"
#include "core/site_model.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "support/entry_traces.h"
#include "support/site_run.h"

namespace {

// Writes small INI texts into a SiteRun's temporary disk, calls one reader and compares its
// result, the global Site table, the folders made and the log lines. The DetermineDossierConfig_
// readers are handed the path of their INI, so they can be tested on kOther. InitGeneralPath and
// DetermineFichierSysteme find the site file themselves and record it in Site.ConfigIniPath, so
// their tests must write kConfig. The SiteRun has to exist before an INI is written, and loops
// over INI texts build a new one for each case so that no file of one case reaches the next.
const QString kConfig = QStringLiteral("C:\\Prog\\Settings\\KX7_Config.ini");
const QString kOther = QStringLiteral("C:\\Other\\Site.ini");

TEST(SiteFiles, BaseFolderComesFromItsSectionThenFromTheSite) {
    struct Case {
        const char* name;
        const char* ini;
        const char* expected;
    };
    const Case cases[] = {
        {"base key absent", "[Site]\nDossier_Config_Global=D:\\Site\\Cfg\n",
         "C:\\Brevanta\\Ondivox\\Config\\"},
        {"base key empty, site set",
         "[Base_02]\nDossier_Config_Global=\n[Site]\nDossier_Config_Global=D:\\Site\\Cfg\n",
         "D:\\Site\\Cfg\\"},
        {"base key empty, site empty",
         "[Base_02]\nDossier_Config_Global=\n[Site]\nDossier_Config_Global=\n", ""},
        {"base key empty, site absent", "[Base_02]\nDossier_Config_Global=\n", ""},
        {"base key set", "[Base_02]\nDossier_Config_Global=E:\\B2\\\n", "E:\\B2\\"},
    };
    for (const Case& c : cases) {
        SiteRun run;
        WriteIni(run.site, kOther, QString::fromLatin1(c.ini));
        EXPECT_EQ(Lib_Public::DetermineDossierConfig_Bases_Dossier(kOther, 2),
                  QString::fromLatin1(c.expected))
            << c.name;
    }
}

TEST(SiteFiles, BaseCountIsReadFromTheSitesSection) {
    struct Case {
        const char* ini;
        int16_t expected;
    };
    // Only [Sites] counts for this reader: NbBase=3 under [Site] is not seen and gives 1. Text
    // after the digits is dropped, so "2 bases" is 2, and neither 0 nor -4 is corrected at this
    // level.
    const Case cases[] = {
        {"[Site]\nNbBase=3\n", 1},
        {"[Sites]\nNbBase=0\n", 0},
        {"[Sites]\nNbBase=2 bases\n", 2},
        {"[Sites]\nNbBase=-4\n", -4},
    };
    for (const Case& c : cases) {
        SiteRun run;
        WriteIni(run.site, kOther, QString::fromLatin1(c.ini));
        EXPECT_EQ(Lib_Public::DetermineDossierConfig_Bases_Nombre(kOther), c.expected) << c.ini;
    }
}

TEST(SiteFiles, FolderInUseFromTheSiteIsLoggedOnce) {
    SiteRun run;
    WriteIni(run.site, kOther, QStringLiteral("[Site]\nDossier_Config_Global=E:\\Cfg\n"));
    EXPECT_EQ(Lib_Public::DetermineDossierConfig_Fichier(kOther, 1), QStringLiteral("E:\\Cfg\\"));
    // The line shows the value as the INI has it, E:\Cfg, while the returned folder has its
    // backslash added.
    const QStringList lines = run.site.LogLinesWith(QStringLiteral("Dossier_Config_Global: "));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Dossier_Config_Global: E:\\Cfg /A")));
}

TEST(SiteFiles, FolderInUseFallsBackToTheProgramsConfigFolder) {
    SiteRun run;
    WriteIni(run.site, kOther, QStringLiteral("[Other]\nKey=1\n"));
    EXPECT_EQ(Lib_Public::DetermineDossierConfig_Fichier(kOther, 1),
              QStringLiteral("C:\\Prog\\Config\\"));
    const QStringList lines = run.site.LogLinesWith(QStringLiteral("Dossier_Config_Global: "));
    // The order matters: /A with nothing after the colon says the site gave no folder, then /B
    // names the program's own folder taken instead.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Dossier_Config_Global:  /A")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Dossier_Config_Global: C:\\Prog\\Config\\ /B")));
}

TEST(SiteFiles, WholeSiteIsFilledFromTheSiteCountBeforeTheModelExists) {
    SiteRun run;
    WriteIni(run.site, kConfig,
             QStringLiteral("[Site]\nNbBase=3\n[Base_01]\nDossier_Config_Global=D:\\B1\n"
                            "[Base_02]\nDossier_Config_Global=D:\\B2\n"
                            "[Base_03]\nDossier_Config_Global=D:\\B3\n"));
    // -1 asks for the whole site instead of one base. With NbBase=3, entries 0 to 2 are filled
    // from [Base_01] to [Base_03] and entry 3 stays empty.
    Lib_Site::InitGeneralPath(-1);
    EXPECT_EQ(Site.ConfigIniPath, kConfig);
    EXPECT_EQ(Site.BaseConfigFolders[0], QStringLiteral("D:\\B1\\"));
    EXPECT_EQ(Site.BaseConfigFolders[1], QStringLiteral("D:\\B2\\"));
    EXPECT_EQ(Site.BaseConfigFolders[2], QStringLiteral("D:\\B3\\"));
    EXPECT_TRUE(Site.BaseConfigFolders[3].isEmpty());
    // The folders are made on disk as well, here checked on the last base.
    EXPECT_TRUE(QFileInfo(run.site.Native(QStringLiteral("D:\\B3\\"))).isDir());
}

TEST(SiteFiles, SiteWithoutACountFillsTheFirstBaseOnly) {
    SiteRun run;
    WriteIni(run.site, kConfig,
             QStringLiteral("[Base_01]\nDossier_Config_Global=D:\\B1\n"
                            "[Base_02]\nDossier_Config_Global=D:\\B2\n"));
    Lib_Site::InitGeneralPath(-1);
    EXPECT_EQ(Site.BaseConfigFolders[0], QStringLiteral("D:\\B1\\"));
    // Without NbBase the site counts as one base, so [Base_02] is not read although it names a
    // folder.
    EXPECT_TRUE(Site.BaseConfigFolders[1].isEmpty());
}

TEST(SiteFiles, SiteOfMoreBasesThanTheTableFillsTheTableAndSaysSo) {
    SiteRun run;
    QString ini = QStringLiteral("[Site]\nNbBase=25\n");
    for (int n = 1; n <= 25; ++n) {
        // arg replaces both %1 marks and pads to two digits: 7 gives [Base_07] and D:\B07.
        ini +=
            QStringLiteral("[Base_%1]\nDossier_Config_Global=D:\\B%1\n").arg(n, 2, 10, QChar('0'));
    }
    WriteIni(run.site, kConfig, ini);
    Lib_Site::InitGeneralPath(-1);
    // Index 19 is the table's last entry and holds base 20. Bases 21 to 25 are dropped before
    // their folders are made, and a single line gives the count and the limit.
    EXPECT_EQ(Site.BaseConfigFolders[19], QStringLiteral("D:\\B20\\"));
    EXPECT_EQ(run.site.LogLinesWith(QStringLiteral("NbBase 25 above 20")).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(run.site.Native(QStringLiteral("D:\\B21\\"))));
}

TEST(SiteFiles, SystemFileOfABaseIsFoundOnceAndItsFolderMade) {
    SiteRun run;
    WriteIni(run.site, kConfig, QStringLiteral("[Base_01]\nDossier_Config_Global=D:\\B1\n"));
    // The argument is an index from 0, while the sections count from 1: index 0 reads [Base_01].
    EXPECT_EQ(Lib_Site::DetermineFichierSysteme(0), QStringLiteral("D:\\B1\\KX7_Systeme.ini"));
    EXPECT_EQ(Site.ConfigIniPath, kConfig);
    EXPECT_TRUE(QFileInfo(run.site.Native(QStringLiteral("D:\\B1\\"))).isDir());

    // Once known, the folder is not read from the site again.
    WriteIni(run.site, kConfig, QStringLiteral("[Base_01]\nDossier_Config_Global=D:\\Moved\n"));
    EXPECT_EQ(Lib_Site::DetermineFichierSysteme(0), QStringLiteral("D:\\B1\\KX7_Systeme.ini"));
}

TEST(SiteFiles, BaseWithoutAFolderHasABareFileNameAndNoFolder) {
    SiteRun run;
    // Both keys are present and empty, which gives an empty folder. Leaving out the base's key
    // would bring a default folder instead, and the file name would no longer be bare.
    WriteIni(run.site, kConfig,
             QStringLiteral("[Site]\nDossier_Config_Global=\n[Base_01]\nDossier_Config_Global=\n"));
    EXPECT_EQ(Lib_Site::DetermineFichierSysteme(0), QStringLiteral("KX7_Systeme.ini"));
    // Only the program's own folder exists (it holds the site configuration INI).
    EXPECT_EQ(QDir(run.site.Native(QStringLiteral("C:\\")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Prog")});
}

TEST(SiteFiles, IndexOutsideTheTableGivesNoFileAndIsReported) {
    SiteRun run;
    // 20 is the first index past the table. The answer is empty, unlike the bare file name of a
    // base without a folder, so a caller can tell the two apart.
    EXPECT_TRUE(Lib_Site::DetermineFichierSysteme(20).isEmpty());
    EXPECT_FALSE(
        run.site.LogLinesWith(QStringLiteral("Lib_Site:DetermineFichierSysteme")).isEmpty());
}

TEST(SiteFiles, BaseIsDescribedByItsOwnSectionWhenTheFileHasIt) {
    struct Case {
        const char* ini;
        int16_t number;
        const char* expected;
    };
    // Either Lib or Dossier_Data in [Base_02] is enough for base 2 to have its own section. A
    // station section such as [Base_02_Station_01] does not count, and a base without its own
    // section is read from [Base_01].
    const Case cases[] = {
        {"[Base_02]\nLib=Deux\n", 2, "Base_02"},
        {"[Base_02]\nDossier_Data=D:\\Data\n", 2, "Base_02"},
        {"[Base_01]\nLib=Un\n", 2, "Base_01"},
        {"[Base_02_Station_01]\nLib=S\n", 2, "Base_01"},
        {"[Base_03]\nLib=Trois\n", 1, "Base_01"},
    };
    for (const Case& c : cases) {
        SiteRun run;
        const QString file = QStringLiteral("D:\\B\\KX7_Systeme.ini");
        WriteIni(run.site, file, QString::fromLatin1(c.ini));
        EXPECT_EQ(Lib_Site::BaseSection(file, c.number), QString::fromLatin1(c.expected)) << c.ini;
    }
}

TEST(SiteFiles, CountsAboveTheTableAreCappedAndLogged) {
    SiteRun run;
    // A count equal to the table's size is kept without a word; only a larger one is cut and
    // logged, as 12 is to 10.
    EXPECT_EQ(Lib_Site::ClampToTable(10, 10, QStringLiteral("NbStation")), 10);
    EXPECT_TRUE(run.site.LogLinesWith(QStringLiteral("NbStation")).isEmpty());
    EXPECT_EQ(Lib_Site::ClampToTable(12, 10, QStringLiteral("NbStation")), 10);
    EXPECT_EQ(run.site.LogLinesWith(QStringLiteral("NbStation 12 above 10")).size(), 1);
}

TEST(SiteFiles, ProceduresWriteBothEntryTraces) {
    const QString ini = QStringLiteral("C:\\Prog\\Settings\\KX7_Config.ini");
    struct Case {
        const char* label;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Lib_Site:DetermineFichierSysteme", [] { Lib_Site::DetermineFichierSysteme(0); }},
        {"Lib_Site:InitGeneralPath", [] { Lib_Site::InitGeneralPath(0); }},
        {"Lib_Public:DetermineDossierConfig_Bases_Dossier",
         [&] { Lib_Public::DetermineDossierConfig_Bases_Dossier(ini, 1); }},
        {"Lib_Public:DetermineDossierConfig_Bases_Nombre",
         [&] { Lib_Public::DetermineDossierConfig_Bases_Nombre(ini); }},
        {"Lib_Public:DetermineDossierConfig_Fichier",
         [&] { Lib_Public::DetermineDossierConfig_Fichier(ini, 1); }},
        {"Lib_Public:DetermineDossierConfig", [] { Lib_Public::DetermineDossierConfig(); }},
    };
    // One run serves the six procedures, because only their traces are checked and not their
    // results.
    SiteRun run;
    for (const Case& c : cases) {
        const Traces traces = TracesOf(QString::fromLatin1(c.label), c.call);
        EXPECT_TRUE(traces.log) << c.label;
        EXPECT_TRUE(traces.screen) << c.label;
    }
}

}  // namespace
