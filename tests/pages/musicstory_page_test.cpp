// The Music Story page of the main window as the demo site starts it: its controls by name, kind,
// container, texts and states; each sub-page shows every control the layout places on it; and
// pictures of the artist page with each detail and album tab current, to be checked by eye.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include "pages/page_controls.h"
#include "platform/propertygrid/property_grid.h"
#include "support/demo_site.h"
#include "support/ms_page_controls.h"

namespace {

using IsKind = bool (*)(const QWidget*);

// Each instantiation, such as IsA<QLabel>, is a plain function that fits IsKind, so a table row
// can name its control's kind. The dynamic_cast also accepts classes derived from T and gives
// false for a null pointer.
template <typename T>
bool IsA(const QWidget* widget) {
    return dynamic_cast<const T*>(widget) != nullptr;
}

// The caption, the text, the chosen entry, or a tab control's labels joined by "|".
QString TextOf(const QWidget* widget) {
    // One joined string checks the number, the wording and the order of the tabs together:
    // "Artiste|Titre|News" fails if a tab is added, renamed or moved.
    if (const auto* tabs = dynamic_cast<const QTabWidget*>(widget)) {
        QStringList labels;
        for (int i = 0; i < tabs->count(); ++i) labels << tabs->tabText(i);
        return labels.join(QLatin1Char('|'));
    }
    // QAbstractButton covers push buttons, check boxes and tool buttons alike.
    if (const auto* button = dynamic_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* label = dynamic_cast<const QLabel*>(widget)) return label->text();
    if (const auto* edit = dynamic_cast<const QLineEdit*>(widget)) return edit->text();
    if (const auto* combo = dynamic_cast<const QComboBox*>(widget)) return combo->currentText();
    // A null string equals "" in a QString comparison, so a kind not handled above would pass a
    // row whose text is "". Rows for such kinds carry nullptr instead, which skips the check.
    return {};
}

// One expected control. Rows are filled by position, so the order of the fields matters. The name
// is a QString because the grid names are put together at run time; it is also the key the control
// is looked up by.
struct ControlCase {
    QString name;
    IsKind isKind;
    // Object name of the direct parent widget, compared as Latin-1, so it must stay plain ASCII.
    const char* parent;
    const char* text;  // nullptr: not checked
    // Checked for every row: "" means that the control must have no tool tip.
    const char* toolTip;
    bool enabled;  // on its own, whatever its container
    bool hidden;   // on its own; the controls a tab control holds show with their tab
};

// Both the name of the bar in the first row and the container of the rows that follow it.
const char* const kBar = "PictureCnxMusicStory_0";

// Each row is looked up on its own, so the order of the rows is free. For a control on a tab, the
// container is the tab control itself, with no page widget between them.
const std::vector<ControlCase> kControls = {
    {"PictureCnxMusicStory_0", IsA<QFrame>, "SftTabsMain", nullptr, "", false, false},
    {"CommandButtonCnxMusicStory_0", IsA<QPushButton>, kBar, "Connecter", "Connexion au serveur",
     true, false},
    {"CommandButtonCnxMusicStory_1", IsA<QPushButton>, kBar, "Rechercher", "", false, false},
    {"CommandButtonCnxMusicStory_2", IsA<QPushButton>, kBar, "Stopper", "", false, false},
    {"LabelTimingMS", IsA<QLabel>, kBar, "000:00", "", true, true},
    {"ComboMS_0", IsA<QComboBox>, kBar, "Libellé", "", true, false},
    {"CheckMSMain_0", IsA<QCheckBox>, kBar, "Artiste", "", true, false},
    {"CheckMSMain_1", IsA<QCheckBox>, kBar, "Titre", "", true, false},
    {"CheckMSMain_2", IsA<QCheckBox>, kBar, "Période", "", true, false},
    {"TexteMS_0", IsA<QLineEdit>, kBar, "", "", true, false},
    {"TexteMS_1", IsA<QLineEdit>, kBar, "", "", true, false},
    {"DTPickerMSPeriode_0", IsA<QDateTimeEdit>, kBar, nullptr, "", true, false},
    {"DTPickerMSPeriode_1", IsA<QDateTimeEdit>, kBar, nullptr, "", true, false},
    {"ProgressBarMS", IsA<QProgressBar>, kBar, nullptr, "", true, false},
    {"PushButtonMenu_0", IsA<QToolButton>, kBar, nullptr, "Filtrer l'affichage des données", true,
     false},
    {"LabelArtisteId_0", IsA<QLabel>, kBar, "", "", true, true},
    {"SftTabsMSMain", IsA<TabControl>, "SftTabsMain", "Artiste|Titre|News", "", true, false},
    {"TreeViewMS_0", IsA<QTreeWidget>, "SftTabsMSMain", nullptr, "", true, false},
    {"TreeViewMS_1", IsA<QTreeWidget>, "SftTabsMSMain", nullptr, "", true, false},
    {"fpSpreadMS_0", IsA<Grid::SpreadGrid>, "SftTabsMSMain", nullptr, "", true, false},
    {"fpSpreadMS_1", IsA<Grid::SpreadGrid>, "SftTabsMSMain", nullptr, "", true, false},
    {"fpSpreadMS_2", IsA<Grid::SpreadGrid>, "SftTabsMSMain", nullptr, "", true, false},
    {"PictureButtonsMS", IsA<QFrame>, "SftTabsMSMain", nullptr, "", true, false},
    {"CommandButtonMSCSSD_0", IsA<QPushButton>, "PictureButtonsMS", "Créer", "", true, false},
    {"CommandButtonMSCSSD_1", IsA<QPushButton>, "PictureButtonsMS", "Supprimer", "", true, false},
    {"CommandButtonMSCSSD_2", IsA<QPushButton>, "PictureButtonsMS", "Sauvegarder", "", true, false},
    {"CommandButtonMSCSSD_3", IsA<QPushButton>, "PictureButtonsMS", "Dupliquer", "", true, false},
    {"PropertyGridMS_0", IsA<PropertyGrid::Grid>, "SftTabsMSMain", nullptr, "", true, false},
    {"PropertyGridMS_1", IsA<PropertyGrid::Grid>, "SftTabsMSMain", nullptr, "", true, false},
    {"SftTabsMSDetail_0", IsA<TabControl>, "SftTabsMSMain",
     "Biographie|Albums|Titres|Timeline|Presse|Photos|YouTube|Réseaux sociaux|Réseaux "
     "commerciaux",
     "", true, false},
    {"WebBrowserMSBio", IsA<QTextBrowser>, "SftTabsMSDetail_0", nullptr, "", true, false},
    {"WebBrowserMSNws", IsA<QTextBrowser>, "SftTabsMSDetail_0", nullptr, "", true, false},
    {"WebBrowserMSInformations", IsA<QTextBrowser>, "SftTabsMSDetail_0", nullptr, "", true, false},
    {"SftTabsMSAlbums", IsA<TabControl>, "SftTabsMSDetail_0",
     "Pochette|Artistes|Titres|Releases|Presse", "", true, false},
    {"WebBrowserMSAlbumPresse", IsA<QTextBrowser>, "SftTabsMSAlbums", nullptr, "", true, false},
};

// The detail and album grids, each on the tab of its index.
std::vector<ControlCase> GridCases() {
    // The nine and the five match the labels listed above for SftTabsMSDetail_0 and
    // SftTabsMSAlbums. A new tab there needs its label in the table, a higher bound here and a
    // higher bound in the loops over sub-tabs further down.
    std::vector<ControlCase> cases;
    for (int i = 0; i < 9; ++i) {
        cases.push_back({PageControls::Element("fpSpreadMSDetail", i), IsA<Grid::SpreadGrid>,
                         "SftTabsMSDetail_0", nullptr, "", true, false});
    }
    for (int i = 0; i < 5; ++i) {
        cases.push_back({PageControls::Element("fpSpreadMSDetailAlbum", i), IsA<Grid::SpreadGrid>,
                         "SftTabsMSAlbums", nullptr, "", true, false});
    }
    return cases;
}

// Every test gets a new fixture, and so its own demo site and freshly started window. SetUp does
// not open the Music Story tab, which lets a test look at the window before the page exists.
class MusicStoryPage : public ::testing::Test {
protected:
    void SetUp() override {
        window = demo.Start();
        // A fatal failure in SetUp keeps the test body from running on a window that did not load.
        ASSERT_TRUE(demo.loaded);
        // A maximized window would not take the fixed size; with it, the layout and the saved
        // pictures do not depend on the state the window started in.
        window->setWindowState(Qt::WindowNoState);
        window->resize(1280, 800);
        QCoreApplication::processEvents();
    }

