// The page pane of ms_page_pane.h.
#include "musicstory/ms_page_pane.h"

#include <QFileInfo>
#include <QUrl>

#include "system/processes.h"

namespace Lib_MusicStory {

MsPagePane::MsPagePane(QWidget* parent) : QTextBrowser(parent) {
    // With link opening off, a click still emits anchorClicked but leaves the page in place, so
    // OpenOutside alone decides what happens.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &MsPagePane::OpenOutside);
}

void MsPagePane::Navigate(const QString& nativePath) {
    const QUrl url = QUrl::fromLocalFile(nativePath);
    const QFileInfo file(nativePath);
    // A folder also counts as not found; both failures return before the source changes, so the
    // earlier page stays.
    if (!file.isFile()) {
        emit NavigateError(url.toString(), kNotFound);
        return;
    }
    if (!file.isReadable()) {
        emit NavigateError(url.toString(), kNotAvailable);
        return;
    }
    // setSource does not read the file again for the URL already shown, so a rewritten page needs
    // reload.
    if (source() == url) {
        reload();
    } else {
        setSource(url);
    }
}

void MsPagePane::OpenOutside(const QUrl& link) {
    const QString scheme = link.scheme().toLower();
    // Relative links resolve to file URLs here and are dropped.
    if (scheme != u"http" && scheme != u"https") return;
    Lib_Systeme::ExecuterProgrammeExterne(window(), QStringLiteral("Open"), link.toString(), {}, {},
                                          1);
}

}  // namespace Lib_MusicStory
