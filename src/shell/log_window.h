// The day's log shown in the program's own window, where the desktop has no program that shows
// it: the file as the log writes it, read-only, under a line that says why the desktop did not.
// One window, reused for the next file asked.
#pragma once

#include <QString>
#include <QWidget>

#include "shell/window_holder.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class LogWindow : public QWidget {
public:
    // Shows the log file (native path) in the window, loaded when it is not, with why (French)
    // the desktop did not show it; scrolled to its last line, the newest.
    static LogWindow* Open(const QString& nativeFile, const QString& why);
    // The loaded window, or null.
    static LogWindow* Loaded();

    QLabel* lblReason = nullptr;
    QPlainTextEdit* txtLog = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    LogWindow();
    void Show(const QString& nativeFile, const QString& why);

    // The window's holder needs no reset: a window gone reads as not loaded.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static WindowHolder<LogWindow> holder_;
};