    // The Music Story page with these sub-tabs current.
    void Show(int mainTab, int detailTab, int albumTab) {
        // The main tab goes first: showing it builds the page if that has not happened yet, and
        // the lines below need the page's own tab controls. The tab is found by its key, not by a
        // fixed index.
        window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Music Story")));
        PageOf(window).SftTabsMSMain->setCurrentIndex(mainTab);
        PageOf(window).SftTabsMSDetail->setCurrentIndex(detailTab);
        // The album tabs are on view only with main tab 0 and detail tab 1, as in Show(0, 1, 3).
        // The index is set in the other cases too, so nothing remains from an earlier call.
        PageOf(window).SftTabsMSAlbums->setCurrentIndex(albumTab);
        QCoreApplication::processEvents();
    }

    // The assertion on the folder returns from this helper only; the calling test is marked as
    // failed but goes on.
    void Picture(const QString& name) {
        const QString folder = QStringLiteral(KX7_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        // An older picture must go first, or a failed save would leave it there to be taken for
        // the new one.
        QFile::remove(file);
        EXPECT_TRUE(window->grab().save(file, "PNG")) << file.toStdString();
    }

    DemoSite demo;
    Frm_Main* window = nullptr;
};

TEST_F(MusicStoryPage, EveryControlHasItsNameKindContainerTextsAndStateAtStart) {
    // Built as the start-up leaves it, its tab not shown yet.
    window->MusicStory();
    // The fixed rows and the generated grid rows go through the same checks, so they are merged
    // into one list.
    std::vector<ControlCase> cases = kControls;
    const std::vector<ControlCase> grids = GridCases();
    cases.insert(cases.end(), grids.begin(), grids.end());
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto* control = window->findChild<QWidget*>(c.name);
        // The lines below dereference the control, so a missing one ends the test here. A wrong
        // text or state is only recorded, and the remaining rows are still checked.
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(c.isKind(control));
        ASSERT_NE(control->parentWidget(), nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), QLatin1String(c.parent));
        if (c.text != nullptr) {
            EXPECT_EQ(TextOf(control), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(c.toolTip));
        // WA_ForceDisabled is set only on a widget that was disabled itself. isEnabled() would
        // also be false under a disabled container: the "Connecter" button is expected enabled
        // although its bar, the first row, is disabled.
        EXPECT_EQ(!control->testAttribute(Qt::WA_ForceDisabled), c.enabled);
        // A tab control hides and shows its direct children as tabs change, so their hidden flag
        // says nothing about their own state. For the others isHidden() is used because
        // isVisible() also depends on the ancestors, and this tab is not on view.
        if (dynamic_cast<const TabControl*>(control->parentWidget()) == nullptr) {
            EXPECT_EQ(control->isHidden(), c.hidden);
        }
    }
    // Start-up found every grid of the page by its name.
    EXPECT_EQ(CountWith(demo.DailyLogLines(), QStringLiteral("fpSpreadMS")), 0);
}

// The page costs the start-up nothing: it is built when its tab first shows, with what the
// start-up gave it then (the search period around the start, the blank detail panes, the trees'
// letters, the buttons of a page not connected), every control of its bar and record panel shown.
TEST_F(MusicStoryPage, IsBuiltWhenItsTabFirstShowsAsTheStartUpLeftIt) {
    // BuiltMusicStory() only reports the page, while MusicStory() would create it and defeat the
    // test.
    EXPECT_EQ(window->BuiltMusicStory(), nullptr);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("PictureCnxMusicStory_0")), nullptr);
    const QDate start = QDate::currentDate();
    // Taken before the tab is shown, so that comparing the whole list at the end catches any line
    // the build adds.
    const QStringList before = demo.DailyLogLines();

    window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Music Story")));
    QCoreApplication::processEvents();
    ASSERT_NE(window->BuiltMusicStory(), nullptr);
    const MsPageControls page = PageOf(window);
    // The table has this bar disabled before its tab has been shown; here, after the first
    // display, it must be enabled.
    EXPECT_TRUE(page.PictureCnxMusicStory->isEnabled());
    for (const QPushButton* button : page.CommandButtonCnxMusicStory) {
        EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
    }
    for (const QPushButton* button : page.CommandButtonMSCSSD) {
        EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
    }
    // Before a connection only connecting is possible: "Connecter" is enabled and "Rechercher" is
    // not.
    EXPECT_TRUE(page.CommandButtonCnxMusicStory[0]->isEnabled());
    EXPECT_FALSE(page.CommandButtonCnxMusicStory[1]->isEnabled());
    EXPECT_FALSE(page.LabelTimingMS->isVisible());
    const auto* from = window->findChild<QDateTimeEdit*>(QStringLiteral("DTPickerMSPeriode_0"));
    const auto* to = window->findChild<QDateTimeEdit*>(QStringLiteral("DTPickerMSPeriode_1"));
    ASSERT_TRUE(from != nullptr && to != nullptr);
    // The period runs 15 days each way: a start on 20 March gives 5 March to 4 April.
    EXPECT_EQ(from->date(), start.addDays(-15));
    EXPECT_EQ(to->date(), start.addDays(15));
    EXPECT_GT(page.TreeViewMS[0]->topLevelItemCount(), 0);
    // The panes hold a file URL, so the expected page is first turned into a native path of this
    // demo site.
    const QUrl blank = QUrl::fromLocalFile(demo.base.site.Native(Program.MsBlankPage));
    for (const QTextBrowser* pane : {page.WebBrowserMSBio, page.WebBrowserMSNws,
                                     page.WebBrowserMSInformations, page.WebBrowserMSAlbumPresse}) {
        EXPECT_EQ(pane->source(), blank) << pane->objectName().toStdString();
    }
    // Nothing went wrong on the way: the build logged nothing.
    EXPECT_EQ(demo.DailyLogLines(), before);
}

