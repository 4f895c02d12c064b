// A Music Story detail page shown in its pane: the page written (or found) in the work folder of
// the settings, under "Regénérer les requêtes", then loaded into the pane and copied into the
// station data folder.
#pragma once

#include "musicstory/ms_html_pages.h"
#include "musicstory/ms_page_pane.h"

namespace Lib_MusicStory {

// Sets errOut to false (a page's failures are reported, never flagged), writes the page, loads it
// into pane (when there is one; a page rewritten under the same name is loaded again), then copies
// it into MsDataFolder, at every display.
void ShowMsPage(MsPagePane* pane, const MsPageSource& source, bool& errOut);
// The same with the work folder and the regeneration given.
void ShowMsPageFrom(MsPagePane* pane, const MsPageSource& source, const QString& workFolder,
                    bool regenerate, bool& errOut);

}  // namespace Lib_MusicStory
