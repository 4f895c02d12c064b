// The Music Story page's controls, named and put at their design places in twips, each on the
// container the page layout moves it in, and the switches of its tab controls. The layout gives
// the page its sizes; what it reads but never sets (bar height, tree and record column widths)
// comes from here.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <array>

#include "core/error_reporter.h"
#include "musicstory/ms_album_driver.h"
#include "musicstory/ms_artist_driver.h"
#include "musicstory/ms_page_pane.h"
#include "musicstory/musicstory_setup.h"
#include "pages/musicstory_page.h"
#include "pages/page_controls.h"
#include "pages/tab_control.h"
#include "platform/grid/spread_grid.h"
#include "platform/propertygrid/property_grid.h"
#include "shell/control_places.h"

namespace {

// A control's place in twips, relative to its container.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

QString Element(const char* name, int index) {
    return ControlPlacing::ElementName(name, index);
}

// Names the control and puts it at its design place, relative to its parent.
template <typename W>
W* Placed(W* control, const QString& objectName, const TwipsRect& place) {
    control->setObjectName(objectName);
    ControlPlacing::SetTwipsGeometry(control, place.left, place.top, place.width, place.height);
    return control;
}

// A control's design place, by object name.
struct DesignPlace {
    const char* name;
    TwipsRect place;
};

// The search bar, 495 twips high, in the order its controls read from left to right.
constexpr std::array<DesignPlace, 16> kBarPlaces{{
    {"CommandButtonCnxMusicStory_0", {60, 60, 1095, 375}},
    {"ComboMS_0", {1215, 60, 1035, 375}},
    {"CheckMSMain_0", {2310, 90, 1035, 315}},
    {"TexteMS_0", {3345, 60, 1215, 375}},
    {"CheckMSMain_1", {4620, 90, 855, 315}},
    {"TexteMS_1", {5475, 60, 1215, 375}},
    {"CheckMSMain_2", {6750, 90, 1155, 315}},
    {"DTPickerMSPeriode_0", {7905, 60, 1575, 375}},
    {"DTPickerMSPeriode_1", {9540, 60, 1575, 375}},
    {"CommandButtonCnxMusicStory_1", {11175, 60, 1335, 375}},
    {"CommandButtonCnxMusicStory_2", {12570, 60, 1035, 375}},
    {"ProgressBarMS", {13665, 120, 1155, 255}},
    {"PushButtonMenu_0", {14880, 60, 375, 375}},
    {"LabelTimingMS", {15315, 120, 735, 255}},
    {"LabelArtisteId_0", {16110, 120, 135, 255}},
    {"PictureCnxMusicStory_0", {0, 360, 16320, 495}},
}};

// The pages under the bar, each in its container's twips, until the layout moves and sizes them;
// the widths of the trees, of the record bar and of the sheets are the design's own.
constexpr std::array<DesignPlace, 14> kPagePlaces{{
    {"SftTabsMSMain", {60, 855, 14880, 7335}},
    {"TreeViewMS", {60, 420, 3315, 6375}},
    {"fpSpreadMS_0", {3435, 420, 6390, 2550}},
    {"fpSpreadMS_1", {3435, 420, 6390, 6375}},
    {"fpSpreadMS_2", {60, 420, 2475, 1935}},
    {"PictureButtonsMS", {9825, 420, 4995, 495}},
    {"PropertyGridMS", {9825, 915, 4995, 5880}},
    {"SftTabsMSDetail_0", {3435, 2970, 6360, 3825}},
    {"fpSpreadMSDetail", {60, 420, 6240, 1000}},
    {"WebBrowserMSDetail", {60, 1420, 6240, 1900}},
    {"SftTabsMSAlbums", {60, 1420, 6240, 1900}},
    {"fpSpreadMSDetailAlbum", {60, 420, 6120, 500}},
    {"WebBrowserMSAlbumPresse", {60, 920, 6120, 500}},
    {"CommandButtonMSCSSD", {60, 60, 1200, 375}},
}};

constexpr std::array<const char*, 3> kMainTabs{"Artiste", "Titre", "News"};
constexpr std::array<const char*, 9> kDetailTabs{
    "Biographie", "Albums",  "Titres",          "Timeline",           "Presse",
    "Photos",     "YouTube", "Réseaux sociaux", "Réseaux commerciaux"};
constexpr std::array<const char*, 5> kAlbumTabs{"Pochette", "Artistes", "Titres", "Releases",
                                                "Presse"};
constexpr std::array<const char*, 3> kBarButtons{"Connecter", "Rechercher", "Stopper"};
constexpr std::array<const char*, 2> kSearchModes{"Libellé", "Id"};
constexpr std::array<const char*, 3> kSearchChecks{"Artiste", "Titre", "Période"};
constexpr std::array<const char*, 4> kRecordButtons{"Créer", "Supprimer", "Sauvegarder",
                                                    "Dupliquer"};
// The record buttons sit side by side on their bar.
constexpr double kRecordButtonStep = 1230;

// The detail panes under the grid of the artist detail tab that shows them.
constexpr int kBioTab = 0;
constexpr int kAlbumsTab = 1;
constexpr int kNewsTab = 3;
constexpr int kPressTab = 4;
constexpr int kAlbumPressTab = 4;

const QString kMainSwitchLabel = QStringLiteral("Frm_Main:SftTabsMSMain_Switched");
const QString kDetailSwitchLabel = QStringLiteral("Frm_Main:SftTabsMSDetail_Switched");
const QString kAlbumsSwitchLabel = QStringLiteral("Frm_Main:SftTabsMSAlbums_Switched");
constexpr size_t kStopButton = 2;

template <size_t N>
TwipsRect PlaceIn(const std::array<DesignPlace, N>& table, const char* name) {
    for (const DesignPlace& row : table) {
        if (qstrcmp(row.name, name) == 0) return row.place;
    }
    return {};
}

template <typename W>
W* OnBar(W* control, const QString& objectName) {
    return Placed(control, objectName, PlaceIn(kBarPlaces, objectName.toLatin1().constData()));
}

template <typename W>
W* OnPage(W* control, const QString& objectName, const char* designRow) {
    return Placed(control, objectName, PlaceIn(kPagePlaces, designRow));
}

TabControl* TabsWith(const auto& captions) {
    auto* tabs = new TabControl();
    for (const char* caption : captions) tabs->AddTab(QString::fromUtf8(caption));
    return tabs;
}

}  // namespace

