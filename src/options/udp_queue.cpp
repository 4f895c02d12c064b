// The command queue's drain: one tick of the queue timer runs the waiting commands one at a time,
// oldest first, each followed by a pause with the event loop running (datagrams keep arriving,
// checks keep being answered), until the queue is empty or the program closes.
#include <QTimer>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "database/db_call.h"
#include "options/udp_hub.h"
#include "state/program_state.h"
#include "system/ticks.h"

namespace {

const QString kLabel = QStringLiteral("FrmSetup:TimerUDP_Timer");

QString Processing(const QString& command, const char* step) {
    return QStringLiteral("Processing: ") + UdpHub::Named(command) + QLatin1String(step);
}

}  // namespace

void UdpHub::TimerUDP_Timer() {
    if (retired_) return;
    const Running running(*this);
    if (Program.ProgramClosing) {
        timerUDP_->stop();
        LogCommandsLeft();
        return;
    }
    if (queueBusy_) return;
    // A tick inside the handling of a datagram (its reply or its error report lets events run)
    // waits for the next one: a drain there would hold up the reading of that socket.
    if (receiving_ > 0) return;
    // A database call waiting for a lock lets events run: a command started now would have its
    // own calls refused, so it waits for the next tick.
    if (Lib_Data_BTrieve::CallInProgress()) return;
    // Commands wait until the main window has opened the station database.
    if (!Program.FrmMainLoaded) return;

    queueBusy_ = true;
    timerUDP_->stop();
    while (!queue_.isEmpty()) {
        const QString command = queue_.takeFirst();
        Lib_Public::TrapStep(kLabel, [this] { emit CommandTaken(); });
        Lib_Public::TrapStep(kLabel, [&] {
            Lib_Public::TraceLogEncadre(-1, -1, -1, Processing(command, ": Start"));
        });
        Lib_Public::TrapStep(kLabel, [&] { runCommand_(command); });
        Lib_Public::TrapStep(
            kLabel, [&] { Lib_Public::TraceLogEncadre(-1, -1, -1, Processing(command, ": End")); });
        // The command and the pause let events run: the dialog may unload meanwhile, and the
        // hub's Retire has then logged the commands left.
        if (!retired_) {
            Lib_Public::TrapStep(kLabel, [this] { Lib_Systeme::WaitOnDuration(commandPauseMs_); });
        }
        if (retired_) {
            queueBusy_ = false;
            return;
        }
        if (Program.ProgramClosing) break;
    }
    if (queue_.isEmpty() || Program.ProgramClosing) {
        timerUDP_->stop();
    } else if (!timerUDP_->isActive()) {
        timerUDP_->start();
    }
    queueBusy_ = false;
    if (Program.ProgramClosing) LogCommandsLeft();
}

void UdpHub::LogCommandsLeft() {
    // They will not run: the log keeps them, so that none is lost without a trace.
    for (const QString& command : std::as_const(queue_)) {
        Lib_Public::TrapStep(kLabel, [&] {
            Lib_Public::TraceLog(QStringLiteral("UDP: Not processed, the program is closing: ") +
                                 Named(command));
        });
    }
    queue_.clear();
    emit QueueCleared();
}
