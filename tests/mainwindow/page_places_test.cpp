// The layout on the real main window: after the start-up every grid has one sheet with its look,
// and at several window sizes every control the layout places on the current page, whatever tabs
// are current, stands where the layout computes it, to the pixel, a resize laying the page out as
// a tab switch does; a click on the Bya result grid raises its events in the order the window's
// handlers rely on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include "mainwindow/grid_setup.h"
#include "pages/page_layout.h"
#include "state/program_news.h"
#include "state/settings_state.h"
#include "support/demo_site.h"

namespace {

// The tabs current while a page is checked; -1 leaves a tab control as it is.
struct PageCase {
    const char* name;
    const char* mainTab;
    int podcastTab = -1;
    int msMainTab = -1;
    int msDetailTab = -1;
    int msAlbumTab = -1;
};

void SetTab(Frm_Main* window, const char* name, int index) {
    if (index < 0) return;
    auto* tabs = window->findChild<QTabWidget*>(QLatin1String(name));
    ASSERT_NE(tabs, nullptr) << name;
    tabs->setCurrentIndex(index);
}

void Show(Frm_Main* window, const PageCase& page) {
    window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QLatin1String(page.mainTab)));
    SetTab(window, "SftTabsPodcast", page.podcastTab);
    SetTab(window, "SftTabsMSMain", page.msMainTab);
    SetTab(window, "SftTabsMSDetail_0", page.msDetailTab);
    SetTab(window, "SftTabsMSAlbums", page.msAlbumTab);
}

// A failed step of a layout, as its report names it: the page's, or the window's.
const QRegularExpression kLayoutFailure(
    QStringLiteral("Source:(Lib_Resize:ResizeCurrentOngletMain|Frm_Main:Form_Resize)"));

int Pixels(double twips) {
    return int(std::lround(twips / TwipsPerPixel));
}

QWidget* Named(Frm_Main* window, const QString& name) {
    return window->findChild<QWidget*>(name);
}

TEST(PagePlaces, EveryPlacedControlStandsWhereTheLayoutPutsItAtThreeSizes) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    window->setWindowState(Qt::WindowNoState);

    std::vector<PageCase> pages = {
        {"Bya", "Bya"},
        {"Music Story, titles", "Music Story", -1, 1},
        {"Podcast, standard", "Podcast", 0},
        {"Podcast, GIE", "Podcast", 1},
        {"Incidents", "Incidents"},
    };
    for (int detail = 0; detail < 9; ++detail) {
        pages.push_back({"Music Story, artist detail", "Music Story", -1, 0, detail, 0});
    }
    for (int album = 0; album < 5; ++album) {
        pages.push_back({"Music Story, album", "Music Story", -1, 0, 1, album});
    }
    const QSize sizes[] = {{1600, 1000}, {1100, 700}, {620, 400}};

    for (const QSize& size : sizes) {
        window->resize(size);
        for (const PageCase& page : pages) {
            SCOPED_TRACE(std::string(page.name) + " at " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()) + ", detail " +
                         std::to_string(page.msDetailTab) + ", album " +
                         std::to_string(page.msAlbumTab));
            ASSERT_NO_FATAL_FAILURE(Show(window, page));
            QCoreApplication::processEvents();
            // The tab control follows the window: 150 twips narrower than its frame.
            ASSERT_EQ(window->size(), size);
            EXPECT_EQ(window->SftTabsMain->width(), window->frameGeometry().width() - 10);

            Lib_Resize::WindowInput input;
            input.width = window->frameGeometry().width() * TwipsPerPixel;
            input.height = window->frameGeometry().height() * TwipsPerPixel;
            const Lib_Resize::PageLayout layout =
                Lib_Resize::LayOutWindow(input, window->PageLayoutState());
            ASSERT_FALSE(layout.placements.empty());
            for (const Lib_Resize::Placement& placement : layout.placements) {
                QWidget* control = Named(window, placement.name);
                if (placement.name == QLatin1String("SftTabsMain")) control = window->SftTabsMain;
                ASSERT_NE(control, nullptr) << placement.name.toStdString();
                const Lib_Resize::TwipsRect& r = placement.rect;
                EXPECT_EQ(control->geometry(),
                          QRect(Pixels(r.left), Pixels(r.top), std::max(0, Pixels(r.width)),
                                std::max(0, Pixels(r.height))))
                    << placement.name.toStdString();
                // The Bya page label shows only during a session.
                if (placement.name != QLatin1String("LabelPageBya")) {
                    EXPECT_TRUE(control->isVisible()) << placement.name.toStdString();
                }
            }
        }
    }
    // No layout found a control missing.
    EXPECT_TRUE(demo.DailyLogLines().filter(kLayoutFailure).isEmpty())
        << demo.DailyLogLines().filter(kLayoutFailure).join(u'\n').toStdString();
}

