// The Bya page as the main window creates it: each control with its name, kind, container,
// caption, tool tip and state, at the design sizes the page layout reads; once loaded, the grid
// set-up finds both Bya grids and the layout finds every control it places. Also writes a picture
// of the page into the build folder's screenshots folder, to be checked by eye.
#include "pages/bya_page.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <string_view>

#include "mainwindow/frm_main.h"
#include "pages/page_layout.h"
#include "pages/tab_control.h"
#include "platform/propertygrid/property_grid.h"
#include "support/demo_site.h"

namespace {

// One expected control. The name is looked up among all descendants of the window, so it must be
// unique there, and a row fails if any of its fields differs from the live control.
struct ControlRow {
    const char* name;
    // The class name as QObject::inherits takes it, namespace included, so a base class would
    // match too. "PropertyGrid::Grid" is the exception, tested by a cast.
    const char* kind;
    // Object name of the direct parent widget; a container further up does not satisfy it.
    const char* parent;
    // An empty string still demands an empty text, whereas nullptr skips the comparison, as for
    // the combo boxes and grids.
    const char* text;     // caption or design text; nullptr: the control has none
    const char* toolTip;  // "" when none
    int coverTab;         // the tab of SftTabsBya that shows it, -1 when not on it
    // Visibility relative to the window, read after coverTab has been selected.
    bool shown;
};

// The captions hold accented letters, so they are read as UTF-8 throughout. Rows are checked in
// this order, and a row with a coverTab leaves that tab selected for the rows after it.
constexpr ControlRow kControls[] = {
    {"PictureCnxBya_0", "QFrame", "SftTabsMain", nullptr, "", -1, true},
    {"CommandButtonCnxBya_0", "QPushButton", "PictureCnxBya_0", "Connecter", "Connexion au serveur",
     -1, true},
    {"CommandButtonCnxBya_1", "QPushButton", "PictureCnxBya_0", "News", "Affiche les nouveautés",
     -1, true},
    {"CommandButtonCnxBya_2", "QPushButton", "PictureCnxBya_0", "Rechercher", "", -1, true},
    {"CommandButtonCnxBya_3", "QPushButton", "PictureCnxBya_0", "<", "Page précédente", -1, true},
    {"CommandButtonCnxBya_4", "QPushButton", "PictureCnxBya_0", ">", "Page suivante", -1, true},
    {"ComboBya_0", "QComboBox", "PictureCnxBya_0", nullptr, "", -1, true},
    {"ComboBya_1", "QComboBox", "PictureCnxBya_0", nullptr, "", -1, true},
    {"TexteBya", "QLineEdit", "PictureCnxBya_0", "", "", -1, true},
    {"ComboFormatBya", "QComboBox", "PictureCnxBya_0", nullptr, "", -1, true},
    {"LabelTimingBya", "QLabel", "PictureCnxBya_0", "00:00", "", -1, true},
    {"LabelPageBya", "QLabel", "PictureCnxBya_0", "00", "", -1, true},
    {"Label_1", "QLabel", "PictureCnxBya_0", "Nombre de lignes par page", "", -1, true},
    {"fpSpreadBya_0", "Grid::SpreadGrid", "SftTabsMain", nullptr, "", -1, true},
    {"fpSpreadBya_1", "Grid::SpreadGrid", "SftTabsMain", nullptr, "", -1, true},
    {"ImageDragAndDrop", "QLabel", "SftTabsMain", nullptr, "", -1, false},
    {"PictureCnx01_1", "QFrame", "SftTabsMain", nullptr, "", -1, true},
    {"ComboDossierImportBya_0", "QComboBox", "PictureCnx01_1", nullptr, "", -1, true},
    {"CommandButtonImportBya_0", "QPushButton", "PictureCnx01_1", "Importer",
     "Importer de Bya et exporter dans le Production", -1, true},
    {"CommandButtonImportBya_1", "QPushButton", "PictureCnx01_1", "Purger", "Purger la sélection",
     -1, true},
    {"CommandButtonImportBya_2", "QPushButton", "PictureCnx01_1", "...", "Sélection du dossier", -1,
     true},
    {"PictureButtonsETBya", "QFrame", "SftTabsMain", nullptr, "", -1, true},
    {"CommandButtonETBya_0", "QPushButton", "PictureButtonsETBya", "Télécharger", "", -1, true},
    {"PicturePreEcoute_0", "QWidget", "PictureButtonsETBya", nullptr, "", -1, true},
    {"LabelTitrePreEcoute_0", "QLabel", "PicturePreEcoute_0", "", "", -1, true},
    {"ImagePreEcoute_0", "QLabel", "PicturePreEcoute_0", nullptr, "", -1, true},
    {"ImagePreEcoute_1", "QLabel", "PicturePreEcoute_0", nullptr, "", -1, true},
    {"ImagePreEcoute_2", "QLabel", "PicturePreEcoute_0", nullptr, "", -1, true},
    {"ShapeProgressBarOut", "QFrame", "PicturePreEcoute_0", nullptr, "", -1, true},
    {"ShapeProgressBarIn", "QFrame", "PicturePreEcoute_0", nullptr, "", -1, true},
    {"PropertyGridBya_0", "PropertyGrid::Grid", "SftTabsMain", nullptr, "", -1, true},
    {"SftTabsBya", "TabControl", "SftTabsMain", nullptr, "", -1, true},
    {"ImageByaMorceau", "QLabel", "SftTabsBya", nullptr, "", 0, true},
    {"CheckAfficherNote", "QCheckBox", "SftTabsBya", "Afficher la News dans l'éditeur", "", 1,
     true},
    {"RTFData", "RichTextBox", "SftTabsBya", "", "", 1, true},
};

// Reads the caption by the control's kind: buttons (check boxes included) and labels directly,
// others through their Qt properties. plainText is tried first; a QLineEdit such as TexteBya has
// none and falls back to text. A control with neither property yields an empty string.
QString TextOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    return control->property("plainText").isValid() ? control->property("plainText").toString()
                                                    : control->property("text").toString();
}

