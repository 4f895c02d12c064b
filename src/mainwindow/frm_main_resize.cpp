// The main window's resize and the layout of its current tab page: the controls' places are read
// from the widgets, computed by page_layout and put back; then the grids whose widths changed
// refit their stretch columns. Also the start-up's grid set-up, which walks the same grids.
#include <QLabel>
#include <QResizeEvent>
#include <QTabBar>

#include "bya/bya_grid_init.h"
#include "bya/bya_grid_layout.h"
#include "core/error_reporter.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/grid_setup.h"
#include "musicstory/ms_grid_init.h"
#include "pages/page_controls.h"
#include "pages/page_layout.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/shell_state.h"
#include "transfer/podcast_gie_page.h"

namespace {

const QString kResizeLabel = QStringLiteral("Frm_Main:Form_Resize");
const QString kPageLabel = QStringLiteral("Lib_Resize:ResizeCurrentOngletMain");
const QString kGridsLabel = QStringLiteral("Lib_Tableur:InitGeneralTableur");

int CurrentIndexOf(const QWidget* root, const QString& name) {
    const auto* tabs = root->findChild<const QTabWidget*>(name);
    return tabs != nullptr ? tabs->currentIndex() : 0;
}

QStringList KeysOf(const TabControl* tabs) {
    QStringList keys;
    for (int i = 0; i < tabs->count(); ++i) keys << tabs->KeyAt(i);
    return keys;
}

Lib_Resize::TwipsRect TwipsOf(const QRect& r) {
    return {double(r.x() * TwipsPerPixel), double(r.y() * TwipsPerPixel),
            double(r.width() * TwipsPerPixel), double(r.height() * TwipsPerPixel)};
}

}  // namespace

Grid::SpreadGrid* Frm_Main::GridOf(const char* control, int index) const {
    return findChild<Grid::SpreadGrid*>(PageControls::Element(control, index));
}

void Frm_Main::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

Lib_Resize::PageLayoutInput Frm_Main::PageLayoutState() const {
    Lib_Resize::PageLayoutInput input;
    input.frmSetupLoaded = Settings.FrmSetupLoaded;
    input.mainTabKeys = KeysOf(SftTabsMain);
    input.mainTab = SftTabsMain->currentIndex();
    input.podcastTabKeys = KeysOf(SftTabsPodcast);
    input.podcastTab = SftTabsPodcast->currentIndex();
    input.msMainTab = CurrentIndexOf(this, QStringLiteral("SftTabsMSMain"));
    input.msDetailTab = CurrentIndexOf(this, QStringLiteral("SftTabsMSDetail_0"));
    input.msAlbumTab = CurrentIndexOf(this, QStringLiteral("SftTabsMSAlbums"));
    input.uploadSlotCount = 1;
    input.gieRowCount = PodcastGiePage::kRowCount;
    // Every named control under the tab control, where it stands now.
    input.places[SftTabsMain->objectName()] = TwipsOf(SftTabsMain->geometry());
    for (const QWidget* control : SftTabsMain->findChildren<QWidget*>()) {
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(u"qt_")) {
            input.places[control->objectName()] = TwipsOf(control->geometry());
        }
    }
    return input;
}

// A control the layout places and the window lacks is a failed step of the layout, told as such;
// the other controls are placed all the same.
void Frm_Main::ApplyLayout(const Lib_Resize::PageLayout& layout, const QString& label) {
    for (const QString& missing :
         Lib_Resize::ApplyPageLayout(layout, SftTabsMain->parentWidget())) {
        Lib_Public::ReportError(label, ErrNo::ObjectRequired, missing);
    }
    if (layout.mainTabChanged) SftTabsMain->setCurrentIndex(layout.mainTab);
    switch (layout.refit) {
        case Lib_Resize::Refit::ByaGrids:
            for (int element = 0; element < 2; ++element) {
                Grid::SpreadGrid* grid = GridOf("fpSpreadBya", element);
                if (grid == nullptr) continue;
                const int shown = grid->Sheet();
                for (int sheet = 1; sheet <= grid->SheetCount(); ++sheet) {
                    Lib_Tableur::InitGeneralTableurBya(*grid, int16_t(sheet), false, true);
                }
                grid->SetSheet(shown);
            }
            break;
        case Lib_Resize::Refit::MusicStoryGrids: {
            const Lib_Tableur::GridOf gridOf = [this](const char* control, int index) {
                return GridOf(control, index);
            };
            Lib_Tableur::InitGeneralTableurMS(gridOf, 0, -1);
            Lib_Tableur::InitGeneralTableurMSAlbum(gridOf, 0, -1);
            break;
        }
        case Lib_Resize::Refit::None: break;
    }
}

