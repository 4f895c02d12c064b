// Which event loop Qt runs a program's main thread on. Qt's default on Linux goes through GLib's
// main context, whose wake-up writes to a file descriptor at every event posted to the thread,
// even with a wake-up already pending. Building a window posts one event per widget (its polish
// request): hundreds at the main program's start, each a system call. Qt's own loop writes once
// until the thread wakes. No library of the programs adds sources of its own to GLib's context,
// so the programs run on Qt's own loop.
#pragma once

namespace EventLoop {

// Call right before the QApplication is made: its thread will run on Qt's own loop, and its
// dialogs are Qt's, whatever the desktop's theme offers. A QT_NO_GLIB the user set is left as it
// is.
void ChooseQtOwnLoop();
// Call right after: the programs and tools the program starts get the environment it was given.
void ChoiceMade();

}  // namespace EventLoop