void MusicStoryPage::BuildMusicStoryPage(TabControl* host, int page) {
    // The search bar, disabled until the layout places it.
    PictureCnxMusicStory = new QFrame();
    host->Hold(PictureCnxMusicStory, page);
    OnBar(PictureCnxMusicStory, Element("PictureCnxMusicStory", 0));
    PictureCnxMusicStory->setEnabled(false);
    QFrame* bar = PictureCnxMusicStory;
    for (int i = 0; i < int(CommandButtonCnxMusicStory.size()); ++i) {
        CommandButtonCnxMusicStory[size_t(i)] =
            OnBar(new QPushButton(QString::fromUtf8(kBarButtons[size_t(i)]), bar),
                  Element("CommandButtonCnxMusicStory", i));
    }
    CommandButtonCnxMusicStory[0]->setToolTip(QStringLiteral("Connexion au serveur"));
    // Search and stop wait for a connection.
    CommandButtonCnxMusicStory[1]->setEnabled(false);
    CommandButtonCnxMusicStory[2]->setEnabled(false);
    ComboMS = OnBar(new QComboBox(bar), Element("ComboMS", 0));
    for (const char* mode : kSearchModes) ComboMS->addItem(QString::fromUtf8(mode));
    ComboMS->setCurrentIndex(0);
    for (int i = 0; i < int(CheckMSMain.size()); ++i) {
        CheckMSMain[size_t(i)] =
            OnBar(new QCheckBox(QString::fromUtf8(kSearchChecks[size_t(i)]), bar),
                  Element("CheckMSMain", i));
    }
    for (int i = 0; i < int(TexteMS.size()); ++i) {
        TexteMS[size_t(i)] = OnBar(new QLineEdit(bar), Element("TexteMS", i));
    }
    for (int i = 0; i < int(DTPickerMSPeriode.size()); ++i) {
        QDateTimeEdit* picker = OnBar(new QDateTimeEdit(bar), Element("DTPickerMSPeriode", i));
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        DTPickerMSPeriode[size_t(i)] = picker;
    }
    ProgressBarMS = OnBar(new QProgressBar(bar), QStringLiteral("ProgressBarMS"));
    ProgressBarMS->setTextVisible(false);
    PushButtonMenu = OnBar(new QToolButton(bar), Element("PushButtonMenu", 0));
    PushButtonMenu->setArrowType(Qt::DownArrow);
    PushButtonMenu->setToolTip(QStringLiteral("Filtrer l'affichage des données"));
    LabelTimingMS =
        OnBar(new QLabel(QStringLiteral("000:00"), bar), QStringLiteral("LabelTimingMS"));
    LabelTimingMS->hide();
    LabelArtisteId = OnBar(new QLabel(bar), Element("LabelArtisteId", 0));
    LabelArtisteId->hide();
    // Esc presses "Stopper", as a cancel button; a disabled one ignores it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), host->window());
    connect(escape, &QShortcut::activated, CommandButtonCnxMusicStory[2], &QPushButton::click);

    // The "Artiste", "Titre" and "News" pages.
    SftTabsMSMain = TabsWith(kMainTabs);
    host->Hold(SftTabsMSMain, page);
    OnPage(SftTabsMSMain, QStringLiteral("SftTabsMSMain"), "SftTabsMSMain");
    for (int i = 0; i < int(TreeViewMS.size()); ++i) {
        auto* tree = new QTreeWidget();
        tree->setHeaderHidden(true);
        SftTabsMSMain->Hold(tree, i);
        TreeViewMS[size_t(i)] = OnPage(tree, Element("TreeViewMS", i), "TreeViewMS");
    }
    for (int i = 0; i < int(fpSpreadMS.size()); ++i) {
        auto* grid = new Grid::SpreadGrid();
        SftTabsMSMain->Hold(grid, i);
        const QString name = Element("fpSpreadMS", i);
        fpSpreadMS[size_t(i)] = OnPage(grid, name, name.toLatin1().constData());
    }
    // One record bar for the artist and the title pages: it follows the current one of them.
    PictureButtonsMS = new QFrame();
    PictureButtonsMS->setFrameShape(QFrame::Box);
    SftTabsMSMain->Hold(PictureButtonsMS, 0);
    OnPage(PictureButtonsMS, QStringLiteral("PictureButtonsMS"), "PictureButtonsMS");
    for (int i = 0; i < int(CommandButtonMSCSSD.size()); ++i) {
        auto* button =
            new QPushButton(QString::fromUtf8(kRecordButtons[size_t(i)]), PictureButtonsMS);
        TwipsRect place = PlaceIn(kPagePlaces, "CommandButtonMSCSSD");
        place.left += i * kRecordButtonStep;
        CommandButtonMSCSSD[size_t(i)] = Placed(button, Element("CommandButtonMSCSSD", i), place);
    }
    for (int i = 0; i < int(PropertyGridMS.size()); ++i) {
        auto* sheet = new PropertyGrid::Grid();
        SftTabsMSMain->Hold(sheet, i);
        PropertyGridMS[size_t(i)] = OnPage(sheet, Element("PropertyGridMS", i), "PropertyGridMS");
    }

    // The artist's detail tabs on the "Artiste" page, a grid each, some over a pane.
    SftTabsMSDetail = TabsWith(kDetailTabs);
    SftTabsMSMain->Hold(SftTabsMSDetail, 0);
    OnPage(SftTabsMSDetail, Element("SftTabsMSDetail", 0), "SftTabsMSDetail_0");
    for (int i = 0; i < int(fpSpreadMSDetail.size()); ++i) {
        auto* grid = new Grid::SpreadGrid();
        SftTabsMSDetail->Hold(grid, i);
        fpSpreadMSDetail[size_t(i)] =
            OnPage(grid, Element("fpSpreadMSDetail", i), "fpSpreadMSDetail");
    }
    const std::array<std::pair<Lib_MusicStory::MsPagePane**, int>, 3> detailPanes{{
        {&WebBrowserMSBio, kBioTab},
        {&WebBrowserMSNws, kNewsTab},
        {&WebBrowserMSInformations, kPressTab},
    }};
    const std::array<const char*, 3> detailPaneNames{"WebBrowserMSBio", "WebBrowserMSNws",
                                                     "WebBrowserMSInformations"};
    for (size_t i = 0; i < detailPanes.size(); ++i) {
        auto* pane = new Lib_MusicStory::MsPagePane();
        SftTabsMSDetail->Hold(pane, detailPanes[i].second);
        *detailPanes[i].first =
            OnPage(pane, QLatin1String(detailPaneNames[i]), "WebBrowserMSDetail");
    }

    // The album tabs under the album grid of the "Albums" tab.
    SftTabsMSAlbums = TabsWith(kAlbumTabs);
    SftTabsMSDetail->Hold(SftTabsMSAlbums, kAlbumsTab);
    OnPage(SftTabsMSAlbums, QStringLiteral("SftTabsMSAlbums"), "SftTabsMSAlbums");
    for (int i = 0; i < int(fpSpreadMSDetailAlbum.size()); ++i) {
        auto* grid = new Grid::SpreadGrid();
        SftTabsMSAlbums->Hold(grid, i);
        fpSpreadMSDetailAlbum[size_t(i)] =
            OnPage(grid, Element("fpSpreadMSDetailAlbum", i), "fpSpreadMSDetailAlbum");
    }
    WebBrowserMSAlbumPresse = new Lib_MusicStory::MsPagePane();
    SftTabsMSAlbums->Hold(WebBrowserMSAlbumPresse, kAlbumPressTab);
    OnPage(WebBrowserMSAlbumPresse, QStringLiteral("WebBrowserMSAlbumPresse"),
           "WebBrowserMSAlbumPresse");

    // Connected once every tab is in, so that building them switches nothing.
    connect(SftTabsMSMain, &QTabWidget::currentChanged, this, [this] { SftTabsMSMain_Switched(); });
    connect(SftTabsMSDetail, &QTabWidget::currentChanged, this,
            [this] { SftTabsMSDetail_Switched(); });
    connect(SftTabsMSAlbums, &QTabWidget::currentChanged, this,
            [this] { SftTabsMSAlbums_Switched(); });
}