// Runs in two stages: the freshly constructed window is compared with the table, then it is loaded
// and laid out. The table must come first, because applying the layout may move controls away from
// their design places.
TEST(ByaPage, EveryControlIsCreatedNamedInItsContainerAtTheSizesTheLayoutReads) {
    DemoSite demo;
    // The window is built directly rather than by demo.Start(), so that the checks see it before
    // Form_Load. The demo owns it; the pointer below only borrows it.
    demo.window = std::make_unique<Frm_Main>();
    Frm_Main* window = demo.window.get();
    auto* coverTabs = window->findChild<TabControl*>(QStringLiteral("SftTabsBya"));
    ASSERT_NE(coverTabs, nullptr);

    // A missing control or parent ends the whole test, since the lines after it dereference them;
    // other mismatches are reported and the loop goes on.
    for (const ControlRow& row : kControls) {
        const QString name = QString::fromUtf8(row.name);
        const auto* control = window->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << row.name;
        // inherits() knows only classes registered with Qt's meta-object system, so this kind is
        // recognised by its C++ type instead.
        const bool sheet = std::string_view(row.kind) == "PropertyGrid::Grid";
        EXPECT_TRUE(sheet ? dynamic_cast<const PropertyGrid::Grid*>(control) != nullptr
                          : control->inherits(row.kind))
            << row.name << " is a " << row.kind;
        ASSERT_NE(control->parentWidget(), nullptr) << row.name;
        EXPECT_EQ(control->parentWidget()->objectName(), QString::fromUtf8(row.parent)) << row.name;
        if (row.text != nullptr) {
            EXPECT_EQ(TextOf(control), QString::fromUtf8(row.text)) << row.name;
        }
        // Qt treats a null and an empty string as equal, so "" matches a tool tip that was never
        // set.
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(row.toolTip)) << row.name;
        // Must precede the visibility check: a control of the other tab would count as hidden.
        if (row.coverTab >= 0) coverTabs->setCurrentIndex(row.coverTab);
        // isVisibleTo tells whether the control would show if the window did, so the result does
        // not depend on the window being on screen.
        EXPECT_EQ(control->isVisibleTo(window), row.shown) << row.name;
        EXPECT_TRUE(control->isEnabled()) << row.name;

        // What the design gives (the non-zero values) the layout reads and never sets.
        const Lib_Resize::TwipsRect design = Lib_Resize::DesignPlace(name);
        const QRect at = control->geometry();
        // Positions are relative to the parent. The comparison is exact: at 15 twips a pixel, for
        // instance, a design width of 1500 would require exactly 100 pixels.
        const std::pair<double, int> kept[] = {{design.left, at.x()},
                                               {design.top, at.y()},
                                               {design.width, at.width()},
                                               {design.height, at.height()}};
        for (const auto& [twips, pixels] : kept) {
            if (twips != 0) {
                EXPECT_EQ(twips, pixels * TwipsPerPixel) << row.name;
            }
        }
    }
    // Checked before the captions, which are read by index.
    ASSERT_EQ(coverTabs->count(), 2);
    EXPECT_EQ(coverTabs->tabText(0), QStringLiteral("Cover"));
    EXPECT_EQ(coverTabs->tabText(1), QStringLiteral("News"));
    // The images show their "off" pictures and are off.
    for (size_t i = 0; i < 3; ++i) {
        const auto* image =
            window->findChild<QLabel*>(QStringLiteral("ImagePreEcoute_%1").arg(int(i)));
        ASSERT_NE(image, nullptr) << i;
        // Each image has four consecutive pictures, the second being the "off" one: indexes 1, 5
        // and 9 for images 0, 1 and 2. They are compared as QImage because QPixmap has no content
        // comparison.
        EXPECT_EQ(image->pixmap().toImage(),
                  window->Bya()->PreListenPictures().at(4 * i + 1).toImage())
            << i;
        // An unset Tag and an empty one both pass.
        EXPECT_EQ(image->property("Tag").toString(), QString()) << i;
    }

    demo.loaded = window->Form_Load();
    ASSERT_TRUE(demo.loaded);
    // The name without its suffix matches log lines about either grid.
    EXPECT_TRUE(demo.DailyLogLines().filter(QStringLiteral("fpSpreadBya")).isEmpty())
        << demo.DailyLogLines().filter(QStringLiteral("fpSpreadBya")).join(u'\n').toStdString();
    Lib_Resize::PageLayoutInput bya;
    bya.mainTab = window->TabIndexOfKey(QStringLiteral("Bya"));
    // Returns the names of the controls the layout places but could not find. Only the main tab is
    // set in the input; its other fields keep their defaults.
    QStringList missing = Lib_Resize::ApplyPageLayout(Lib_Resize::LayOutCurrentPage(bya),
                                                      window->SftTabsMain->parentWidget());
    // The background shared by every page is the frame's, not this page's.
    missing.removeAll(QStringLiteral("ShapeFond_0"));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

// Asserts only that a readable picture is written; a change in the page's look does not fail it.
TEST(ByaPage, Screenshot) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    // Leaves any maximised or full-screen state first, so that the fixed size takes effect.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1280, 800);
    window->SftTabsMain->setCurrentIndex(window->TabIndexOfKey(QStringLiteral("Bya")));
    // Lets pending resize and layout events run before the window is grabbed.
    QCoreApplication::processEvents();

    const QString folder = QStringLiteral(KX7_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Bya.png");
    // Removes the picture of an earlier run, so that a stale one cannot pass the check below. The
    // result is ignored, as there may be none.
    QFile::remove(file);
    ASSERT_TRUE(window->grab().save(file, "PNG"));
    EXPECT_FALSE(QImage(file).isNull());
}

}  // namespace