void Frm_Main::Form_Resize() {
    Lib_Public::EntryTrace(kResizeLabel);
    if (SftTabsMain == nullptr || isMinimized()) return;
    Lib_Public::TrapStep(kResizeLabel, [this] {
        Lib_Resize::WindowInput window;
        window.width = frameGeometry().width() * TwipsPerPixel;
        window.height = frameGeometry().height() * TwipsPerPixel;
        window.lookVariant = Shell.LookVariant;
        // The window step alone: the page is laid out below, from the tab control's new size, by
        // the same procedure a tab switch calls.
        Lib_Resize::PageLayoutInput frame = PageLayoutState();
        frame.frmSetupLoaded = false;
        ApplyLayout(Lib_Resize::LayOutWindow(window, frame), kResizeLabel);
    });
    ResizeCurrentOngletMain();
}

void Frm_Main::ResizeCurrentOngletMain() {
    Lib_Public::EntryTrace(kPageLabel);
    if (SftTabsMain == nullptr) return;
    Lib_Public::TrapStep(kPageLabel, [this] {
        ApplyLayout(Lib_Resize::LayOutCurrentPage(PageLayoutState()), kPageLabel);
    });
}

void Frm_Main::InitGeneralTableur(bool reset, bool fit) {
    Lib_Public::EntryTrace(kGridsLabel);
    SetUpGrids(reset, fit, GridSet::AllBuilt);
}

void Frm_Main::SetUpGrids(bool reset, bool fit, GridSet grids) {
    const Lib_Tableur::GridOf gridOf = [this](const char* control, int index) {
        return GridOf(control, index);
    };
    // The drag image is never shown itself: its picture is the grids' pointer over the
    // drag-and-drop area of a selection.
    QPixmap dragPicture;
    Lib_Public::TrapStep(kGridsLabel, [&] {
        const auto* image = findChild<QLabel*>(QStringLiteral("ImageDragAndDrop"));
        if (image == nullptr) {
            Lib_Public::ReportError(kGridsLabel, ErrNo::ObjectRequired,
                                    QStringLiteral("ImageDragAndDrop"));
            return;
        }
        dragPicture = image->pixmap();
    });
    for (const Lib_Tableur::GridArraySetup& setup : Lib_Tableur::kGridSetupOrder) {
        const bool onMusicStory = setup.layout != Lib_Tableur::ColumnLayout::Bya;
        // A page not built yet has no grids to set up: its build sets them up.
        if (onMusicStory && musicStory_ == nullptr) continue;
        if (grids == GridSet::MusicStory && !onMusicStory) continue;
        for (int element = 0; element < setup.elements; ++element) {
            Grid::SpreadGrid* grid = GridOf(setup.control, element);
            if (grid == nullptr) {
                Lib_Public::ReportError(kGridsLabel, ErrNo::ObjectRequired,
                                        PageControls::Element(setup.control, element));
                continue;
            }
            Lib_Public::TrapStep(kGridsLabel,
                                 [&] { grid->SetSheetCount(Lib_Tableur::kSheetsPerGrid); });
            for (int sheet = 1; sheet <= grid->SheetCount(); ++sheet) {
                Lib_Public::TrapStep(kGridsLabel, [&] {
                    switch (setup.layout) {
                        case Lib_Tableur::ColumnLayout::Bya:
                            // The pointer is the grid's, not a sheet's: the pages a session adds
                            // later keep it.
                            if (Lib_Tableur::kByaGridLook.dragPictureOverDrop)
                                grid->SetDragPicture(dragPicture);
                            Lib_Tableur::InitGeneralTableurBya(*grid, int16_t(sheet), reset, fit);
                            return;
                        case Lib_Tableur::ColumnLayout::MusicStory:
                            grid->SetSheet(sheet);
                            Lib_Tableur::ApplyCommonGridLook(*grid, dragPicture, kGridsLabel);
                            Lib_Tableur::InitGeneralTableurMS(gridOf, reset ? -1 : 0, fit ? -1 : 0);
                            return;
                        case Lib_Tableur::ColumnLayout::MusicStoryAlbum:
                            grid->SetSheet(sheet);
                            Lib_Tableur::ApplyCommonGridLook(*grid, dragPicture, kGridsLabel);
                            Lib_Tableur::InitGeneralTableurMSAlbum(gridOf, reset ? -1 : 0,
                                                                   fit ? -1 : 0);
                            return;
                    }
                });
            }
            Lib_Public::TrapStep(kGridsLabel, [&] { grid->SetSheet(1); });
        }
    }
}
