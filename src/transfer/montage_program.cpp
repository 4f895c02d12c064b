// The montage program's start and stop of montage_program.h. The driver keeps the process it
// started: the program's window is hidden and another copy may run for another user, so only the
// copy of this program is ever stopped, and by its process.
#include "transfer/montage_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/ticks.h"
#include "transfer/montage_driver.h"

namespace Lib_Montage {
namespace {

const QString kKillLabel = QStringLiteral("Lib_Montage:Kill_Application");
const QString kProgramName = QStringLiteral("KX7_Zunder_Montage");

// Round 1 asks the program to end (SIGTERM, which it takes as its "Fermer"), round 2 ends it
// (SIGKILL); a program still there after that is given up.
constexpr int kStopRounds = 2;

QPointer<QProcess>& Tracked() {
    static QPointer<QProcess> process;
    return process;
}

// Forgets a copy that has ended.
void ForgetEnded() {
    QProcess* process = Tracked();
    if (process == nullptr || process->state() != QProcess::NotRunning) return;
    Tracked() = nullptr;
    process->deleteLater();
}

void KillLog(const QString& text) {
    Lib_Public::TraceLog(-1, -1, -1, text);
}

}  // namespace

QString MontageProgramPath() {
    if (Program.DevEnvironmentRun && QCoreApplication::instance() != nullptr) {
        return Paths::ToWindows(QCoreApplication::applicationDirPath() + u'/') + kProgramName;
    }
    return Program.RootFolder + kProgramName;
}

bool StartMontageProgram(const QString& path, const QString& tokens, const QString& callerLabel) {
    ForgetEnded();
    // Owned by the application: a copy still running when the program ends goes with it.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(Paths::ToNative(path));
    process->setArguments({tokens});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start();
    if (!process->waitForStarted(Timings().StopRoundMs)) {
        const QString reason = process->errorString();
        process->deleteLater();
        Lib_Public::ReportError(
            callerLabel, ErrNo::FileNotFound,
            QStringLiteral("Launch failed: ") + path + QStringLiteral(": ") + reason);
        return false;
    }
    Tracked() = process;
    return true;
}

bool MontageProgramRunning() {
    const QProcess* process = Tracked();
    return process != nullptr && process->state() != QProcess::NotRunning;
}

int64_t MontageProgramId() {
    return MontageProgramRunning() ? int64_t(Tracked()->processId()) : 0;
}

void Kill_Application(const QString& title, bool logMode) {
    Lib_Public::EntryTrace(kKillLabel);
    for (int round = 0;; ++round) {
        if (!MontageProgramRunning()) {
            if (round == 0 && !logMode) {
                KillLog(QStringLiteral("Application to Kill not found: ") + title);
            }
            ForgetEnded();
            return;
        }
        QProcess* process = Tracked();
        const QString iteration = QStringLiteral(" |Iteration #") + QString::number(round + 1);
        if (round >= kStopRounds) {
            KillLog(QStringLiteral("Err: Application not stopped: ") + title +
                    QStringLiteral(" |Pid: ") + QString::number(process->processId()));
            return;
        }
        if (logMode) {
            KillLog(QStringLiteral("Application to Kill: ") + title + iteration);
        } else if (round > 0) {
            KillLog(QStringLiteral("Application to Kill not yet killed: ") + title + iteration);
        }
        Lib_Public::TrapStep(kKillLabel, [&] {
            if (round == 0) {
                process->terminate();
            } else {
                process->kill();
            }
        });
        // Runs even while the program closes: the copy must not outlive it.
        Lib_Public::TrapStep(kKillLabel, [&] {
            Lib_Systeme::PumpUntil([] { return !MontageProgramRunning(); }, Timings().StopRoundMs);
        });
    }
}

}  // namespace Lib_Montage
