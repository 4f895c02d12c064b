// The detail drivers' shared page loop (ms_page_loop.h). Events run after every row and between
// pages, so the program may start to close under the loop: it then stops at once.
#include "musicstory/ms_page_loop.h"

#include <algorithm>

#include "core/error_reporter.h"
#include "core/message_box.h"
#include "musicstory/ms_cache_names.h"
#include "platform/paths/path_mapper.h"
#include "shell/please_wait.h"
#include "state/musicstory_state.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/ticks.h"

namespace Lib_MusicStory {

namespace {

// The page's cache file, asked through the relay when it is missing or the requests are to be
// made again. None: the loop goes on; else how it ends.
std::optional<PageLoopEnd> FetchUnlessCached(const PageLoopSteps& steps, int step,
                                             const QString& path) {
    // Regeneration ignores an existing file and asks again, writing to the same path.
    if (Lib_Systeme::File_Exist(path, steps.label, false) && !RegenerateRequests())
        return std::nullopt;
    const std::optional<QString> query = steps.queryPath(step);
    if (!query) return PageLoopEnd::Failed;
    // Checked only once a request is needed, so pages already in the cache can be read without a
    // relay.
    if (steps.relay == nullptr) return PageLoopEnd::Failed;
    RelayAnswer answer;
    Lib_Public::TrapStep(steps.label, [&] { answer = FetchToCache(*steps.relay, *query, path); });
    // Says only that the relay answered; RunPageLoop still checks that the file is there.
    if (answer.outcome == RelayOutcome::Answered) return std::nullopt;
    return steps.notAnswered(answer);
}

}  // namespace

// Takes each page through fetch, read, collect and append until more says no. failed is never
// cleared here, so callers pass it in as false: a true left over would make a readable page count
// as failed and delete its cache file.
PageLoopEnd RunPageLoop(const PageLoopSteps& steps, bool& failed) {
    const auto trap = [&](const std::function<void()>& work) {
        Lib_Public::TrapStep(steps.label, work);
    };
    int step = 0;
    while (true) {
        if (MusicStoryState.MsStopRequested) return PageLoopEnd::Done;
        // Pages count from 1. The limit ends the loop even if more keeps asking for another page.
        if (++step > kMaxPages) return PageLoopEnd::Done;
        const QString path = steps.cachePath(step);
        if (const std::optional<PageLoopEnd> end = FetchUnlessCached(steps, step, path)) {
            if (*end == PageLoopEnd::Failed) failed = true;
            return *end;
        }
        if (!Lib_Systeme::File_Exist(path, steps.label, false)) {
            trap([&] {
                Lib_Public::ShowMessageBox(
                    QStringLiteral("Fichier de requête introuvable:\r\n\r\n") + path,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, Program.Caption);
            });
            failed = true;
            return PageLoopEnd::Failed;
        }
        // Starts as null so that a read step that gives no record is handled as a failure below.
        MusicStoryAnswer* record = nullptr;
        trap([&] { record = steps.read(path, step, failed); });
        // Comes before the failure branch, so that closing the program neither deletes the cache
        // file nor runs endPass.
        if (Program.ProgramClosing) return PageLoopEnd::Failed;
        if (failed || record == nullptr) {
            failed = true;
            trap([&] {
                // A file that could not be read is removed; left in place, it would be taken from
                // the cache again next time.
                if (Lib_Systeme::File_Exist(path, steps.label, false))
                    Lib_Systeme::File_Delete(path, steps.label, 0, 0);
            });
            if (steps.endPass) trap(steps.endPass);
            return PageLoopEnd::Failed;
        }
        trap([&] {
            // RunItems gathers the items of all pages of a run, so only the first page empties it.
            if (step == 1) record->RunItems.clear();
            // NbItems is kept within the array: 25 with a capacity of 20 copies 20, and -1 copies
            // none. Unclamped, the insert would run past Items.
            const int read = std::clamp<int>(record->NbItems, 0, record->Capacity());
            record->RunItems.insert(record->RunItems.end(), record->Items.begin(),
                                    record->Items.begin() + read);
        });
        trap([&] {
            Lib_Main::SetFrmMsgText(QString::number(steps.shownPage(step)) + QStringLiteral(" / ") +
                                    QString::number(record->PageCount));
        });
        for (int item = 0; item < record->NbItems && item < record->Capacity(); ++item) {
            // Leaves only the rows; the page still goes through more, and the check at the top of
            // the loop ends the run if another page was due.
            if (MusicStoryState.MsStopRequested) break;
            trap([&] { steps.append(record->Items[size_t(item)], step); });
            Lib_Systeme::PumpPending();
            // Returns Failed without setting failed, which lets a caller tell closing from a real
            // failure.
            if (Program.ProgramClosing) return PageLoopEnd::Failed;
        }
        if (!steps.more(step, *record)) {
            if (steps.endPass) trap(steps.endPass);
            return PageLoopEnd::Done;
        }
        // Lets a stop request or a close come in before the next page is fetched.
        Lib_Systeme::PumpPending();
        if (Program.ProgramClosing) return PageLoopEnd::Failed;
    }
}

// Grid rows and columns count from 1, the list from 0, so texts[0] lands in column 1. An empty
// list still adds an empty row.
void AppendGridRow(Grid::SpreadGrid& grid, const QStringList& texts) {
    const int row = grid.RowCount() + 1;
    grid.SetRowCount(row);
    grid.SetRow(row);
    for (int col = 0; col < texts.size(); ++col) grid.SetCellText(col + 1, row, texts[col]);
}

void ShowBlankPage(MsPagePane* pane) {
    if (pane == nullptr) return;
    // With no blank page set there is nothing to navigate to, so the pane is cleared instead.
    if (Program.MsBlankPage.isEmpty()) {
        pane->clear();
        return;
    }
    pane->Navigate(Paths::ToNative(Program.MsBlankPage));
}

}  // namespace Lib_MusicStory
