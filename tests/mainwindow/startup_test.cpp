// The start-up on a demo site: the main window is shown with the base's database files open, its
// caption names the station and the start-up duration reaches the daily log; its grids keep their
// own colours; an instance number moves every settings file to that instance's names; an incident
// during the start-up is shown once the window is loaded; Qt's French texts, installed before the
// window as the program does, are not loaded a second time by the window; a feed that a killed
// run left staged is removed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>

#include "core/log_writer.h"
#include "core/settings_files.h"
#include "platform/grid/spread_grid.h"
#include "platform/msgbox/qt_translation.h"
#include "shell/frm_chrono.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "support/demo_site.h"
#include "system/ini.h"
#include "system/versions.h"

namespace {

TEST(StartUp, ReachesTheShownWindowWithTheBaseFilesOpen) {
    DemoSite demo;
    Frm_Main* window = demo.Start();

    ASSERT_TRUE(demo.loaded);
    EXPECT_TRUE(Program.FrmMainLoaded);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(Program.StartupInProgress);
    EXPECT_TRUE(window->BaseFilesOpen(0));
    for (int16_t file : Frm_Main::BaseFileList()) {
        EXPECT_TRUE(Db.DbFileOpen[0][1][size_t(file)]) << "file " << file;
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ondivox: Zunder - ") +
                                         Lib_Systeme::VersionApplication() +
                                         QStringLiteral(" - Station 01"));
    EXPECT_EQ(window->TabIndexOfKey(QStringLiteral("Incidents")), 3);
    EXPECT_FALSE(window->SftTabsMain->isTabVisible(3));
    EXPECT_TRUE(demo.boxes.empty()) << demo.BoxTexts().join(u'|').toStdString();

    const QStringList log = demo.DailyLogLines();
    EXPECT_EQ(CountWith(log, QStringLiteral("Pervasive Files: Opened")), 1);
    const QStringList duration = log.filter(QStringLiteral("----- Init: Duration: "));
    ASSERT_EQ(duration.size(), 1);
    EXPECT_TRUE(duration.front().endsWith(QStringLiteral(" ms")));
}

// The main window's look leaves its controls their own colours: the Bya grids show the area
// beyond their cells in the colour their layout gives it.
TEST(StartUp, TheShownGridsKeepTheirOutsideColour) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        Grid::SpreadGrid* grid = window->GridOf("fpSpreadBya", index);
        ASSERT_NE(grid, nullptr);
        QWidget* area = grid->Table()->viewport();
        ASSERT_GT(area->height(), 20);
        const QImage image = area->grab().toImage();
        EXPECT_EQ(image.pixel(area->width() - 5, area->height() - 5), QColor(197, 206, 217).rgb());
    }
}

TEST(StartUp, AnInstanceNumberUsesThatInstancesSettingsFiles) {
    DemoSite demo(QStringLiteral("/Instance=3"));
    const QString settings = QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder_3.Ini");
    const QString positions =
        QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder_3_Positions.Ini");
    WriteBytes(demo.base.site.Native(settings), "[Timing]\r\nAffiche=1\r\n");
    WriteBytes(demo.base.site.Native(positions),
               "[FrmPos]\r\nFrm_Main_Width=11250\r\nFrm_Main_Height=8250\r\n"
               "Frm_Main_WindowState=0\r\n");

    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    EXPECT_EQ(Program.InstanceNo, 3);
    EXPECT_NE(FrmChrono::Loaded(), nullptr);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), QSize(750, 550));

    window->resize(640, 480);
    window->MnuQuitter->trigger();
    EXPECT_EQ(Lib_Systeme::LectureIni(positions, "FrmPos", "Frm_Main_Width"), "9600");
    EXPECT_EQ(Lib_Systeme::LectureIni(positions, "FrmPos", "Frm_Main_WindowState"), "0");
    // The clock was open when the program ended: it comes back next time.
    EXPECT_EQ(Lib_Systeme::LectureIni(settings, "Timing", "Affiche"), "1");
    EXPECT_FALSE(QFile::exists(demo.base.site.Native(
        QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder_Positions.Ini"))));
}

TEST(StartUp, AnIncidentBeforeTheEndOfTheLoadIsShownOnceLoaded) {
    DemoSite demo;
    demo.window = std::make_unique<Frm_Main>();
    Frm_Main* window = demo.window.get();
    Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: early trouble"), true);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Err: ")));
    EXPECT_TRUE(window->TimerFlash.isActive());
    EXPECT_TRUE(window->CheckIncidentsFeuilleNonChargee);

    demo.loaded = window->Form_Load();
    ASSERT_TRUE(demo.loaded);
    EXPECT_FALSE(window->CheckIncidentsFeuilleNonChargee);
    EXPECT_TRUE(window->SftTabsMain->isTabVisible(window->TabIndexOfKey("Incidents")));
    EXPECT_TRUE(Program.Caption.startsWith(QStringLiteral("Err: Ondivox: Zunder - ")));
    EXPECT_EQ(window->ListeIncidents->count(), 1);
    EXPECT_TRUE(window->ListeIncidents->item(0)->text().endsWith("Err: early trouble"));
}

// Counts the language changes the application object is told of: each translation installed.
class LanguageChanges : public QObject {
public:
    LanguageChanges() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::LanguageChange) ++count;
        return false;
    }
};

// A feed that a killed run had staged goes at the next start, before anything can publish.
TEST(StartUp, RemovesTheStagedFeedsAnEarlierRunLeft) {
    DemoSite demo;
    const QString folder = QStringLiteral("C:\\BTRieve\\Data\\PodCast\\XML\\");
    const QString native = demo.base.site.Native(folder);
    WriteBytes(native + QStringLiteral("POD00001.xml"), "the feed");
    WriteBytes(native + QStringLiteral("POD00001.xml.new"), "a feed staged");
    demo.Start();
    ASSERT_TRUE(demo.loaded);
    EXPECT_EQ(QDir(native).entryList({QStringLiteral("POD00001.*")}, QDir::Files),
              QStringList{QStringLiteral("POD00001.xml")});
    EXPECT_EQ(CountWith(demo.DailyLogLines(),
                        QStringLiteral("Removed a feed an earlier run left staged: ") + folder +
                            QStringLiteral("POD00001.xml.new")),
              1);
}

TEST(StartUp, TheWindowLoadsNoSecondFrenchTranslation) {
    const auto french = MsgBox::InstallQtFrench();
    ASSERT_NE(french, nullptr) << "Qt's French translation is not installed";
    const LanguageChanges changes;
    DemoSite demo;
    demo.Start();
    ASSERT_TRUE(demo.loaded);
    EXPECT_EQ(changes.count, 0);
}

}  // namespace
