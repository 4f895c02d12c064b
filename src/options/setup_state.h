// State of the options dialog that the rest of the program reads: whether the dialog is loaded,
// the two entry-trace switches, the technical log folder and the in-memory log list of its Log tab.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

// Set as the last step of the options dialog's load, cleared by its unload after the last flush
// of the log. While it is false, log lines wait in the hidden helper window.
extern bool FrmSetupLoaded;
// "Mode Debug": every procedure writes its entry trace into the log.
extern bool TraceLogActive;
// "Mode Debug Ecran": every procedure writes its entry trace on the debug screen.
extern bool DebugScreenActive;
// The technical log folder (Windows form, trailing backslash); the daily log files live in it.
extern QString TechLogFolder;

// The zones' folders, read when the options dialog initialises: the sound folder of each zone
// (0..19), series (0..8) and folder number (0..9), packed from number 0 without gaps, with a
// trailing backslash or empty; and each zone's local folder (REPLOCAL) with a trailing backslash.
using ZoneSoundFolderTable = std::array<std::array<std::array<QString, 10>, 9>, 20>;
extern ZoneSoundFolderTable ZoneSoundFolder;
extern std::array<QString, 20> ZoneLocalFolder;
// The folder of each zone in which the station database files are opened (REPBTR of the zone's
// "QZ_SYS.ini"), with a trailing backslash.
extern std::array<QString, 8> ZoneDataFolder;

namespace FrmSetup_Shared {
// The log list of the Log tab: the in-memory log once the dialog is loaded.
extern QStringList ListeLog;
// "Mettre dans le groupe de démarrage Windows": start the program with the session.
extern bool StartWithSession;
// The start delay in milliseconds written into the start-up entry (design text "10000").
extern QString StartDelayText;
}  // namespace FrmSetup_Shared
