// The Music Story page's life and what the main window asks of it: its creation, the start-up's
// steps on its controls, the connection clock of the Bya timer, the shutdown's close of its relay,
// and the controls the detail drivers work on.
#include "pages/musicstory_page.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "core/now.h"
#include "core/number_text.h"
#include "musicstory/ms_artist_tabs.h"
#include "musicstory/ms_page_pane.h"
#include "musicstory/ms_relay.h"
#include "musicstory/musicstory_setup.h"
#include "pages/tab_control.h"
#include "platform/grid/spread_grid.h"
#include "platform/net/downloader.h"
#include "platform/net/http_client.h"
#include "platform/propertygrid/property_grid.h"
#include "records/records_setup.h"
#include "state/musicstory_state.h"

// Puts the page on its host tab and answers what the main window and the detail drivers ask of it.
// The constructor's order matters: the controls are built first, then the relay client, and the
// signals are connected last, because the handlers use both. From then on the Bya timer drives the
// connection clock from the times held in MusicStoryState, and the drivers reach grids, tabs and
// panes through the getters, some of which answer null.
MusicStoryPage::MusicStoryPage(TabControl* host, int tab) : QWidget(host) {
    setObjectName(QStringLiteral("MusicStoryPage"));
    hide();
    BuildMusicStoryPage(host, tab);
    relay_ = std::make_unique<Lib_MusicStory::RelayClient>(this);
    ConnectMusicStory();
}

// Defaulted here and not in the header: deleting relay_ needs the whole RelayClient type, which
// ms_relay.h gives this file.
MusicStoryPage::~MusicStoryPage() = default;

void MusicStoryPage::InitPropertyGrid() {
    Lib_PropertyGrid::InitPropertyGrid(-1, 0,
                                       {PropertyGridMS[0],
                                        PropertyGridMS[1],
                                        nullptr,
                                        PictureButtonsMS,
                                        {CommandButtonMSCSSD.begin(), CommandButtonMSCSSD.end()}});
}

void MusicStoryPage::InitSheetAndTrees() {
    Lib_PropertyGrid::InitGeneralPropertyGridMuSique_02_Artiste(*this);
    Lib_Records::InitGeneralMSTV(*this);
}

// A start-up on 20 March gives 5 March to 4 April.
void MusicStoryPage::InitSearchBar(const QDateTime& now) {
    DTPickerMSPeriode[0]->setDateTime(now.addDays(-15));
    DTPickerMSPeriode[1]->setDateTime(now.addDays(15));
}

void MusicStoryPage::EtatBouton(bool state) {
    const std::array<QWidget*, 3> buttons{CommandButtonCnxMusicStory[0],
                                          CommandButtonCnxMusicStory[1],
                                          CommandButtonCnxMusicStory[2]};
    Lib_MusicStory::EtatBouton(state, LabelTimingMS, buttons);
}

// Leaves the label alone while there is no connection. MusicStoryConnect must therefore set
// MsConnectTime together with MsConnected, as the time is read from the next tick on.
void MusicStoryPage::MusicStoryClockStep() {
    if (!MusicStoryState.MsConnected) return;
    const int64_t seconds = MusicStoryState.MsConnectTime.secsTo(Lib_Public::Now());
    // A clock set back before the connection ends the connection's buttons.
    if (seconds < 0) {
        EtatBouton(false);
        return;
    }
    // Minutes are not folded into hours: 3725 seconds are 62 minutes and 5 seconds, shown as
    // 062:05, the shape of the label's first text.
    const QString pad = QStringLiteral("0");
    LabelTimingMS->setText(Lib_Public::N2S(double(seconds / 60), 3, 0, pad) + u':' +
                           Lib_Public::N2S(double(seconds % 60), 2, 0, pad));
}

// No downloader yet counts as not busy, so a close is not held up by it.
bool MusicStoryPage::DownloaderBusy() const {
    return clDownLoader != nullptr && clDownLoader->Busy();
}

void MusicStoryPage::CloseRelay() {
    relay_->Http().Close();
}

// The page keeps ownership: the reference is good only as long as the page lives.
Lib_MusicStory::RelayClient& MusicStoryPage::Relay() {
    return *relay_;
}

void MusicStoryPage::Polish() {
    // Each control on its own: one polished while it was built stops the walk of its children.
    // The bar and the page's tab control hold every other control.
    for (QWidget* holder :
         {static_cast<QWidget*>(PictureCnxMusicStory), static_cast<QWidget*>(SftTabsMSMain)}) {
        holder->ensurePolished();
        // findChildren goes down through every level, so the nested tabs, grids and panes are
        // reached too. Walking the page itself would miss them, since they sit on the host.
        for (QWidget* control : holder->findChildren<QWidget*>()) control->ensurePolished();
    }
}

void MusicStoryPage::ShowBlankPages(const QString& blank) {
    for (Lib_MusicStory::MsPagePane* pane :
         {WebBrowserMSBio, WebBrowserMSNws, WebBrowserMSInformations, WebBrowserMSAlbumPresse}) {
        pane->Navigate(blank);
    }
}

void MusicStoryPage::LayOutAgain() {
    emit LayoutAsked();
}

QTabWidget* MusicStoryPage::DetailTabs() {
    return SftTabsMSDetail;
}

// Null for a tab outside the array, -1 (no current tab) included, so the caller tests the result.
// The range is checked before the cast to size_t, which would turn -1 into a huge index.
Grid::SpreadGrid* MusicStoryPage::DetailGrid(int tab) {
    return tab >= 0 && tab < int(fpSpreadMSDetail.size()) ? fpSpreadMSDetail[size_t(tab)] : nullptr;
}

Lib_MusicStory::MsPagePane* MusicStoryPage::DetailPane(Lib_MusicStory::ArtistPane which) {
    switch (which) {
        case Lib_MusicStory::ArtistPane::Biography: return WebBrowserMSBio;
        case Lib_MusicStory::ArtistPane::News: return WebBrowserMSNws;
        case Lib_MusicStory::ArtistPane::Informations: return WebBrowserMSInformations;
        default: return nullptr;
    }
}

QTabWidget* MusicStoryPage::AlbumTabs() {
    return SftTabsMSAlbums;
}

// The same rule as DetailGrid, over the five album grids: tabs 0 to 4 have one, any other gives
// null.
Grid::SpreadGrid* MusicStoryPage::AlbumGrid(int tab) {
    return tab >= 0 && tab < int(fpSpreadMSDetailAlbum.size()) ? fpSpreadMSDetailAlbum[size_t(tab)]
                                                               : nullptr;
}

Lib_MusicStory::MsPagePane* MusicStoryPage::AlbumPressPane() {
    return WebBrowserMSAlbumPresse;
}

// May be null, as DownloaderBusy allows for.
Net::Downloader* MusicStoryPage::PictureDownloader() {
    return clDownLoader;
}

QProgressBar* MusicStoryPage::PictureProgress() {
    return ProgressBarMS;
}
