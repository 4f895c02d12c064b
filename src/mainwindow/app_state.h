// Program-wide state that the main window owns and every module reads: the closing flags, the
// program's folder and command line, the instance, the base and station in use, the date pictures,
// and the main window's incidents lists and services that lower layers call before (or without)
// the window itself.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Set once the close was accepted; error reports stop, logging stops once the options dialog has
// unloaded, waits return.
extern bool ProgramClosing;
// Set when the exit was confirmed by the user or forced.
extern bool QuitConfirmed;
// True when the program runs from its build tree.
extern bool DevEnvironmentRun;
// The program's folder in Windows form, with a trailing backslash.
extern QString RootFolder;
// The command line as it was given.
extern QString CommandLine;
// 0 without an instance, else 1 to 10 (suffix of the settings files).
extern int16_t InstanceNo;
// Index of the base in use and station number (from 1) of the database calls.
extern int16_t CurrentBase;
extern int16_t CurrentStation;
// The program's date and time pictures.
extern QString DateFormat;
extern QString TimeFormat;
// 1 when the desktop theme is active, else 0.
extern int16_t WindowsThemeOn;
// The height (twips) a window's caption and borders add: 550 with the theme, 450 without.
extern int32_t CaptionExtraHeight;
// The address given with "/IP=" on the command line; only logged.
extern QString TargetIpAddress;
// The current station of each base (0..19), from 1.
extern std::array<int32_t, 20> BaseCurrentStation;
// The folder that keeps copies of the Music Story answers: "MusicStory\" under zone 0's database
// folder, set whenever the Music Story tab is shown.
extern QString MsDataFolder;
// The blank page the Music Story detail panes show until they have a page of their own.
extern QString MsBlankPage;
// The main window's start-up is running (its steps show on the please-wait window).
extern bool StartupInProgress;
// The main window has finished loading; cleared at the end of the shutdown.
extern bool FrmMainLoaded;

// The operating system's version, in the layout the suite's programs have always kept: platform
// id 2 is the family this platform stands for; 0 means not filled yet.
struct OsVersionInfoRecord {
    int32_t Size = 0;
    int32_t MajorVersion = 0;
    int32_t MinorVersion = 0;
    int32_t BuildNumber = 0;
    int32_t PlatformId = 0;
    QString CsdVersion;  // service-pack text
};
extern OsVersionInfoRecord OsVersionInfo;

namespace Frm_Main_Shared {

// The main window's caption, which titles the program's message boxes.
extern QString Caption;

// One incidents list per zone (index 0 is shown on the Incidents tab). The log writer appends to
// them; the main window shows them.
extern std::vector<QStringList> ListeIncidents;

// The incident signal of a zone (the main window's hidden check box): called by the log writer
// right after it added an incident line; the main window flashes and shows its Incidents tab.
extern std::function<void(int zone)> CheckIncidents_Click;

// Closes the main program; forced, without asking. Installed by the main window.
extern std::function<void(bool forced)> Quitter;

}  // namespace Frm_Main_Shared
