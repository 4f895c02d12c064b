// Definitions of the options dialog's shared state of setup_state.h.
#include "options/setup_state.h"

bool FrmSetupLoaded = false;
bool TraceLogActive = false;
bool DebugScreenActive = false;
QString TechLogFolder;

namespace FrmSetup_Shared {
QStringList ListeLog;
}  // namespace FrmSetup_Shared
