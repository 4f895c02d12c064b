// Lib_MusicStory.MSMain: one run of the artist detail driver (ms_artist_driver.h) over the table
// of ms_artist_tabs.h. A page is asked only when its cache file is missing or "Regénérer les
// requêtes" is ticked, and is cached only when the relay answered it.
#include "musicstory/ms_artist_driver.h"

#include <algorithm>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "musicstory/ms_artist_readers.h"
#include "musicstory/ms_artist_tabs.h"
#include "musicstory/ms_cache_names.h"
#include "musicstory/ms_relay.h"
#include "platform/paths/path_mapper.h"
#include "shell/please_wait.h"
#include "state/musicstory_state.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/ticks.h"

namespace Lib_MusicStory {

namespace {

const QString kLabel = QStringLiteral("Lib_MusicStory:MSMain");
constexpr size_t kStopButton = 2;

ArtistPaneLinks& Pane() {
    static ArtistPaneLinks pane;
    return pane;
}

void Step(const std::function<void()>& work) {
    Lib_Public::TrapStep(kLabel, work);
}

void Warn(const QString& text) {
    Step([&] {
        Lib_Public::ShowMessageBox(text, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                                   Program.Caption);
    });
}

bool Exists(const QString& path) {
    return Lib_Systeme::File_Exist(path, kLabel, false);
}

// The bar and the strip while a run goes on: "Stopper" stays usable, it is how a run is ended.
void HoldControls(bool running) {
    ArtistPaneLinks& pane = Pane();
    for (size_t i = 0; i < pane.buttons.size(); ++i) {
        if (pane.buttons[i] != nullptr) pane.buttons[i]->setEnabled(!running || i == kStopButton);
    }
    if (pane.tabs) pane.tabs->setEnabled(!running);
}

MsPagePane* PaneOf(ArtistPane which) {
    switch (which) {
        case ArtistPane::Biography: return Pane().bio;
        case ArtistPane::News: return Pane().news;
        case ArtistPane::Informations: return Pane().informations;
        default: return nullptr;
    }
}

void ClearTab(const ArtistTabSpec& spec, Grid::SpreadGrid& grid) {
    grid.SetSheet(1);
    grid.SetRowCount(0);
    ArtistAnswer(spec.tab)->RunItems.clear();
    MsPagePane* browser = PaneOf(spec.pane);
    if (browser == nullptr) return;
    if (Program.MsBlankPage.isEmpty()) {
        browser->clear();
        return;
    }
    browser->Navigate(Paths::ToNative(Program.MsBlankPage));
}

void AppendRow(Grid::SpreadGrid& grid, const QStringList& texts) {
    const int row = grid.RowCount() + 1;
    grid.SetRowCount(row);
    grid.SetRow(row);
    for (int col = 0; col < texts.size(); ++col) grid.SetCellText(col + 1, row, texts[col]);
}

// The news rows, newest first, each as high as its text.
void NewsEndPass(Grid::SpreadGrid& grid) {
    const int rows = grid.RowCount();
    if (rows < 1) return;
    grid.SortRows(1, 1, grid.ColCount(), rows, {{2, false}});
    for (int row = 1; row <= rows; ++row) grid.SetRowHeight(row, Grid::kFitText);
}

// The pictures already downloaded go into column 9; none is fetched here.
void PicturesPass(Grid::SpreadGrid& grid) {
    MusicStoryAnswer& pictures = MsAnswers.MsPicturesAnswer;
    const int rows = grid.RowCount();
    for (int row = 1; row <= rows; ++row) {
        grid.SetRow(row);
        pictures.SelId = grid.CellText(1, row);
        pictures.SelName = grid.CellText(3, row);
        pictures.SelIndex = int16_t(row - 1);
        if (Pane().showPicture) Pane().showPicture(row);
    }
}

enum class RunEnd { Done, Failed, Lost };

// The page loop of one tab; the please-wait window is up.
RunEnd PageLoop(const ArtistTabSpec& spec, Grid::SpreadGrid& grid, const QString& artistId) {
    const QString folder = MusicStoryWorkFolder();
    const bool perOutlet = !spec.outlets.empty();
    const int outlets = int(spec.outlets.size());
    int page = 0;
    int outlet = 0;
    while (true) {
        if (MusicStoryState.MsStopRequested) return RunEnd::Done;
        if (++page > kMaxPages) return RunEnd::Done;
        if (perOutlet) {
            page = 1;
            ++outlet;
        }
        const QString path = folder + ArtistCacheName(spec, artistId, page, outlet);
        if (!Exists(path) || RegenerateRequests()) {
            const std::optional<QString> query =
                ArtistQueryPath(artistId, ArtistListPath(spec, outlet), page);
            if (!query) return RunEnd::Failed;
            RelayAnswer answer;
            Step([&] { answer = FetchToCache(*query, path); });
            if (answer.outcome == RelayOutcome::Lost) {
                Step([&] {
                    Lib_Public::TraceLog(QStringLiteral("Err: Music Story: ") + answer.error);
                });
                Warn(QStringLiteral("Connexion perdue ou délai TimeOut dépassé."));
                ConnectionLost(kLabel);
                return RunEnd::Lost;
            }
            if (answer.outcome == RelayOutcome::Refused) {
                Warn(RefusedText(answer));
                return RunEnd::Failed;
            }
            if (answer.outcome != RelayOutcome::Answered) return RunEnd::Failed;
        } else if (!Exists(path)) {
            Warn(QStringLiteral("Fichier de requête introuvable:\r\n\r\n") + path);
            return RunEnd::Failed;
        }
        bool failed = false;
        Step([&] { ReadArtistAnswer(spec.tab, path, int16_t(perOutlet ? outlet : page), failed); });
        if (Program.ProgramClosing) return RunEnd::Failed;
        if (failed) {
            Step([&] {
                if (Exists(path)) Lib_Systeme::File_Delete(path, kLabel, 0, 0);
            });
            if (spec.tab == ArtistTab::News) Step([&] { NewsEndPass(grid); });
            return RunEnd::Failed;
        }
        MusicStoryAnswer& record = *ArtistAnswer(spec.tab);
        Step([&] {
            const int read = std::clamp<int>(record.NbItems, 0, record.Capacity());
            record.RunItems.insert(record.RunItems.end(), record.Items.begin(),
                                   record.Items.begin() + read);
        });
        Step([&] {
            Lib_Main::SetFrmMsgText(QString::number(page) + QStringLiteral(" / ") +
                                    QString::number(record.PageCount));
        });
        const ArtistOutlet* origin = perOutlet ? &spec.outlets[size_t(outlet - 1)] : nullptr;
        for (int item = 0; item < record.NbItems && item < record.Capacity(); ++item) {
            if (MusicStoryState.MsStopRequested) break;
            Step([&] {
                const MusicStoryItem& it = record.Items[size_t(item)];
                if (spec.keeps(it)) AppendRow(grid, spec.columns(it, origin));
            });
            Lib_Systeme::PumpPending();
            if (Program.ProgramClosing) return RunEnd::Failed;
        }
        const bool more = perOutlet ? outlet < outlets : page < record.PageCount;
        if (!more) {
            if (spec.tab == ArtistTab::News) Step([&] { NewsEndPass(grid); });
            return RunEnd::Done;
        }
        Lib_Systeme::PumpPending();
        if (Program.ProgramClosing) return RunEnd::Failed;
    }
}

// Everything between the controls' hold and release.
void Run() {
    const MusicStoryAnswer& search = MsAnswers.MsSearchAnswer;
    if (search.Kind < 0 || search.Kind > 2 || search.SelId.trimmed().isEmpty()) return;
    const QString artistId = search.SelId;
    // The id comes from the service's answer: it goes into a file name and a query.
    if (!SafeSelId(artistId)) {
        Lib_Public::ReportError(kLabel, ErrNo::InvalidCall,
                                QStringLiteral("Id refused: ") + artistId);
        return;
    }
    ArtistPaneLinks& pane = Pane();
    if (!pane.tabs) return;
    const int tab = pane.tabs->currentIndex();
    const ArtistTabSpec* spec = ArtistTabOf(tab);
    if (spec == nullptr || pane.grids[size_t(tab)] == nullptr) return;
    Grid::SpreadGrid& grid = *pane.grids[size_t(tab)];
    Step([&] { ClearTab(*spec, grid); });
    Step([] { Lib_Main::AfficherFrmMsg(-1, kLabel); });
    MsAnswers.MsIsrcList.clear();
    const RunEnd end = PageLoop(*spec, grid, artistId);
    if (end == RunEnd::Lost) return;
    Step([] { Lib_Main::AfficherFrmMsg(0, kLabel); });
    if (end != RunEnd::Done || Program.ProgramClosing) return;
    if (spec->tab == ArtistTab::Pictures) Step([&] { PicturesPass(grid); });
    Step([&] {
        if (grid.RowCount() < 1) return;
        grid.SetSelection(1, 1, grid.ColCount(), 1);
        if (pane.detailClick) pane.detailClick(tab, spec->clickCol, 1);
    });
}

}  // namespace

void RegisterArtistPane(ArtistPaneLinks links) {
    Pane() = std::move(links);
}

void MSMain() {
    Lib_Public::EntryTrace(kLabel);
    // Events run inside a run; a second one would work on the same grid and records.
    if (LoadRunning()) {
        Step([] {
            Lib_Public::TraceLog(QStringLiteral("Music Story: a load is running, refused"));
        });
        return;
    }
    const LoadScope running;
    Step([] { HoldControls(true); });
    MusicStoryState.MsStopRequested = false;
    Run();
    Step([] { HoldControls(false); });
}

}  // namespace Lib_MusicStory
