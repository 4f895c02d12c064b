// What the picture downloads tell the user and the log: the downloader's end states, its time-out
// and errors, the progress bar it moves, the picture log lines, and the failed navigations of the
// tab's page panes. Kept apart from the main window so that the words can be checked alone.
#pragma once

#include <QString>
#include <cstdint>

class QProgressBar;

namespace Net {
struct DownloadItem;
}

namespace Lib_MusicStory {

// The message box for a downloader status, or an empty text for a status that says nothing.
QString DownloadStatusMessage(int32_t status, const QString& errorText);
// The downloader's error: a message box text for a time-out (its time-out in ms, written in
// seconds in the user's locale), otherwise empty; and the incident log line of any other error.
QString DownloadTimeOutMessage(int32_t code, int timeOutMs);
QString DownloadErrorLogLine(int32_t code, const QString& text);
// Moves the bar to the resource's progress; a size not announced shows a full bar.
void ShowDownloadProgress(QProgressBar& bar, const Net::DownloadItem& item);

// The log line of a picture download's start.
QString OpenUrlLogLine(const QString& url);
// A downloaded picture file that will not load: its log line and its message box text.
QString UnloadablePictureLogLine(const QString& path);
QString UnloadablePictureMessage(const QString& path);

// The message box for a failed navigation of a page pane, or an empty text for a page that is
// simply not there.
QString NavigateErrorMessage(int32_t status);

}  // namespace Lib_MusicStory
