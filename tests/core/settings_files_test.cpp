// The settings folder and file names per instance, the one-time move of a settings file left in
// the Windows folder, and window positions saved and restored in twips on offscreen windows.
#include "core/settings_files.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <climits>
#include <functional>

#include "state/program_state.h"
#include "support/entry_traces.h"
#include "support/temp_site.h"
#include "system/ini.h"

namespace {

const QString kFolder = QStringLiteral("C:\\Ondivox\\Settings\\KX7_Zunder\\");

// A temporary site whose program folder is "C:\Ondivox" and whose settings folder is not yet
// computed; the program-wide values it changes are given back afterwards.
class SettingsFiles : public ::testing::Test {
protected:
    SettingsFiles()
        : rootFolder_(Program.RootFolder),
          instanceNo_(Program.InstanceNo),
          settingsFolder_(Program.SettingsFolder),
          osVersion_(Program.OsVersionInfo) {
        Program.RootFolder = QStringLiteral("C:\\Ondivox");
        Program.InstanceNo = 0;
        Program.SettingsFolder.clear();
    }
    ~SettingsFiles() override {
        Program.RootFolder = rootFolder_;
        Program.InstanceNo = instanceNo_;
        Program.SettingsFolder = settingsFolder_;
        Program.OsVersionInfo = osVersion_;
    }

    QString PositionsFile() {
        return Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini"));
    }
    QString Stored(const QString& key) {
        return Lib_Systeme::LectureIni(PositionsFile(), QStringLiteral("FrmPos"), key);
    }
    void Store(const QString& key, const QString& value) {
        Lib_Systeme::EcritureIni(PositionsFile(), QStringLiteral("FrmPos"), key, value);
    }

    TempSite site_;

private:
    QString rootFolder_;
    int16_t instanceNo_;
    QString settingsFolder_;
    OsVersionInfoRecord osVersion_;
};

TEST_F(SettingsFiles, NamesCarryTheInstanceNumber) {
    struct Case {
        int16_t instance;
        const char* settings;
        const char* positions;
    };
    for (const Case c : {Case{0, "KX7_Zunder.Ini", "KX7_Zunder_Positions.Ini"},
                         Case{3, "KX7_Zunder_3.Ini", "KX7_Zunder_3_Positions.Ini"}}) {
        Program.InstanceNo = c.instance;
        EXPECT_EQ(Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini")),
                  kFolder + QLatin1String(c.settings));
        EXPECT_EQ(PositionsFile(), kFolder + QLatin1String(c.positions));
    }
}

TEST_F(SettingsFiles, FirstNameComputesAndCreatesTheFolder) {
    Program.OsVersionInfo = OsVersionInfoRecord();
    Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini"));
    EXPECT_EQ(Program.SettingsFolder, kFolder);
    EXPECT_TRUE(QFileInfo(site_.Native(kFolder)).isDir());
    EXPECT_NE(Program.OsVersionInfo.PlatformId, 0) << "the version record is filled on the way";
}

TEST_F(SettingsFiles, DevelopmentRunUsesTheFixedFolder) {
    Program.DevEnvironmentRun = true;
    Lib_Public::NomDossierSettings();
    EXPECT_EQ(Program.SettingsFolder,
              QStringLiteral("C:\\Brevanta\\Ondivox\\Settings\\KX7_Zunder\\"));
    EXPECT_TRUE(QFileInfo(site_.Native(Program.SettingsFolder)).isDir());
}

TEST_F(SettingsFiles, ASettingsFolderThatCannotBeWrittenIsLogged) {
    // Something else already holds the settings folder's name.
    WriteBytes(site_.Native(kFolder.chopped(1)), "not a folder");
    Lib_Public::NomDossierSettings();
    EXPECT_EQ(site_
                  .LogLinesWith(QStringLiteral("Err: Folder not writable: ") + kFolder +
                                QStringLiteral(" (Not a directory)"))
                  .size(),
              1)
        << site_.LogLines().join(u'\n').toStdString();
}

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
    WriteBytes(oldNative, "[Old]\r\nKey=1\r\n");
    if (c.newPresent) WriteBytes(newNative, "[New]\r\nKey=2\r\n");

    const QString name = Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini"));

    EXPECT_EQ(name, kFolder + c.newFile);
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
    Lib_Public::NomDossierSettings();
    EXPECT_TRUE(QFileInfo::exists(oldNative));
    EXPECT_FALSE(QFileInfo::exists(site_.Native(kFolder + "KX7_Zunder_Positions.Ini")));
}

// The height of the offscreen screen in twips.
int ScreenTwips() {
    return QGuiApplication::primaryScreen()->geometry().height() * TwipsPerPixel;
}

struct RestoreCase {
    const char* name;
    const char* left;  // nullptr: no key stored
    const char* top;
    int heightPx;
    int expectedLeft;  // twips; kHalfScreen: half the screen's height
    int expectedTop;
};
constexpr int kHalfScreen = INT32_MIN;

class PositionRestore : public SettingsFiles, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(PositionRestore, BringsStoredEdgesBackOnScreen) {
    const RestoreCase& c = GetParam();
    ASSERT_LT(ScreenTwips(), 20000) << "the cases assume a screen less than 20000 twips high";
    if (c.left != nullptr) Store(QStringLiteral("FrmSetup_Left"), QString::fromLatin1(c.left));
    if (c.top != nullptr) Store(QStringLiteral("FrmSetup_Top"), QString::fromLatin1(c.top));
    QWidget window;
    window.setObjectName(QStringLiteral("FrmSetup"));
    window.resize(300, c.heightPx);
    window.move(77, 55);
    QString suffix;

