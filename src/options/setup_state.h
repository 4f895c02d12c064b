// State of the options dialog that the rest of the program reads: whether the dialog is loaded,
// the two entry-trace switches, the technical log folder and the in-memory log list of its Log tab.
#pragma once

#include <QString>
#include <QStringList>

// Set as the last step of the options dialog's load, cleared by its unload after the last flush
// of the log. While it is false, log lines wait in the hidden helper window.
extern bool FrmSetupLoaded;
// "Mode Debug": every procedure writes its entry trace into the log.
extern bool TraceLogActive;
// "Mode Debug Ecran": every procedure writes its entry trace on the debug screen.
extern bool DebugScreenActive;
// The technical log folder (Windows form, trailing backslash); the daily log files live in it.
extern QString TechLogFolder;

namespace FrmSetup_Shared {
// The log list of the Log tab: the in-memory log once the dialog is loaded.
extern QStringList ListeLog;
}  // namespace FrmSetup_Shared