// A quit that never showed the page logs what a quit after it showed logs, and builds nothing.
TEST(MusicStoryPageLife, AQuitWithThePageNeverShownLogsTheSameShutdown) {
    // Runs one whole life of the program, from start to quit, and returns its shutdown log. Each
    // call has its own DemoSite, gone before the next call starts. The checks inside are EXPECT,
    // since ASSERT cannot be used in a function that returns a value.
    auto shutdownLines = [](bool shown) {
        DemoSite demo;
        Frm_Main* window = demo.Start();
        EXPECT_TRUE(demo.loaded);
        if (shown) {
            window->SftTabsMain->setCurrentIndex(
                window->TabIndexOfKey(QStringLiteral("Music Story")));
            QCoreApplication::processEvents();
        }
        window->Quitter(true);
        // Checked after the quit, so a shutdown that builds the page just to close it fails here.
        EXPECT_EQ(window->BuiltMusicStory() != nullptr, shown);
        QStringList lines = demo.DailyLogLines();
        // indexOf() with a regular expression must match the whole line, hence the ".*" on both
        // sides. Everything logged before the shutdown is dropped, because showing the page may
        // change it.
        lines =
            lines.mid(lines.indexOf(QRegularExpression(QStringLiteral(".*Application closed.*"))));
        // The time and the milliseconds since the line before are the run's own.
        static const QRegularExpression prefix(
            QStringLiteral("^[0-9:]+ :[^:]*:[^:]*:[^:]*:[^:]*:"));
        // Removes the clock and the four fields after it: "12:00:01 :a:b:c:d:text" becomes "text".
        for (QString& line : lines) line.remove(prefix);
        return lines.join(u'\n').toStdString();
    };
    const std::string neverShown = shutdownLines(false);
    // Without this check, two empty logs would count as equal.
    EXPECT_NE(neverShown.find("Form_Unload: Start"), std::string::npos);
    EXPECT_EQ(neverShown, shutdownLines(true));
}

