// Definitions of the options dialog's shared state of setup_state.h.
#include "options/setup_state.h"

bool FrmSetupLoaded = false;
bool TraceLogActive = false;
bool DebugScreenActive = false;
QString TechLogFolder;

ZoneSoundFolderTable ZoneSoundFolder;
std::array<QString, 20> ZoneLocalFolder;
std::array<QString, 8> ZoneDataFolder;
// Starts at the smallest count the settings allow, so a loop over the zones covers zone 0 even
// before the load.
int16_t ZoneCount = 1;
std::array<QString, 20> ZoneConfigFolder;
std::array<int32_t, 20> ZoneStationCount{};
std::array<QString, 20> ZoneLocalIniFolder;
std::array<QString, 20> ZoneNotesFolder;
std::array<QString, 20> ZoneSharedFolder;

bool SetupLoading = false;
SettingsDirtyFlagsRecord SettingsDirtyFlags;

namespace FrmSetup_Shared {
QStringList ListeLog;
bool StartWithSession = false;
// Matches the text the delay box is built with in BuildGeneral; keep the two equal.
QString StartDelayText = QStringLiteral("10000");
}  // namespace FrmSetup_Shared