// The search kinds again, the box as wide as the longest.
void MusicStoryPage::FillSearchKinds() {
    PageControls::FillList(ComboMS, kSearchModes);
}

void MusicStoryPage::SftTabsMSMain_Switched() {
    Lib_Public::EntryTrace(kMainSwitchLabel);
    Lib_Public::TrapStep(kMainSwitchLabel, [this] {
        // The record bar goes with the artist or the title page; the "News" page has none.
        const int current = SftTabsMSMain->currentIndex();
        if (current == 0 || current == 1) SftTabsMSMain->Hold(PictureButtonsMS, current);
    });
    LayOutAgain();
}

void MusicStoryPage::SftTabsMSDetail_Switched() {
    Lib_Public::EntryTrace(kDetailSwitchLabel);
    LayOutAgain();
    Lib_Public::TrapStep(kDetailSwitchLabel, [this] { Lib_MusicStory::MSMain(*this); });
}

void MusicStoryPage::SftTabsMSAlbums_Switched() {
    Lib_Public::EntryTrace(kAlbumsSwitchLabel);
    LayOutAgain();
    // Held for the album's load, given back whatever it ends with.
    auto hold = [this](bool running) {
        Lib_Public::TrapStep(kAlbumsSwitchLabel, [&] {
            SftTabsMSDetail->setEnabled(!running);
            SftTabsMSAlbums->setEnabled(!running);
            HoldBar(running);
        });
    };
    hold(true);
    Lib_Public::TrapStep(kAlbumsSwitchLabel, [this] {
        bool failed = false;
        Lib_MusicStory::MSMain_02_Album(*this, failed);
    });
    hold(false);
}

// "Stopper" stays usable while a load runs: it is how a load is ended.
void MusicStoryPage::HoldBar(bool running) {
    for (size_t i = 0; i < CommandButtonCnxMusicStory.size(); ++i) {
        CommandButtonCnxMusicStory[i]->setEnabled(!running || i == kStopButton);
    }
}
