// A pane of the Music Story tab that shows the local pages written for the detail tabs. Its links
// are not followed inside: a web address is handed to the desktop, anything else is ignored. A
// page that is not there or cannot be read is told as a failed navigation, with the codes a web
// pane gives for it.
#pragma once

#include <QString>
#include <QTextBrowser>
#include <cstdint>

namespace Lib_MusicStory {

class MsPagePane : public QTextBrowser {
    Q_OBJECT
public:
    static constexpr int32_t kNotFound = int32_t(0x800C0005);
    static constexpr int32_t kNotAvailable = int32_t(0x800C0007);

    explicit MsPagePane(QWidget* parent = nullptr);

    // Shows the page of the local file at nativePath, read again when it is already on display
    // (the file may have been rewritten).
    void Navigate(const QString& nativePath);

signals:
    void NavigateError(const QString& url, int32_t status);

private:
    void OpenOutside(const QUrl& link);
};

}  // namespace Lib_MusicStory
