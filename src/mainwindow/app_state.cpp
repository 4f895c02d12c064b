// Definitions of the program-wide state of app_state.h.
#include "mainwindow/app_state.h"

// Gives the shared variables their single definition and the values they hold until start-up sets
// them.
bool ProgramClosing = false;
bool QuitConfirmed = false;
bool DevEnvironmentRun = false;
QString RootFolder;
QString CommandLine;
int16_t InstanceNo = 0;
int16_t CurrentBase = 0;
int16_t CurrentStation = 1;
QString DateFormat = QStringLiteral("dd/MM/yyyy");
QString TimeFormat = QStringLiteral("HH:MM:SS");
int16_t WindowsThemeOn = 0;
int32_t CaptionExtraHeight = 0;
QString TargetIpAddress;
std::array<int32_t, 20> BaseCurrentStation{};
QString MsDataFolder;
QString MsBlankPage;
bool StartupInProgress = false;
bool FrmMainLoaded = false;
OsVersionInfoRecord OsVersionInfo;

namespace Frm_Main_Shared {
QString Caption = QStringLiteral("Ondivox: Zunder");
// Starts with one empty list, so index 0 exists from the beginning.
std::vector<QStringList> ListeIncidents(1);
// Empty until installed; calling an empty std::function throws, so test it first.
std::function<void(int zone)> CheckIncidents_Click;
std::function<void(bool forced)> Quitter;
}  // namespace Frm_Main_Shared
