// Restart of the main program through the launcher.
#include <QProcess>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "mainwindow/frm_main.h"
#include "platform/paths/path_mapper.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "system/files.h"

void Frm_Main::RelancerApplication(int16_t /*flag*/, const QString& /*callerLabel*/) {
    const QString label = QStringLiteral("Frm_Main:RelancerApplication");
    if (Program.RestartStarted) return;
    // A picture download would refuse the close: the restart waits for its end, so that the
    // launcher never starts a second copy while this one still runs.
    if (instance_ != nullptr && instance_->HeldByDownload(kRestartAfterDownload)) return;
    const QString launcher = Program.RootFolder + QStringLiteral("KX7_Zunder_Launcher");
    if (!Lib_Systeme::File_Exist(launcher, label, true)) {
        Lib_Public::TraceLog(QStringLiteral("Err: Application not found: ") + launcher);
        return;
    }
    // A launcher that cannot be started would leave nobody to start the program again: the
    // program then runs on instead of ending.
    if (!QProcess::startDetached(Paths::ToNative(launcher), {},
                                 Paths::ToNative(Program.RootFolder))) {
        Lib_Public::ReportError(label, ErrNo::FileNotFound,
                                QStringLiteral("File not found: ") + launcher);
        return;
    }
    Program.RestartStarted = true;
    Lib_Public::TrapStep(label, [] { emit ProgramNews::Instance().QuitAsked(true); });
    ProgramNews::Instance().EndProcess(0);
}