// Asks Lib_Resize which controls belong to each combination of tabs and checks that the real
// window shows them, so the layout and the page's containers cannot drift apart.
TEST_F(MusicStoryPage, EachSubPageShowsWhatTheLayoutPlacesOnIt) {
    struct SubPage {
        int mainTab, detailTab, albumTab;
    };
    // Sixteen combinations: the title and news pages, nine detail tabs and five album tabs. 0/1/0
    // comes up in both loops.
    std::vector<SubPage> subPages{{1, 0, 0}, {2, 0, 0}};
    for (int d = 0; d < 9; ++d) subPages.push_back({0, d, 0});
    for (int a = 0; a < 5; ++a) subPages.push_back({0, 1, a});
    for (const SubPage& s : subPages) {
        SCOPED_TRACE(testing::Message() << s.mainTab << "/" << s.detailTab << "/" << s.albumTab);
        Show(s.mainTab, s.detailTab, s.albumTab);
        Lib_Resize::PageLayoutInput input;
        input.mainTab = window->SftTabsMain->currentIndex();
        input.msMainTab = s.mainTab;
        input.msDetailTab = s.detailTab;
        input.msAlbumTab = s.albumTab;
        // The layout works in twips while Qt gives pixels, so the size is converted first.
        const QSize tabs = window->SftTabsMain->size() * TwipsPerPixel;
        input.places[QStringLiteral("SftTabsMain")] = {0, 0, double(tabs.width()),
                                                       double(tabs.height())};
        const Lib_Resize::PageLayout layout = Lib_Resize::LayOutCurrentPage(input);
        // With no placements the loop below would check nothing and pass.
        ASSERT_FALSE(layout.placements.empty());
        for (const Lib_Resize::Placement& placement : layout.placements) {
            if (placement.name == u"ShapeFond_0") continue;  // the frame's background
            const auto* control = window->findChild<QWidget*>(placement.name);
            ASSERT_NE(control, nullptr) << placement.name.toStdString();
            // isVisible() needs every ancestor shown as well, so a control placed on the wrong tab
            // fails even if it was never hidden itself.
            EXPECT_TRUE(control->isVisible()) << placement.name.toStdString();
        }
        // The record bar goes with the artist and title pages only.
        EXPECT_EQ(PageOf(window).PictureButtonsMS->isVisible(), s.mainTab != 2);
        // On the title page the record bar starts where the title grid ends: a grid at x 10 and
        // 300 wide puts it at 310. Both have the same parent, so their x values compare directly.
        if (s.mainTab == 1) {
            EXPECT_EQ(PageOf(window).PictureButtonsMS->x(),
                      PageOf(window).fpSpreadMS[1]->x() + PageOf(window).fpSpreadMS[1]->width());
        }
    }
}

// Writes fifteen files and fails only if one cannot be saved; what they show is not compared.
// Detail_1 and Album_0 show the same combination of tabs.
TEST_F(MusicStoryPage, PicturesOfTheArtistPageWithEachDetailAndAlbumTab) {
    for (int d = 0; d < 9; ++d) {
        Show(0, d, 0);
        Picture(QStringLiteral("MusicStory_Detail_%1").arg(d));
    }
    for (int a = 0; a < 5; ++a) {
        Show(0, 1, a);
        Picture(QStringLiteral("MusicStory_Album_%1").arg(a));
    }
    Show(1, 0, 0);
    Picture(QStringLiteral("MusicStory_Titre"));
}

}  // namespace
