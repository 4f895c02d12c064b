// The command queue's drain (udp_queue.h holds the queue itself): one tick of the queue timer runs
// the waiting commands one at a time, oldest first, each that did work followed by a pause from the
// event loop (datagrams keep arriving, checks keep being answered), until the queue is empty or the
// program closes. A command refused at once has the next one start at the event loop's next turn,
// and the lines of its run, held until then, go under the receive rows' budget: anyone may send
// such commands as fast as they like. A command queued before the base could be asked is asked
// before it runs: one that cannot work leaves without a run, many in a turn. The dialog's
// TimerUDP_Timer is here, and the command it runs is FrmSetup::UDPArrival's
// (src/options/frm_setup.cpp); SocketUDP_DataArrival, which queues it, is in udp_reception.cpp.
#include <QTimer>
#include <utility>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "database/db_call.h"
#include "state/program_state.h"
#include "system/ticks.h"
#include "udp/udp_hub.h"

namespace {

const QString kLabel = QStringLiteral("FrmSetup:TimerUDP_Timer");

// The command whole, as far as the log shows outside text: a command's own line says what it was,
// a "<SoundFile:" path and all.
QString Processing(const QString& command, const char* step) {
    return QStringLiteral("Processing: ") + OutsideLine::Logged(command) + QLatin1String(step);
}

}  // namespace

CommandQueue::Hooks UdpHub::QueueHooks() {
    return {
        [this](const QString& text) { return AskCommand(text); },
        [this](qsizetype index) {
            Lib_Public::TrapStep(kLabel, [&] { emit CommandTaken(int(index)); });
        },
        [this](const CommandQueue::Command& command, const QString& why) {
            DropDatagram(command.text, why, datagramLog_.Begin(command.row, GetTickCountMs()),
                         DatagramLog::Kind::Refused);
        },
    };
}

CommandReading UdpHub::AskCommand(const QString& text) {
    CommandReading reading = CommandReading::ByText(text);
    Lib_Public::TrapStep(kLabel, [&] {
        if (readCommand_) reading = readCommand_(text);
    });
    // A failure's report may have let events run: the hub may be retired, and its queue with it.
    if (retired_) reading.outlook = CommandReading::Outlook::Unchecked;
    return reading;
}

void UdpHub::TimerUDP_Timer() {
    if (retired_) return;
    const Running running(*this);
    if (Program.ProgramClosing) {
        timerUDP_->stop();
        LogCommandsLeft();
        return;
    }
    if (queueBusy_) return;
    // A tick owed from before the queue emptied finds nothing to run.
    if (queue_.IsEmpty()) {
        timerUDP_->stop();
        return;
    }
    if (!MayRunCommand()) {
        if (receiving_ > 0) heldStep_ = DrainStep::Start;
        return;
    }
    // Commands wait until the main window has opened the station database.
    if (!Program.FrmMainLoaded) return;

    queueBusy_ = true;
    timerUDP_->stop();
    RunNextCommand();
}

bool UdpHub::MayRunCommand() const {
    // Inside the handling of a datagram (its reply or its error report lets events run), a
    // command would hold up the reading of that socket.
    if (receiving_ > 0) return false;
    // A database call waiting for a lock lets events run: a command started there would have its
    // own calls refused.
    return !Lib_Data_BTrieve::CallInProgress();
}

