// Restart of the main program through the launcher, of restart.h.
#include "mainwindow/restart.h"

#include <QProcess>
#include <cstdlib>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "mainwindow/app_state.h"
#include "platform/paths/path_mapper.h"
#include "system/files.h"

namespace Frm_Main_Shared {

void (*EndProcess)(int code) = [](int code) { std::_Exit(code); };

void RelancerApplication(int16_t /*flag*/, const QString& /*callerLabel*/) {
    const QString label = QStringLiteral("Frm_Main:RelancerApplication");
    const QString launcher = RootFolder + QStringLiteral("KX7_Zunder_Launcher");
    if (!Lib_Systeme::File_Exist(launcher, label, true)) {
        Lib_Public::TraceLog(QStringLiteral("Err: Application not found: ") + launcher);
        return;
    }
    // A launcher that cannot be started would leave nobody to start the program again: the
    // program then runs on instead of ending.
    if (!QProcess::startDetached(Paths::ToNative(launcher), {}, Paths::ToNative(RootFolder))) {
        Lib_Public::ReportError(label, ErrNo::FileNotFound,
                                QStringLiteral("File not found: ") + launcher);
        return;
    }
    Lib_Public::TrapStep(label, [] {
        if (Quitter) Quitter(true);
    });
    EndProcess(0);
}

}  // namespace Frm_Main_Shared
