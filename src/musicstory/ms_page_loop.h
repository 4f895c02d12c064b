// The page loop the artist and album detail drivers share: each page taken from its cache file or
// asked through the relay into it, read by the tab's reader and appended to the tab's grid, until
// the answer's last page, the page cap, "Stopper" or a page that cannot be had or read.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "musicstory/ms_answer.h"
#include "musicstory/ms_page_pane.h"
#include "musicstory/ms_relay.h"
#include "platform/grid/spread_grid.h"

namespace Lib_MusicStory {

// How the loop ended: after its last page (or a stop), on a page it could not have or read, or
// on a lost connection that the driver has already dealt with.
enum class PageLoopEnd { Done, Failed, Lost };

// What the loop asks of its driver. step counts the pages asked, from 1.
struct PageLoopSteps {
    QString label;                 // the driver's, for its traps
    RelayClient* relay = nullptr;  // the page's, that the pages are asked through
    // The step's cache file (Windows form) and query path; no query when the id is not safe.
    std::function<QString(int step)> cachePath;
    std::function<std::optional<QString>(int step)> queryPath;
    // A page the relay did not answer, whose cache file was left as it was: the loop's end, or
    // none to go on (a missing file then ends the loop with its warning).
    std::function<std::optional<PageLoopEnd>(const RelayAnswer& answer)> notAnswered;
    // Reads the step's file into the tab's record and gives the record back.
    std::function<MusicStoryAnswer*(const QString& path, int step, bool& failed)> read;
    // The page number the please-wait line shows for the step.
    std::function<int(int step)> shownPage;
    // One item of the step's page: its row, when the tab lists it.
    std::function<void(const MusicStoryItem& item, int step)> append;
    // Whether another step follows this one.
    std::function<bool(int step, const MusicStoryAnswer& record)> more;
    // Run after the last page and after a failed read; may be empty.
    std::function<void()> endPass;
};

// Runs the loop with the please-wait window up. The record keeps every item of the run in its
// RunItems, so that a row whose item came on an earlier page still finds it. failed becomes true
// when a page cannot be had or read (it is the readers' failure flag); a page the reader refuses
// loses its cache file, so the next run asks for it again.
PageLoopEnd RunPageLoop(const PageLoopSteps& steps, bool& failed);

// Appends a row at the end of the grid's working sheet and writes columns 1, 2, ... into it.
void AppendGridRow(Grid::SpreadGrid& grid, const QStringList& texts);

// Shows the blank page of the Music Story panes (an empty pane before it is written).
void ShowBlankPage(MsPagePane* pane);

}  // namespace Lib_MusicStory
