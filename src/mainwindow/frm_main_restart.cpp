// Restart of the main program through the launcher, and the start of the copy the launcher
// starts: the copy it replaces may still be closing, and nobody may be at the station to answer
// a box, so the new copy waits for its end (within a bound) and logs what it waited for.
#include <QProcess>

#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/single_instance.h"
#include "mainwindow/command_line.h"
#include "mainwindow/frm_main.h"
#include "options/frm_setup.h"
#include "platform/paths/path_mapper.h"
#include "state/log_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/ticks.h"

namespace {

const QString kWaitLabel = QStringLiteral("Frm_Main:WaitForPreviousCopy");

// Until the options dialog loads, the log has no folder and its lines wait in memory: these
// reach the day's file at once, since the start may end here.
void LogNow(const QString& line) {
    Lib_Public::TraceLog(line);
    Lib_Public::TraceLogForce(LogState.ListeLogTemp);
}

}  // namespace

bool Frm_Main::WaitForPreviousCopy() {
    Lib_Public::EntryTrace(kWaitLabel);
    if (SingleInstance::WaitForLock(0)) return true;
    Lib_Public::TrapStep(kWaitLabel, [] {
        Settings.TechLogFolder = FrmSetup::TechLogFolderBeforeLoad(
            Lib_CommandLine::Parse(Program.CommandLine).InstanceNo);
        if (!Lib_Systeme::FolderFound(Settings.TechLogFolder)) {
            Lib_Systeme::VerificationEtCreationRepertoire(Settings.TechLogFolder, true);
        }
    });
    Lib_Public::TrapStep(kWaitLabel, [] {
        LogNow(QStringLiteral("Start: another copy of the program is running (process %1), "
                              "waiting %2 ms at most for its end")
                   .arg(SingleInstance::HolderPid())
                   .arg(kPreviousCopyWaitMs));
    });
    const int64_t start = GetTickCountMs();
    bool ended = false;
    Lib_Public::TrapStep(kWaitLabel,
                         [&] { ended = SingleInstance::WaitForLock(kPreviousCopyWaitMs); });
    const int64_t waited = GetTickCountMs() - start;
    if (ended) {
        Lib_Public::TrapStep(kWaitLabel, [&] {
            LogNow(QStringLiteral("Start: the other copy has ended, the start goes on after %1 ms")
                       .arg(waited));
        });
        return true;
    }
    UnloadReason = Program.ProgramClosing
                       ? QStringLiteral("stopped while another copy of the program was running")
                       : QStringLiteral("another copy of the program is still running after %1 ms")
                             .arg(waited);
    Lib_Public::TrapStep(kWaitLabel,
                         [this] { LogNow(QStringLiteral("Start refused: ") + UnloadReason); });
    return false;
}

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
