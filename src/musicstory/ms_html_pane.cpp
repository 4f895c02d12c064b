// The page loaded into its pane (ms_html_pane.h).
#include "musicstory/ms_html_pane.h"

#include <QUrl>

#include "core/error_reporter.h"
#include "musicstory/ms_relay.h"
#include "platform/paths/path_mapper.h"

namespace Lib_MusicStory {

void ShowMsPage(QTextBrowser* pane, const MsPageSource& source, bool& errOut) {
    ShowMsPageFrom(pane, source, MusicStoryWorkFolder(), RegenerateRequests(), errOut);
}

void ShowMsPageFrom(QTextBrowser* pane, const MsPageSource& source, const QString& workFolder,
                    bool regenerate, bool& errOut) {
    errOut = false;
    const QString label = MsPageLabel(source.page);
    const QString path = WriteMsPage(source, workFolder, regenerate);
    if (path.isEmpty() || pane == nullptr) return;
    Lib_Public::TrapStep(label, [&] {
        const QUrl url = QUrl::fromLocalFile(Paths::ToNative(path));
        // The same source is not read again by setSource, and the file may have been rewritten.
        if (pane->source() == url) {
            pane->reload();
        } else {
            pane->setSource(url);
        }
    });
}

}  // namespace Lib_MusicStory
