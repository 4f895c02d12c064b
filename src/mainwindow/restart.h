// Restart of the main program through the launcher: the launcher is started, the program quits,
// and ten seconds later the launcher starts it again with "/Base=Current".
#pragma once

#include <QString>
#include <cstdint>

namespace Frm_Main_Shared {

// Starts RootFolder + "KX7_Zunder_Launcher", quits forced and ends the process. When the
// launcher is missing, logs "Err: Application not found: " with its path and returns.
void RelancerApplication(int16_t flag, const QString& callerLabel);

// Ends the process; tests replace it to observe a restart.
extern void (*EndProcess)(int code);

}  // namespace Frm_Main_Shared