    Lib_Public::PositionFeuille(&window, suffix);

    const int expectedTop = c.expectedTop == kHalfScreen ? ScreenTwips() / 2 : c.expectedTop;
    EXPECT_EQ(window.x() * TwipsPerPixel, c.expectedLeft);
    EXPECT_EQ(window.y() * TwipsPerPixel, expectedTop);
    EXPECT_EQ(window.height(), c.heightPx) << "the size is not touched";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionRestore,
    ::testing::Values(
        RestoreCase{"NothingStored", nullptr, nullptr, 200, 0, 0},
        RestoreCase{"Stored", "1500", "3000", 200, 1500, 3000},
        RestoreCase{"NotANumber", "abc", "", 200, 0, 0},
        RestoreCase{"NumberThenText", "1500px", "450 twips", 200, 1500, 450},
        RestoreCase{"BelowTheScreen", "0", "20000", 200, 0, kHalfScreen},
        RestoreCase{"AboveTheScreenOutOfReach", "0", "-3000", 133, 0, 0},         // 1995 twips high
        RestoreCase{"AboveTheScreenPartlyVisible", "0", "-3000", 267, 0, -3000},  // 4005 twips
        RestoreCase{"FarLeftKept", "-15000", "0", 200, -15000, 0},
        RestoreCase{"BeyondFarLeft", "-25000", "0", 200, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFiles, SavedPositionIsRestoredUnderTheWindowsName) {
    QWidget closed;
    closed.setObjectName(QStringLiteral("FrmChrono"));
    closed.move(40, 60);
    QString suffix;
    Lib_Public::PositionFeuilleSauvegarde(&closed, suffix);
    EXPECT_EQ(Stored(QStringLiteral("FrmChrono_Left")), QStringLiteral("600"));
    EXPECT_EQ(Stored(QStringLiteral("FrmChrono_Top")), QStringLiteral("900"));

    QWidget opened;
    opened.setObjectName(QStringLiteral("FrmChrono"));
    Lib_Public::PositionFeuille(&opened, suffix);
    EXPECT_EQ(opened.pos(), QPoint(40, 60));
}

TEST_F(SettingsFiles, SuffixIsJoinedWithAnUnderscoreForTheCaller) {
    QWidget window;
    window.setObjectName(QStringLiteral("FrmNote"));
    window.move(10, 20);
    QString suffix = QStringLiteral("Nuit");
    Lib_Public::PositionFeuilleSauvegarde(&window, suffix);
    EXPECT_EQ(suffix, QStringLiteral("_Nuit"));
    EXPECT_EQ(Stored(QStringLiteral("FrmNote_Left_Nuit")), QStringLiteral("150"));
    EXPECT_EQ(Stored(QStringLiteral("FrmNote_Top_Nuit")), QStringLiteral("300"));
    EXPECT_TRUE(Stored(QStringLiteral("FrmNote_Left")).isEmpty());
}

TEST_F(SettingsFiles, WindowNotInItsNormalStateKeepsItsLastNormalPosition) {
    Store(QStringLiteral("FrmVideo_Left"), QStringLiteral("600"));
    Store(QStringLiteral("FrmVideo_Top"), QStringLiteral("900"));
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
        QWidget window;
        window.setObjectName(QStringLiteral("FrmVideo"));
        window.move(200, 300);
        window.setWindowState(state);
        QString suffix;
        Lib_Public::PositionFeuilleSauvegarde(&window, suffix);
        EXPECT_EQ(Stored(QStringLiteral("FrmVideo_Left")), QStringLiteral("600")) << state;
        EXPECT_EQ(Stored(QStringLiteral("FrmVideo_Top")), QStringLiteral("900")) << state;
    }
}

TEST_F(SettingsFiles, MissingWindowIsReported) {
    QString suffix;
    Lib_Public::PositionFeuille(nullptr, suffix);
    Lib_Public::PositionFeuilleSauvegarde(nullptr, suffix);
    EXPECT_EQ(site_.LogLinesWith(QStringLiteral("Err: 91")).size(), 2);
}

TEST_F(SettingsFiles, EntryTraces) {
    QWidget window;
    window.setObjectName(QStringLiteral("FrmSetup"));
    QString suffix;
    struct Case {
        const char* label;
        std::function<void()> call;
        bool log;
    };
    const Case cases[] = {
        {"Lib_Public:NomDossierSettings", [] { Lib_Public::NomDossierSettings(); }, false},
        {"Lib_Public:NomFichierSettings",
         [] { Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini")); }, false},
        {"Lib_Public:PositionFeuille", [&] { Lib_Public::PositionFeuille(&window, suffix); }, true},
        {"Lib_Public:PositionFeuilleSauvegarde",
         [&] { Lib_Public::PositionFeuilleSauvegarde(&window, suffix); }, true},
    };
    for (const Case& c : cases) {
        const Traces traces = TracesOf(QLatin1String(c.label), c.call);
        EXPECT_EQ(traces.log, c.log) << c.label;
        EXPECT_TRUE(traces.screen) << c.label;
    }
}

}  // namespace
