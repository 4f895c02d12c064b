// The page loaded into its pane (ms_html_pane.h).
#include "musicstory/ms_html_pane.h"

#include "core/error_reporter.h"
#include "musicstory/ms_data_copy.h"
#include "musicstory/ms_relay.h"
#include "platform/paths/path_mapper.h"

namespace Lib_MusicStory {

// Reads the work folder and the regenerate setting anew at each call, so a changed setting counts
// from the next display.
void ShowMsPage(MsPagePane* pane, const MsPageSource& source, bool& errOut) {
    ShowMsPageFrom(pane, source, MusicStoryWorkFolder(), RegenerateRequests(), errOut);
}

void ShowMsPageFrom(MsPagePane* pane, const MsPageSource& source, const QString& workFolder,
                    bool regenerate, bool& errOut) {
    errOut = false;
    const QString label = MsPageLabel(source.page);
    const QString path = WriteMsPage(source, workFolder, regenerate);
    // WriteMsPage has already reported why, and the pane keeps what it showed.
    if (path.isEmpty()) return;
    // Loading and copying are separate steps. The pane gets the native path, the copy the Windows
    // form.
    if (pane != nullptr)
        Lib_Public::TrapStep(label, [&] { pane->Navigate(Paths::ToNative(path)); });
    Lib_Public::TrapStep(label, [&] { CopierFichier2KXData(path); });
}

}  // namespace Lib_MusicStory
