// Program-wide state that the main window owns and every module reads: the closing flags, the
// program's folder and command line, the instance, the base and station in use, the date pictures,
// and the main window's incidents lists and services that lower layers call before (or without)
// the window itself.
#pragma once

#include <QString>
#include <QStringList>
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
