// Lib_MusicStory.MSMain_02_Album: one run of the album detail driver over the table of
// ms_album_tabs.h, on the page loop it shares with the artist driver. A page the relay does not
// answer is reported and leaves no cache file, so the run ends on the missing file's warning.
#include "musicstory/ms_album_driver.h"

#include <QTabWidget>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "musicstory/ms_album_readers.h"
#include "musicstory/ms_album_tabs.h"
#include "musicstory/ms_cache_names.h"
#include "musicstory/ms_page_loop.h"
#include "musicstory/ms_page_pane.h"
#include "musicstory/ms_pictures.h"
#include "musicstory/ms_relay.h"
#include "platform/net/http_client.h"
#include "shell/please_wait.h"
#include "state/fresh_run.h"
#include "state/musicstory_state.h"
#include "state/program_state.h"

namespace Lib_MusicStory {

namespace {

const QString kLabel = QStringLiteral("Lib_MusicStory:MSMain_02_Album");

// The recordings' order: disc, then track.
constexpr int kDiscCol = 8;
constexpr int kTrackCol = 9;
constexpr int kTitleCol = 2;
constexpr int kHitCol = 6;
constexpr int kFocusCol = 7;

// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool albumRunning = false;

const FreshRun::Registration kFreshRun([] { albumRunning = false; });

struct AlbumRunScope {
    AlbumRunScope() { albumRunning = true; }
    ~AlbumRunScope() { albumRunning = false; }
    AlbumRunScope(const AlbumRunScope&) = delete;
    AlbumRunScope& operator=(const AlbumRunScope&) = delete;
};

void Step(const std::function<void()>& work) {
    Lib_Public::TrapStep(kLabel, work);
}

// A page the relay did not answer is only reported: the missing cache file ends the run.
std::optional<PageLoopEnd> ReportNotAnswered(const RelayAnswer& answer) {
    switch (answer.outcome) {
        case RelayOutcome::Lost:
            Lib_Public::ReportError(
                kLabel, Net::HttpError::ConnectionLost,
                QStringLiteral("Music Story relay: connection lost: ") + answer.error);
            break;
        case RelayOutcome::Refused:
            Lib_Public::ReportError(kLabel, answer.status,
                                    QStringLiteral("Music Story relay: answer refused, HTTP ") +
                                        QString::number(answer.status));
            break;
        case RelayOutcome::Busy:
            Lib_Public::ReportError(kLabel, ErrNo::InvalidCall,
                                    QStringLiteral("Music Story relay: busy with another request"));
            break;
        case RelayOutcome::Answered: break;
    }
    return std::nullopt;
}

// Every picture of the grid, one after the other, into its row's column 9.
void PicturesPass(MsPageView& page, Grid::SpreadGrid& grid, bool& errOut) {
    grid.SetSheet(grid.ActiveSheet());
    MusicStoryAnswer& pictures = MsAnswers().MsAlbumPicturesAnswer;
    const int rows = grid.RowCount();
    for (int row = 1; row <= rows; ++row) {
        Step([&] {
            pictures.SelId = grid.CellText(1, row);
            pictures.SelName = grid.CellText(3, row);
            pictures.SelIndex = int16_t(row - 1);
            Afficher_Artiste_02_Album_00_Image(page, errOut, false);
        });
        if (Program.ProgramClosing) return;
    }
}

// The recordings in disc and track order, hits and focus recordings marked on their title.
void RecordingsPass(Grid::SpreadGrid& grid) {
    const int rows = grid.RowCount();
    if (rows < 1) return;
    grid.SortRows(1, 1, grid.ColCount(), rows, {{kDiscCol, true}, {kTrackCol, true}});
    for (int row = 1; row <= rows; ++row) {
        const QColor mark =
            RecordingMarkColour(grid.CellText(kHitCol, row), grid.CellText(kFocusCol, row));
        if (!mark.isValid()) continue;
        grid.SetRow(row);
        grid.SetCol(kTitleCol);
        grid.SetBackColor(mark);
    }
}

// The first review opened as its click would.
void ReviewsPass(MsPageView& page, Grid::SpreadGrid& grid) {
    if (grid.RowCount() < 1) return;
    grid.SetSelection(1, 1, grid.ColCount(), 1);
    page.fpSpreadMSDetailAlbum_Click(int(AlbumTab::Reviews), 1, 1);
}

void Run(MsPageView& page, bool& errOut) {
    const QString albumId = MsAnswers().MsAlbumsAnswer.SelId.trimmed();
    if (albumId.isEmpty()) return;
    // The id comes from the service's answer: it goes into a file name and a query.
    if (!SafeSelId(albumId)) {
        Lib_Public::ReportError(kLabel, ErrNo::InvalidCall,
                                QStringLiteral("Id refused: ") + albumId);
        return;
    }
    QTabWidget* tabs = page.AlbumTabs();
    if (tabs == nullptr) return;
    // Taken once: a run fills the grid it cleared, whatever is shown meanwhile.
    const int tab = tabs->currentIndex();
    const AlbumTabSpec* spec = AlbumTabOf(tab);
    if (spec == nullptr || page.AlbumGrid(tab) == nullptr) return;
    Grid::SpreadGrid& grid = *page.AlbumGrid(tab);
    Step([&] {
        grid.SetSheet(1);
        grid.SetRowCount(0);
        if (spec->tab == AlbumTab::Reviews) ShowBlankPage(page.AlbumPressPane());
    });
    Step([] { Lib_Main::AfficherFrmMsg(-1, kLabel); });
    errOut = false;
    MusicStoryState.MsStopRequested = false;

    const QString folder = MusicStoryWorkFolder();
    PageLoopSteps steps;
    steps.label = kLabel;
    steps.relay = &page.Relay();
    steps.cachePath = [&](int page) { return folder + AlbumCacheName(*spec, albumId, page); };
    steps.queryPath = [&](int page) { return AlbumQueryPath(*spec, albumId, page); };
    steps.notAnswered = ReportNotAnswered;
    steps.read = [&](const QString& path, int page, bool& failed) {
        ReadAlbumAnswer(spec->tab, path, int16_t(page), failed);
        return AlbumAnswer(spec->tab);
    };
    steps.shownPage = [](int page) { return page; };
    steps.append = [&](const MusicStoryItem& item, int) {
        AppendGridRow(grid, spec->columns(item));
    };
    steps.more = [](int page, const MusicStoryAnswer& record) { return page < record.PageCount; };
    RunPageLoop(steps, errOut);

    Step([] { Lib_Main::AfficherFrmMsg(0, kLabel); });
    if (errOut || Program.ProgramClosing) return;
    switch (spec->tab) {
        case AlbumTab::Pictures: PicturesPass(page, grid, errOut); break;
        case AlbumTab::Recordings: Step([&] { RecordingsPass(grid); }); break;
        case AlbumTab::Reviews: Step([&] { ReviewsPass(page, grid); }); break;
        default: break;
    }
}

}  // namespace

void MSMain_02_Album(MsPageView& page, bool& errOut) {
    Lib_Public::EntryTrace(kLabel);
    // Events run inside a run; a second one would work on the same grids and records. The artist
    // driver's first-row click on its albums tab starts one inside its own load: that one runs.
    if (albumRunning) {
        Step([] {
            Lib_Public::TraceLog(QStringLiteral("Music Story: an album load is running, refused"));
        });
        return;
    }
    const AlbumRunScope albumRun;
    const LoadScope running;
    Run(page, errOut);
}

}  // namespace Lib_MusicStory
