// The Music Story page of the main window, built when it is first needed: its tab shown for the
// first time, or a call that reaches it (a menu item, a test). Most runs publish podcasts and
// never show it, and its hundreds of controls were most of the start-up's work. Once built, it
// gets what the start-up gives it, as the start-up would have given it, so it looks and acts the
// same whenever it comes.
#include <QAction>

#include "core/error_reporter.h"
#include "mainwindow/frm_main.h"
#include "pages/bya_page.h"
#include "pages/musicstory_page.h"
#include "pages/tab_control.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"

namespace {

// The page's start-up steps belong to the main initialisation, whenever they run.
const QString kInitLabel = QStringLiteral("Frm_Main:InitGeneral");

}  // namespace

MusicStoryPage* Frm_Main::MusicStory() {
    if (musicStory_ == nullptr) MakeMusicStoryPage();
    return musicStory_;
}

void Frm_Main::MakeMusicStoryPage() {
    musicStory_ =
        new MusicStoryPage(SftTabsMain, SftTabsMain->IndexOfKey(QStringLiteral("Music Story")));
    MusicStoryPage* page = musicStory_;
    // Built at start, the page's controls were polished under the window's look before the
    // start-up's steps gave them their colours (the grids' among them); polished later, they
    // would lose some of those colours.
    page->Polish();
    page->UseMenuItems(MnuArtSaveAllStations, MnuMorSaveAllStations);
    // The Music Story clock runs on the Bya page's tick.
    connect(byaPage_, &ByaPage::ClockTick, page, [page] { page->MusicStoryClockStep(); });
    connect(page, &MusicStoryPage::LayoutAsked, this, [this] { ResizeCurrentOngletMain(); });
    ConnectDownloadEnd();
    if (musicStoryStart_.done) StartMusicStoryPage();
}

// What the main initialisation and the grid set-up do on the page, in their order: the search
// bar (its period around the start-up's time), the buttons of a program not connected, the look
// of the sheets and of the record panel, the artist sheet and the trees, the blank page in the
// detail panes, then the grids' look and columns.
void Frm_Main::StartMusicStoryPage() {
    MusicStoryPage* page = musicStory_;
    auto step = [](auto&& work) { Lib_Public::TrapStep(kInitLabel, work); };
    step([&] { page->InitSearchBar(musicStoryStart_.searchTime); });
    step([&] { page->FillSearchKinds(); });
    step([&] { page->EtatBouton(false); });
    step([&] { page->InitPropertyGrid(); });
    step([&] { page->InitSheetAndTrees(); });
    if (musicStoryStart_.blankPage) {
        step([&] { page->ShowBlankPages(Paths::ToNative(Program.MsBlankPage)); });
    }
    SetUpGrids(true, true, GridSet::MusicStory);
}

// The menu items that belong to the page reach it, and build it when it was never shown.
void Frm_Main::PrepareMusicStoryPage() {
    connect(Mnu01Refresh, &QAction::triggered, this,
            [this] { MusicStory()->Mnu01Refresh_Click(); });
    // A checkable item is ticked by Qt before it reports the trigger; the handler's own toggle is
    // the one that counts, so Qt's is undone first.
    connect(MnuArtSaveAllStations, &QAction::triggered, this, [this](bool checked) {
        MnuArtSaveAllStations->setChecked(!checked);
        MusicStory()->MnuArtSaveAllStations_Click();
    });
    connect(MnuMorSaveAllStations, &QAction::triggered, this, [this](bool checked) {
        MnuMorSaveAllStations->setChecked(!checked);
        MusicStory()->MnuMorSaveAllStations_Click();
    });
    SftTabsMain->BuildAtFirstShow(SftTabsMain->IndexOfKey(QStringLiteral("Music Story")),
                                  [this] { MusicStory(); });
}