void UdpHub::RunNextCommand() {
    // Commands read before the base could be asked are asked now, many in a turn: those that
    // cannot work leave without a run, and without taking a turn of the event loop each.
    const auto firstUnchecked = [this] {
        return !queue_.IsEmpty() && !queue_.Commands().first().checked;
    };
    for (int asked = 0; firstUnchecked(); ++asked) {
        if (asked == kAskedPerTurn) {
            pauseTimer_->start(0);
            return;
        }
        if (!queue_.AskAgain(0) && firstUnchecked()) break;
    }
    if (retired_) {
        queueBusy_ = false;
        return;
    }
    if (queue_.IsEmpty()) {
        EndDrain();
        return;
    }
    const CommandQueue::Command command = queue_.Take();
    // A command whose run failed may have done part of its work: it is paused after, and its lines
    // are written whole.
    bool worked = true;
    {
        Lib_Public::HeldRun run;
        Lib_Public::TrapStep(kLabel, [&] {
            Lib_Public::TraceLogEncadre(-1, -1, -1, Processing(command.text, ": Start"));
        });
        Lib_Public::TrapStep(kLabel, [&] { worked = runCommand_(command.text); });
        // A run that sent nothing says that it takes no pause: the next command starts at once.
        Lib_Public::TrapStep(kLabel, [&] {
            Lib_Public::TraceLogEncadre(
                -1, -1, -1,
                Processing(command.text, worked ? ": End" : ": End: nothing sent, no pause"));
        });
        // A run that the program's close or the dialog's unload came into is written whole, as
        // the run ends.
        if (!worked && !retired_ && !Program.ProgramClosing) {
            Lib_Public::TrapStep(kLabel, [&] { LogRefusedRun(command, run.Take()); });
        }
    }
    // The command let events run: the dialog may have unloaded meanwhile, and the hub's Retire
    // has then logged the commands left.
    if (retired_) {
        queueBusy_ = false;
        return;
    }
    if (Program.ProgramClosing) {
        EndDrain();
        return;
    }
    // The pause runs from the event loop, not in a wait of its own: a box whose loop the drain
    // started in (the quit question, say) takes its answer there, before the next command. Without
    // a pause the next command still waits for the loop's next turn, which reads the datagrams
    // that came meanwhile.
    pauseTimer_->start(worked ? commandPauseMs_ : 0);
}

// The run's lines are written whole while the rows' budget allows, like a datagram's; past it, the
// run is counted under its row in the count line of refused commands, named by its command.
void UdpHub::LogRefusedRun(const CommandQueue::Command& command, const QStringList& lines) {
    const DatagramLog::Datagram log = datagramLog_.Begin(command.row, GetTickCountMs());
    datagramLog_.Stamped(log, lines);
    CountDatagram(log, DatagramLog::Kind::Refused, command.text);
}

void UdpHub::CommandPauseOver() {
    if (retired_) return;
    const Running running(*this);
    if (!queue_.IsEmpty() && !Program.ProgramClosing) {
        if (receiving_ > 0) {
            heldStep_ = DrainStep::PauseEnd;
            return;
        }
        if (!MayRunCommand()) {
            pauseTimer_->start(kPauseRetryMs);
            return;
        }
        RunNextCommand();
        return;
    }
    EndDrain();
}

void UdpHub::PostHeldStep() {
    if (receiving_ > 0 || heldStep_ == DrainStep::None) return;
    // Posted events go before the sockets' notices at each turn of the loop. A second post finds
    // the step taken.
    QTimer::singleShot(0, this, [this] {
        switch (std::exchange(heldStep_, DrainStep::None)) {
            case DrainStep::None: break;
            // The tick is owed only while commands wait for one.
            case DrainStep::Start:
                if (timerUDP_->isActive()) TimerUDP_Timer();
                break;
            case DrainStep::PauseEnd: CommandPauseOver(); break;
        }
    });
}

void UdpHub::EndDrain() {
    timerUDP_->stop();
    queueBusy_ = false;
    if (Program.ProgramClosing) LogCommandsLeft();
}

void UdpHub::LogCommandsLeft() {
    // They will not run: the log keeps them, so that none is lost without a trace.
    for (const CommandQueue::Command& command : queue_.Commands()) {
        Lib_Public::TrapStep(kLabel, [&] {
            Lib_Public::TraceLog(QStringLiteral("UDP: Not processed, the program is closing: ") +
                                 Named(command.text));
        });
    }
    queue_.Clear();
    emit QueueCleared();
}
