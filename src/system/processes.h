// Work handed to the desktop: opening a web address or a file with the program the desktop
// associates with it, waiting for a started process, the start-up entry that starts the program
// with the session, the restart that replaces a restart of the computer, and the folder picker.
#pragma once

#include <QString>
#include <cstdint>

class QObject;
class QUrl;

namespace Lib_Systeme {

// What the desktop's opener made of an address or a file: a code above 32 when it opened it, else
// the failure's code (2 not found, 5 refused, 27 or 31 no program for it...), with the opener's
// own words (its exit status and what it said) when it gave any.
struct DesktopOpening {
    int32_t code = 0;
    QString detail;
};
inline constexpr int32_t kDesktopOpened = 42;

// What hands an address or a file to the desktop: the desktop's opener program (xdg-open, found on
// the PATH) run with an argument list, its answer awaited; tests put their own so that nothing is
// really opened. nullptr restores the desktop's; the one replaced is returned.
using UrlOpener = DesktopOpening (*)(const QUrl& url);
UrlOpener SetUrlOpener(UrlOpener opener);

// How long the desktop's opener is waited for, the event loop running (default 10000 ms). One that
// runs longer shows the file itself, in the foreground, until its user closes it: it counts as
// opened and is left running; should it end with a failure after all, the log says so. For tests;
// returns the one replaced (0 or below: the default).
int32_t SetOpenerWaitLimit(int32_t limitMs);

// What an opening came to: the code ExecuterProgrammeExterne returns, and for a failure the reason
// in French as the error report gives it (the error table's text, the opener's own words after).
struct OpenOutcome {
    int32_t code = 0;
    QString reason;
    bool Opened() const { return code > 32; }
};

// ExecuterProgrammeExterne, its outcome with the reason: for a caller that tells the user itself.
OpenOutcome OpenWithDesktopProgram(const QString& verb, const QString& file);

// Opens file (an http/https address, or an existing file that is not a program) with the
// desktop's program for it. Returns a code above 32 on success, else the failure's code: a missing
// file is logged, any other failure reported through the error reporter (an incident, in the
// error table's French words). Nothing is shown: the caller that has a better way to tell the
// user uses OpenWithDesktopProgram. The owner is the window that asks; the desktop's program
// opens a window of its own, so nothing is parented to it, and the services need no window type
// to take it.
int32_t ExecuterProgrammeExterne(QObject* owner, const QString& verb, const QString& file,
                                 const QString& parameters, const QString& folder,
                                 int32_t showCommand);

// The exit code of the process, or 259 while it still runs when the wait ends; 0 for a process
// that does not exist. timeOut > 0: at most that long with the event loop running; 0: without
// limit, events running; < 0: without limit, events held. A child of this program is reaped
// here (a child started by QProcess is waited for through its QProcess instead); of another
// process only its end is seen, and its exit code reads as 0.
int32_t AttenteFinProcessusExterne(int64_t processId, int32_t timeOut);

// Writes (create) or removes the start-up entry "Ondivox - Zunder.desktop" that starts the
// program with " /Wait=" and the start delay, brought into 1000..120000 and written back.
void CreateShortCutStartUp(bool create, int32_t& startDelay, const QString& callerLabel);

// The restart of the computer is replaced by a restart of this program through the launcher;
// the computer itself is never restarted nor shut down.
void ShutdownWindows(int32_t mode);

// The folder chosen (Windows form, trailing backslash), or "*" when nothing was chosen. The picker
// is the message-box layer's dialog; the owner, as above, only names the window that asks.
QString FolderSelect(QObject* owner, const QString& startPath, const QString& prompt);

}  // namespace Lib_Systeme
