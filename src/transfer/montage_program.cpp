// The montage program's start and stop of montage_program.h. The driver keeps the process it
// started: the program's window is hidden and another copy may run for another user, so only the
// copy of this program is ever stopped, and by its process. A copy that outlived its run is known
// by the PID file, and stopped only once /proc shows that its process runs the montage program.
#include "transfer/montage_program.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <optional>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/settings_files.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/local_processes.h"
#include "system/ticks.h"
#include "system/whole_file.h"
#include "transfer/montage_driver.h"

namespace Lib_Montage {
namespace {

const QString kKillLabel = QStringLiteral("Lib_Montage:Kill_Application");
const QString kProgramName = QStringLiteral("KX7_Zunder_Montage");
const QString kPidFolder = QStringLiteral("Run\\");

// Round 1 asks the program to end (SIGTERM, which it takes as its "Fermer"), round 2 ends it
// (SIGKILL); a program still there after that is given up.
constexpr int kStopRounds = 2;

QPointer<QProcess>& Tracked() {
    static QPointer<QProcess> process;
    return process;
}

QString PidFileNative() {
    return Paths::ToNative(MontagePidFile());
}

int64_t PidFileProcess() {
    QFile file(PidFileNative());
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.read(32).trimmed().toLongLong();
}

// Removes the PID file when it names processId: a later start may have written its own.
void RemovePidFile(int64_t processId) {
    if (processId > 0 && PidFileProcess() == processId) QFile::remove(PidFileNative());
}

void WritePidFile(int64_t processId, const QString& callerLabel) {
    const QString native = PidFileNative();
    QString error;
    if (!QDir().mkpath(QFileInfo(native).path()) ||
        !Lib_Systeme::SaveWholeFile(native, QByteArray::number(processId) + '\n', &error)) {
        Lib_Public::ReportError(callerLabel, ErrNo::PathAccess,
                                QStringLiteral("Path/File access error: ") + MontagePidFile() +
                                    (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
    }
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

// A copy to stop: the one this run started (its process), or one that an earlier run left (its
// process id only).
struct Copy {
    bool ours = false;
    QPointer<QProcess> process;
    int64_t processId = 0;
    QString programFile;  // what a left copy's process runs while it is the montage program

    bool Runs() const {
        if (ours) return process != nullptr && process->state() != QProcess::NotRunning;
        return !programFile.isEmpty() && Lib_Systeme::ProcessProgramFile(processId) == programFile;
    }
    void Stop(bool hard) const {
        if (!Runs()) return;
        if (ours) {
            hard ? process->kill() : process->terminate();
        } else {
            ::kill(pid_t(processId), hard ? SIGKILL : SIGTERM);
        }
    }
};

// The copy the PID file names, when its process runs the montage program's file: a process id
// that another program took over since is left alone. A PID file that names no such copy goes.
std::optional<Copy> LeftCopy() {
    const int64_t processId = PidFileProcess();
    if (processId <= 0) return std::nullopt;
    const QString running = Lib_Systeme::ProcessProgramFile(processId);
    const QString programFile =
        QFileInfo(Paths::ToNative(MontageProgramPath())).canonicalFilePath();
    if (running.isEmpty() || programFile.isEmpty() || running != programFile) {
        if (!running.isEmpty()) {
            KillLog(QStringLiteral("UDP: The montage PID file names process ") +
                    QString::number(processId) +
                    QStringLiteral(", which is not the montage program: left alone"));
        }
        QFile::remove(PidFileNative());
        return std::nullopt;
    }
    KillLog(QStringLiteral("UDP: Montage program left running by an earlier run |Pid: ") +
            QString::number(processId));
    return Copy{false, nullptr, processId, programFile};
}

// The copy to stop, if any runs.
std::optional<Copy> RunningCopy() {
    ForgetEnded();
    if (QProcess* process = Tracked()) return Copy{true, process, process->processId(), {}};
    return LeftCopy();
}

}  // namespace

QString MontageProgramPath() {
    if (Program.DevEnvironmentRun && QCoreApplication::instance() != nullptr) {
        return Paths::ToWindows(QCoreApplication::applicationDirPath() + u'/') + kProgramName;
    }
    return Program.RootFolder + kProgramName;
}

QString MontagePidFile() {
    const QString settings =
        Lib_Public::NomFichierSettings(QStringLiteral("_Montage"), QStringLiteral(".pid"));
    const qsizetype name = settings.lastIndexOf(u'\\') + 1;
    return settings.left(name) + kPidFolder + settings.mid(name);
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
    const int64_t processId = process->processId();
    WritePidFile(processId, callerLabel);
    QObject::connect(process, &QProcess::finished, process,
                     [processId] { RemovePidFile(processId); });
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
    std::optional<Copy> copy;
    Lib_Public::TrapStep(kKillLabel, [&] { copy = RunningCopy(); });
    for (int round = 0;; ++round) {
        if (!copy || !copy->Runs()) {
            if (round == 0 && !logMode) {
                KillLog(QStringLiteral("Application to Kill not found: ") + title);
            }
            if (copy) RemovePidFile(copy->processId);
            ForgetEnded();
            return;
        }
        const QString iteration = QStringLiteral(" |Iteration #") + QString::number(round + 1);
        if (round >= kStopRounds) {
            KillLog(QStringLiteral("Err: Application not stopped: ") + title +
                    QStringLiteral(" |Pid: ") + QString::number(copy->processId));
            return;
        }
        if (logMode) {
            KillLog(QStringLiteral("Application to Kill: ") + title + iteration);
        } else if (round > 0) {
            KillLog(QStringLiteral("Application to Kill not yet killed: ") + title + iteration);
        }
        Lib_Public::TrapStep(kKillLabel, [&] { copy->Stop(round > 0); });
        // Runs even while the program closes: the copy must not outlive it.
        Lib_Public::TrapStep(kKillLabel, [&] {
            Lib_Systeme::PumpUntil([&] { return !copy->Runs(); }, Timings().StopRoundMs);
        });
    }
}

}  // namespace Lib_Montage