// A control the layout places that the window lacks is a failed step of the layout: reported under
// its label, by name, the other controls placed all the same.
TEST(PagePlaces, AControlMissingFromTheWindowIsReportedByNameAndTheOthersArePlaced) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    window->setWindowState(Qt::WindowNoState);
    window->resize(1100, 700);
    window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Incidents")));
    QCoreApplication::processEvents();
    QWidget* purge = Named(window, QStringLiteral("CommandIncidentsPurge_0"));
    QWidget* list = Named(window, QStringLiteral("ListeIncidents_0"));
    ASSERT_NE(purge, nullptr);
    ASSERT_NE(list, nullptr);
    purge->setObjectName(QString());
    const QRect purgeBefore = purge->geometry();
    const int listWidthBefore = list->width();

    window->resize(1200, 760);
    QCoreApplication::processEvents();

    const QStringList reports = demo.DailyLogLines().filter(kLayoutFailure);
    EXPECT_EQ(reports.filter(QStringLiteral("Err: 424 (CommandIncidentsPurge_0)")).size(), 1)
        << reports.join(u'\n').toStdString();
    EXPECT_EQ(reports.size(), 1) << reports.join(u'\n').toStdString();
    EXPECT_EQ(purge->geometry(), purgeBefore);
    EXPECT_GT(list->width(), listWidthBefore);
}

// The resize lays the page out through the procedure a tab switch calls, so that its trace is
// written the same way, in the log and on the debug screen.
TEST(PagePlaces, AResizeLaysThePageOutAsATabSwitchDoes) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    window->setWindowState(Qt::WindowNoState);
    window->resize(1100, 700);
    QCoreApplication::processEvents();

    const QString page = QStringLiteral("Lib_Resize:ResizeCurrentOngletMain");
    QSignalSpy screen(&ProgramNews::Instance(), &ProgramNews::DebugScreenLine);
    Settings.TraceLogActive = true;
    Settings.DebugScreenActive = true;
    const qsizetype before = demo.DailyLogLines().size() - 1;
    window->resize(1200, 760);
    QCoreApplication::processEvents();
    Settings.TraceLogActive = false;
    Settings.DebugScreenActive = false;

    const QStringList lines = demo.DailyLogLines().mid(before);
    const qsizetype resize =
        lines.indexOf(QRegularExpression(QStringLiteral(".*Frm_Main:Form_Resize")));
    ASSERT_GE(resize, 0) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.mid(resize).filter(page).isEmpty()) << lines.join(u'\n').toStdString();
    int onScreen = 0;
    for (const QList<QVariant>& line : screen) onScreen += line.at(0).toString().contains(page);
    EXPECT_GT(onScreen, 0);
}

TEST(PagePlaces, AfterTheStartUpEveryGridHasOneSheetAndItsLook) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    // The Music Story grids come with their page, which the start-up leaves to its first use.
    window->MusicStory();
    const QColor cells(255, 204, 128);
    const auto* dragImage = window->findChild<QLabel*>(QStringLiteral("ImageDragAndDrop"));
    ASSERT_NE(dragImage, nullptr);
    const QImage dragPicture = dragImage->pixmap().toImage();
    ASSERT_FALSE(dragPicture.isNull());
    for (const Lib_Tableur::GridArraySetup& setup : Lib_Tableur::kGridSetupOrder) {
        for (int element = 0; element < setup.elements; ++element) {
            SCOPED_TRACE(std::string(setup.control) + " " + std::to_string(element));
            Grid::SpreadGrid* grid = window->GridOf(setup.control, element);
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->SheetCount(), 1);
            EXPECT_EQ(grid->Sheet(), 1);
            EXPECT_EQ(grid->DragPicture().toImage(), dragPicture);
            if (setup.look == Lib_Tableur::SheetLook::Common) {
                EXPECT_EQ(grid->Header()->EdgeColor(),
                          QApplication::palette().color(QPalette::Inactive, QPalette::Mid));
                // The rows a search brings get the sheet's colour, their text the windows'.
                if (grid->RowCount() < 1) grid->SetRowCount(1);
                if (grid->ColCount() < 1) grid->SetColCount(1);
                EXPECT_EQ(grid->CellStyle(1, 1).back.value_or(QColor()), cells);
                grid->Refresh();
                EXPECT_EQ(grid->Table()->item(0, 0)->foreground().color(),
                          QApplication::palette().color(QPalette::WindowText));
            }
        }
    }
    EXPECT_EQ(CountWith(demo.DailyLogLines(), QStringLiteral("InitGeneralTableur")), 0);
}

TEST(PagePlaces, AClickOnAnotherRowOfTheByaResultsRaisesDownRowChangeUpAndClick) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Bya")));
    Grid::SpreadGrid* grid = window->GridOf("fpSpreadBya", 0);
    ASSERT_NE(grid, nullptr);
    grid->SetRowCount(5);
    for (int row = 1; row <= 5; ++row) grid->SetCellText(2, row, QString::number(row));
    grid->Refresh();
    QStringList events;
    QObject::connect(grid, &Grid::SpreadGrid::MouseDown, [&] { events << "down"; });
    QObject::connect(grid, &Grid::SpreadGrid::MouseUp, [&] { events << "up"; });
    QObject::connect(grid, &Grid::SpreadGrid::LeaveRow,
                     [&](int, int row) { events << QStringLiteral("row %1").arg(row); });
    QObject::connect(grid, &Grid::SpreadGrid::Click, [&](int col, int row) {
        events << QStringLiteral("click %1,%2").arg(col).arg(row);
    });
    QTableWidget* table = grid->Table();
    const auto click = [&](int row) {
        const QRect cell = table->visualRect(table->model()->index(row - 1, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    };
    click(1);
    events.clear();
    click(3);
    EXPECT_EQ(events, (QStringList{"down", "row 3", "up", "click 2,3"}));
    events.clear();
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(events, (QStringList{"row 4"}));
}

}  // namespace
