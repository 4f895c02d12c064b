// Definitions of the options dialog's shared state of setup_state.h.
#include "options/setup_state.h"

bool FrmSetupLoaded = false;
bool TraceLogActive = false;
bool DebugScreenActive = false;
QString TechLogFolder;

ZoneSoundFolderTable ZoneSoundFolder;
std::array<QString, 20> ZoneLocalFolder;
std::array<QString, 8> ZoneDataFolder;

namespace FrmSetup_Shared {
QStringList ListeLog;
bool StartWithSession = false;
QString StartDelayText = QStringLiteral("10000");
}  // namespace FrmSetup_Shared
