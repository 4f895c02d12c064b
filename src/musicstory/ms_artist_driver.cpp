// Lib_MusicStory.MSMain: one run of the artist detail driver (ms_artist_driver.h) over the table
// of ms_artist_tabs.h. A page is asked only when its cache file is missing or "Regénérer les
// requêtes" is ticked, and is cached only when the relay answered it.
#include "musicstory/ms_artist_driver.h"

#include <QTabWidget>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "musicstory/ms_artist_readers.h"
#include "musicstory/ms_artist_tabs.h"
#include "musicstory/ms_cache_names.h"
#include "musicstory/ms_page_loop.h"
#include "musicstory/ms_page_pane.h"
#include "musicstory/ms_pictures.h"
#include "musicstory/ms_relay.h"
#include "shell/please_wait.h"
#include "state/musicstory_state.h"
#include "state/program_state.h"

namespace Lib_MusicStory {

namespace {

const QString kLabel = QStringLiteral("Lib_MusicStory:MSMain");

void Step(const std::function<void()>& work) {
    Lib_Public::TrapStep(kLabel, work);
}

void Warn(const QString& text) {
    Step([&] {
        Lib_Public::ShowMessageBox(text, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                                   Program.Caption);
    });
}

// The bar and the strip while a run goes on: "Stopper" stays usable, it is how a run is ended.
void HoldControls(MsPageView& page, bool running) {
    page.HoldBar(running);
    if (QTabWidget* tabs = page.DetailTabs()) tabs->setEnabled(!running);
}

void ClearTab(MsPageView& page, const ArtistTabSpec& spec, Grid::SpreadGrid& grid) {
    grid.SetSheet(1);
    grid.SetRowCount(0);
    ShowBlankPage(page.DetailPane(spec.pane));
}

// The news rows, newest first, each as high as its text.
void NewsEndPass(Grid::SpreadGrid& grid) {
    const int rows = grid.RowCount();
    if (rows < 1) return;
    grid.SortRows(1, 1, grid.ColCount(), rows, {{2, false}});
    for (int row = 1; row <= rows; ++row) grid.SetRowHeight(row, Grid::kFitText);
}

// The pictures already downloaded go into column 9; none is fetched here.
void PicturesPass(MsPageView& page, Grid::SpreadGrid& grid) {
    MusicStoryAnswer& pictures = MsAnswers().MsPicturesAnswer;
    const int rows = grid.RowCount();
    for (int row = 1; row <= rows; ++row) {
        grid.SetRow(row);
        pictures.SelId = grid.CellText(1, row);
        pictures.SelName = grid.CellText(3, row);
        pictures.SelIndex = int16_t(row - 1);
        bool failed = false;
        Afficher_Artiste_06_Image(page, failed, false);
    }
}

// The page loop of one tab; the please-wait window is up. The networks and shops tabs ask one
// page per outlet, so there the loop's step is the outlet.
PageLoopEnd PageLoop(MsPageView& page, const ArtistTabSpec& spec, Grid::SpreadGrid& grid,
                     const QString& artistId) {
    const QString folder = MusicStoryWorkFolder();
    const bool perOutlet = !spec.outlets.empty();
    const int outlets = int(spec.outlets.size());
    PageLoopSteps steps;
    steps.label = kLabel;
    steps.relay = &page.Relay();
    steps.cachePath = [&](int step) {
        return folder + ArtistCacheName(spec, artistId, perOutlet ? 1 : step, perOutlet ? step : 0);
    };
    steps.queryPath = [&](int step) {
        return ArtistQueryPath(artistId, ArtistListPath(spec, perOutlet ? step : 0),
                               perOutlet ? 1 : step);
    };
    steps.notAnswered = [&page](const RelayAnswer& answer) {
        if (answer.outcome == RelayOutcome::Lost) {
            Step(
                [&] { Lib_Public::TraceLog(QStringLiteral("Err: Music Story: ") + answer.error); });
            Warn(QStringLiteral("Connexion perdue ou délai TimeOut dépassé."));
            ConnectionLost(page.Relay(), kLabel);
            return PageLoopEnd::Lost;
        }
        if (answer.outcome == RelayOutcome::Refused) Warn(RefusedText(answer));
        return PageLoopEnd::Failed;
    };
    steps.read = [&](const QString& path, int step, bool& failed) {
        ReadArtistAnswer(spec.tab, path, int16_t(step), failed);
        return ArtistAnswer(spec.tab);
    };
    steps.shownPage = [&](int step) { return perOutlet ? 1 : step; };
    steps.append = [&](const MusicStoryItem& item, int step) {
        const ArtistOutlet* origin = perOutlet ? &spec.outlets[size_t(step - 1)] : nullptr;
        if (spec.keeps(item)) AppendGridRow(grid, spec.columns(item, origin));
    };
    steps.more = [&](int step, const MusicStoryAnswer& record) {
        return perOutlet ? step < outlets : step < record.PageCount;
    };
    if (spec.tab == ArtistTab::News) steps.endPass = [&] { NewsEndPass(grid); };
    bool failed = false;
    return RunPageLoop(steps, failed);
}

// Everything between the controls' hold and release.
void Run(MsPageView& page) {
    const MusicStoryAnswer& search = MsAnswers().MsSearchAnswer;
    if (search.Kind < 0 || search.Kind > 2 || search.SelId.trimmed().isEmpty()) return;
    const QString artistId = search.SelId;
    // The id comes from the service's answer: it goes into a file name and a query.
    if (!SafeSelId(artistId)) {
        Lib_Public::ReportError(kLabel, ErrNo::InvalidCall,
                                QStringLiteral("Id refused: ") + artistId);
        return;
    }
    QTabWidget* tabs = page.DetailTabs();
    if (tabs == nullptr) return;
    const int tab = tabs->currentIndex();
    const ArtistTabSpec* spec = ArtistTabOf(tab);
    if (spec == nullptr || page.DetailGrid(tab) == nullptr) return;
    Grid::SpreadGrid& grid = *page.DetailGrid(tab);
    Step([&] { ClearTab(page, *spec, grid); });
    Step([] { Lib_Main::AfficherFrmMsg(-1, kLabel); });
    MsAnswers().MsIsrcList.clear();
    const PageLoopEnd end = PageLoop(page, *spec, grid, artistId);
    if (end == PageLoopEnd::Lost) return;
    Step([] { Lib_Main::AfficherFrmMsg(0, kLabel); });
    if (end != PageLoopEnd::Done || Program.ProgramClosing) return;
    if (spec->tab == ArtistTab::Pictures) Step([&] { PicturesPass(page, grid); });
    Step([&] {
        if (grid.RowCount() < 1) return;
        grid.SetSelection(1, 1, grid.ColCount(), 1);
        page.SpreadMSDetailClick(tab, spec->clickCol, 1);
    });
}

}  // namespace

void MSMain(MsPageView& page) {
    Lib_Public::EntryTrace(kLabel);
    // Events run inside a run; a second one would work on the same grid and records.
    if (LoadRunning()) {
        Step([] {
            Lib_Public::TraceLog(QStringLiteral("Music Story: a load is running, refused"));
        });
        return;
    }
    const LoadScope running;
    Step([&] { HoldControls(page, true); });
    MusicStoryState.MsStopRequested = false;
    Run(page);
    Step([&] { HoldControls(page, false); });
}

}  // namespace Lib_MusicStory
