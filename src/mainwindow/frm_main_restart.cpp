// Restart of the main program through the launcher, and the start of the copy the launcher
// starts: the copy it replaces may still be closing, and nobody may be at the station to answer
// a box, so the new copy waits for its end (within a bound) and logs what it waited for. A copy
// that is still closing after the wait has hung in its close: the new copy ends it rather than
// leave the station with no program at all.
#include <QProcess>
#include <array>
#include <csignal>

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
    Lib_Public::TrapStep(kWaitLabel, [&] {
        Lib_Public::TraceLog(line);
        Lib_Public::TraceLogForce(LogState.ListeLogTemp);
    });
}

// A bound the environment may shorten: the tests that run the real program through a restart
// would otherwise wait a minute each time.
int32_t BoundMs(const char* variable, int32_t defaultMs) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(variable, &ok);
    return ok && value >= 0 ? value : defaultMs;
}

}  // namespace

int32_t Frm_Main::PreviousCopyWaitMs() {
    return BoundMs("KX7_PREVIOUS_COPY_WAIT_MS", kPreviousCopyWaitMs);
}

int32_t Frm_Main::ClosingCopyEndMs() {
    return BoundMs("KX7_CLOSING_COPY_END_MS", kClosingCopyEndMs);
}

bool Frm_Main::EndClosingCopy(int64_t waitStart) {
    const int64_t pid = SingleInstance::HolderPid();
    const int32_t boundMs = ClosingCopyEndMs();
    struct Step {
        int signalNumber;
        QString line;
    };
    const std::array<Step, 2> steps{{
        {SIGTERM, QStringLiteral("Start: the other copy (process %1) is still closing: it is "
                                 "asked to end (SIGTERM)")
                      .arg(pid)},
        {SIGKILL, QStringLiteral("Start: the other copy (process %1) has not ended %2 ms after "
                                 "SIGTERM: it is killed (SIGKILL)")
                      .arg(pid)
                      .arg(boundMs)},
    }};
    auto ended = [waitStart](int32_t withinMs) {
        if (!SingleInstance::WaitForLock(withinMs)) return false;
        LogNow(QStringLiteral("Start: the other copy has ended, the start goes on after %1 ms")
                   .arg(GetTickCountMs() - waitStart));
        return true;
    };
    for (const Step& step : steps) {
        if (Program.ProgramClosing) return false;
        // Not sent: the copy has ended meanwhile (this one holds the lock now), or the lock is
        // no longer held by the copy that was closing.
        if (!SingleInstance::SignalClosingHolder(pid, step.signalNumber)) return ended(0);
        LogNow(step.line);
        if (ended(boundMs)) return true;
    }
    return false;
}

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
    const int32_t waitMs = PreviousCopyWaitMs();
    LogNow(QStringLiteral("Start: another copy of the program is running (process %1), "
                          "waiting %2 ms at most for its end")
               .arg(SingleInstance::HolderPid())
               .arg(waitMs));
    const int64_t start = GetTickCountMs();
    bool ended = false;
    Lib_Public::TrapStep(kWaitLabel, [&] { ended = SingleInstance::WaitForLock(waitMs); });
    if (ended) {
        LogNow(QStringLiteral("Start: the other copy has ended, the start goes on after %1 ms")
                   .arg(GetTickCountMs() - start));
        return true;
    }
    // Only a copy that said it is closing is ended: one that runs (a second copy started by
    // hand with the switch) keeps running, and this one is refused.
    bool closing = false;
    Lib_Public::TrapStep(kWaitLabel, [&] {
        closing = !Program.ProgramClosing && SingleInstance::HolderClosing();
        if (closing) ended = EndClosingCopy(start);
    });
    if (ended) return true;
    const int64_t waited = GetTickCountMs() - start;
    UnloadReason = Program.ProgramClosing
                       ? QStringLiteral("stopped while another copy of the program was running")
                   : closing
                       ? QStringLiteral(
                             "the other copy of the program, still closing, could not be ended "
                             "after %1 ms")
                             .arg(waited)
                       : QStringLiteral("another copy of the program is still running after %1 ms")
                             .arg(waited);
    LogNow(QStringLiteral("Start refused: ") + UnloadReason);
    return false;
}

void Frm_Main::RelancerApplication(int16_t /*flag*/, const QString& /*callerLabel*/) {
    const QString label = QStringLiteral("Frm_Main:RelancerApplication");
    Lib_Public::EntryTrace(label);
    if (Program.RestartStarted) return;
    // A picture download would refuse the close: the restart waits for its end, so that the
    // launcher never starts a second copy while this one still runs.
    if (instance_ != nullptr && instance_->HeldByDownload(kRestartAfterDownload)) return;
    const QString launcher = Program.RootFolder + QStringLiteral("KX7_Zunder_Launcher");
    // An empty launcher (a copy cut short) starts and does nothing: the program would end with
    // nobody to start it again, so such a file counts as missing.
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
