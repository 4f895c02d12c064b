// State of the options dialog that the rest of the program reads: whether the dialog is loaded,
// the two entry-trace switches, the technical log folder and the in-memory log list of its Log tab.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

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
// The number of zones ([General_Out] NbZones, 1 to 8) and each base's configuration folder.
extern int16_t ZoneCount;
extern std::array<QString, 20> ZoneConfigFolder;
// The folder of each zone in which the station database files are opened (REPBTR of the zone's
// "QZ_SYS.ini"), with a trailing backslash.
extern std::array<QString, 8> ZoneDataFolder;
// The rest of each zone's folders and its number of stations (1 to 10), read with the others;
// only the folders made on disk are used afterwards.
extern std::array<int32_t, 20> ZoneStationCount;
extern std::array<QString, 20> ZoneLocalIniFolder;
extern std::array<QString, 20> ZoneNotesFolder;
extern std::array<QString, 20> ZoneSharedFolder;

// True while the options dialog fills its controls: a change made then is not a user's change
// and marks no settings group as changed.
extern bool SetupLoading;
// The settings groups changed by the user since their last load or save, in save order: general
// settings, UDP rows, conversion effects, podcast settings, parameters.
struct SettingsDirtyFlagsRecord {
    bool General = false;
    bool Udp = false;
    bool Effect = false;
    bool Podcast = false;
    bool Parameter = false;
};
extern SettingsDirtyFlagsRecord SettingsDirtyFlags;

namespace FrmSetup_Shared {
// The log list of the Log tab: the in-memory log once the dialog is loaded.
extern QStringList ListeLog;
// "Mettre dans le groupe de démarrage Windows": start the program with the session.
extern bool StartWithSession;
// The start delay in milliseconds written into the start-up entry (design text "10000").
extern QString StartDelayText;
}  // namespace FrmSetup_Shared
