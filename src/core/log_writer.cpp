// The log writer and the entry-trace writers. Lines collect in LogState.ListeLogTemp until the
// options dialog is loaded, then in its log list, from which flushed lines go on to the daily
// file, a few milliseconds' worth at a time (or to stderr while the file cannot take it,
// daily_log.h). Incident lines also go to the main window's incidents list of their zone. Every
// text is escaped on its way in (LogLineText), so that each line stays one line wherever it is
// read, and every secret the program holds is masked in it (log_secrets.h). Lines of outside input
// that a full day's file no longer takes are counted instead (TraceLogOutside). All of it runs on
// the application's thread, to which a line logged on another one is handed over.
#include "core/log_writer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/blank_text.h"
#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/log_secrets.h"
#include "core/number_text.h"
#include "core/repeated_reports.h"
#include "core/text_cleaning.h"
#include "platform/eventloop/handed_over.h"
#include "state/fresh_run.h"
#include "state/log_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/ticks.h"

namespace Lib_Public {
namespace {

const QString kLabel = QStringLiteral("Lib_Public:TraceLog");

QString NumberColumn(int16_t value) {
    return value < 0 ? QStringLiteral(" :") : QString::number(value) + u':';
}

// Streams above 9 are written as one character: 10 is "A", 35 is "Z".
QString StreamColumn(int16_t stream) {
    if (stream <= 9) return NumberColumn(stream);
    const int code = stream + 55;
    if (code > 255) {
        ReportError(kLabel, ErrNo::InvalidCall,
                    QStringLiteral("Invalid procedure call or argument"));
        return {};
    }
    return QString(QChar(code)) + u':';
}

// The milliseconds since the reference point; lines within 20 ms share the reference point.
QString ElapsedColumn() {
    const int64_t now = GetTickCountMs();
    if (LogState.LastLogTick <= 0) {
        LogState.LastLogTick = now;
        return QStringLiteral("    :");
    }
    const int64_t elapsed = now - LogState.LastLogTick;
    if (elapsed > 9999) {
        LogState.LastLogTick = now;
        return QStringLiteral("xxxx:");
    }
    if (elapsed <= 20) return QStringLiteral("    :");
    LogState.LastLogTick = now;
    return QStringLiteral("%1:").arg(elapsed, 4);
}

void AddToLogList(const QString& line) {
    if (!Settings.FrmSetupLoaded) {
        LogState.ListeLogTemp.append(line);
        return;
    }
    if (!LogState.ListeLogTemp.isEmpty()) {
        Settings.ListeLog.append(LogState.ListeLogTemp);
        LogState.ListeLogTemp.clear();
    }
    Settings.ListeLog.append(line);
}

// The writes of the log list to the day's file: one at once after a quiet spell, then at most one
// every LogWriteIntervalMs while lines keep coming (log_writer.h).
class WriteSpacing {
public:
    // Flushed lines wait in the log list: they go to the file now, or once the interval since the
    // last write has passed.
    void Flush() {
        const int64_t now = GetTickCountMs();
        // A clock that went back (a tick source changed) counts as a quiet spell.
        const bool due = !lastWrite_ || now - *lastWrite_ >= LogWriteIntervalMs ||
                         now < *lastWrite_ || Settings.ListeLog.size() >= LogWriteBatchLines;
        if (due || !Schedule(*lastWrite_ + LogWriteIntervalMs - now)) WriteNow(now);
    }

    // Everything waiting goes now (an incident, an error report).
    void WriteNow() { WriteNow(GetTickCountMs()); }

    void Reset() {
        lastWrite_.reset();
        if (timer_) timer_->stop();
    }

private:
    void WriteNow(int64_t now) {
        // Before the write: a line that the write itself logs does not start another one.
        lastWrite_ = now;
        if (timer_) timer_->stop();
        WriteDailyLog(Settings.ListeLog);
        // A line logged during the write (a report of the purge, say) could not join it, and the
        // call its flush made meanwhile found the file busy: it follows within the spacing
        // instead of waiting for a line that may come much later. Lines that the file refused
        // are on stderr, and wait for the next line.
        if (!Settings.ListeLog.isEmpty() && !LogState.LogOnStderr) Schedule(LogWriteIntervalMs);
    }

    // False where no timer can run (no application, another thread): the caller writes at once.
    bool Schedule(int64_t waitMs) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr || QThread::currentThread() != app->thread()) return false;
        if (!timer_) {
            timer_ = new QTimer(app);
            timer_->setSingleShot(true);
            timer_->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer_, &QTimer::timeout, [this] {
                // The options dialog's unload writes the list itself, and nothing is logged after.
                if (Settings.FrmSetupLoaded && !Settings.ListeLog.isEmpty()) WriteNow();
            });
        }
        if (!timer_->isActive())
            timer_->start(int(std::clamp<int64_t>(waitMs, 0, LogWriteIntervalMs)));
        return true;
    }

    std::optional<int64_t> lastWrite_;
    QPointer<QTimer> timer_;
};

WriteSpacing& Spacing() {
    static WriteSpacing spacing;
    return spacing;
}

void WriteLine(int16_t zone, int16_t pipe, int16_t stream, const QString& given, bool incident,
               int16_t incidentNo, bool flush, bool outside);

// The lines of outside input left out of a day's file that reached its bound (TraceLogOutside):
// counted from the first, and told in one line of the program's own an hour later, or as the
// program closes if that comes first. The line names the moment the count began, its day
// included: an hour may take the count into the next day's file.
class HeldLines {
public:
    static constexpr int64_t kTellEveryMs = OutsideCountEveryMs;

    // A line of outside input: true when it is to be left out, and then counted.
    bool Hold() {
        if (!DayFileFull()) return false;
        if (count_++ == 0) {
            since_ = GetTickCountMs();
            sinceText_ =
                QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            Schedule(kTellEveryMs);
        }
        return true;
    }

    void TellWhenDue() {
        if (count_ == 0) return;
        const int64_t now = GetTickCountMs();
        // A clock that went back counts as the hour passed.
        if (Program.ProgramClosing || now < since_ || now - since_ >= kTellEveryMs) Tell();
    }

    void Reset() {
        count_ = 0;
        if (timer_) timer_->stop();
    }

private:
    void Tell() {
        const NotHeldScope notHeld;
        const int64_t count = std::exchange(count_, 0);
        if (timer_) timer_->stop();
        const QLocale english(QLocale::English);
        WriteLine(-1, -1, -1,
                  QStringLiteral("Log: %1 %2 of outside input left out of the day's file since %3, "
                                 "the file having reached its bound of %4 bytes")
                      .arg(english.toString(qlonglong(count)),
                           count == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
                           sinceText_, english.toString(qlonglong(DayFileBound()))),
                  false, -1, true, false);
    }

    // Where no timer can run (no application, another thread), the count waits for the next line.
    void Schedule(int64_t waitMs) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr || QThread::currentThread() != app->thread()) return;
        if (!timer_) {
            timer_ = new QTimer(app);
            timer_->setSingleShot(true);
            QObject::connect(timer_, &QTimer::timeout, [this] {
                TellWhenDue();
                if (count_ > 0)
                    Schedule(std::max<int64_t>(since_ + kTellEveryMs - GetTickCountMs(), 1));
            });
        }
        timer_->start(int(std::clamp<int64_t>(waitMs, 1, kTellEveryMs)));
    }

    int64_t count_ = 0;
    int64_t since_ = 0;  // the tick of the first line counted
    QString sinceText_;
    QPointer<QTimer> timer_;
};

HeldLines& Held() {
    static HeldLines held;
    return held;
}

}  // namespace

// A held run's state. Runs made inside a run (none are, as a rule) hold their own lines.
struct HeldRun::Frame {
    Frame* outer = nullptr;
    bool holding = true;
    // Where the run's own code logs: lines logged by events that run further in (in an event loop,
    // a wait, a run of the waiting events) are not the run's.
    QThread* thread = nullptr;
    int eventDepth = 0;
    QStringList lines;  // stamped, in their order
    std::optional<OutsideInputScope> outside;
};

namespace {

// The innermost run alive, and the NotHeldScopes alive. Both are scopes of the stack: a fresh run
// finds them as the code above it left them, so they need no reset.
HeldRun::Frame*& CurrentRun() {
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static HeldRun::Frame* run = nullptr;
    return run;
}

int& NotHeldDepth() {
    static int depth = 0;
    return depth;
}

// The run that holds the line logged now, if any: its own code logs it, not an event that a wait or
// a box inside the run lets run.
HeldRun::Frame* CatchingRun() {
    HeldRun::Frame* run = CurrentRun();
    if (run == nullptr || !run->holding || NotHeldDepth() > 0) return nullptr;
    QThread* thread = QThread::currentThread();
    return thread == run->thread && Lib_Systeme::EventDepth() == run->eventDepth ? run : nullptr;
}

// How lines added to the log list go on to the day's file.
enum class Write { WithTheNext, Spaced, Now };

// Lines stamped already join the log list as their own logging would have put them there. Lines of
// outside input are left out once the day's file is full, as TraceLogOutside's are.
void AppendLines(const QStringList& lines, bool outside, Write write) {
    if (lines.isEmpty()) return;
    if (Program.ProgramClosing && LogState.LastLinesWritten) return;
    const bool onStderr = LogState.LogOnStderr;
    QStringList added;
    for (const QString& line : lines) {
        bool left = false;
        TrapStep(kLabel, [&] {
            left = outside && Held().Hold();
            Held().TellWhenDue();
        });
        if (left) continue;
        TrapStep(kLabel, [&] {
            AddToLogList(line);
            added.append(line);
        });
    }
    TrapStep(kLabel, [&] {
        if (!added.isEmpty() && write != Write::WithTheNext && Settings.FrmSetupLoaded &&
            !BlankText::IsBlank(Settings.TechLogFolder) && !Settings.ListeLog.isEmpty()) {
            if (write == Write::Now) {
                Spacing().WriteNow();
            } else {
                Spacing().Flush();
            }
        }
        if (onStderr && LogState.LogOnStderr) {
            for (const QString& line : added) LogLineToStderr(line);
        }
    });
}

// What the run held joins the log list, in its order; the run holds on unless asked to stop.
void WriteHeld(HeldRun::Frame& run, bool endHolding, Write write) {
    if (endHolding) {
        run.holding = false;
        run.outside.reset();
    }
    AppendLines(std::exchange(run.lines, {}), false, write);
}

void AddIncident(int16_t zone, const QString& prefix, const QString& text, bool flush) {
    auto& lists = Program.ListeIncidents;
    if (lists.empty()) lists.resize(1);
    const size_t index = zone < 0 || size_t(zone) >= lists.size() ? 0 : size_t(zone);
    if (lists[index].size() > 1000) lists[index].clear();
    QString cleaned = BlankText::Trim(text);
    while (cleaned.startsWith(u':')) cleaned = BlankText::Trim(cleaned.mid(1));
    lists[index].append(Date2StringEx(QDateTime::currentDateTime(), QStringLiteral("dd/MM")) +
                        u' ' + prefix + cleaned);
    emit ProgramNews::Instance().IncidentLogged(int(index));
    if (Settings.FrmSetupLoaded && flush) Spacing().WriteNow();
}

}  // namespace

namespace {

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

const FreshRun::Registration kFreshRun([] {
    Sink() = nullptr;
    Spacing().Reset();
    Held().Reset();
});

// The log's lists, its incidents, its sink and its write timer belong to the application's thread.
// A line logged on another thread (a worker's) is handed over to it and written there like any
// other, its time of day being the moment the application's thread takes it: on the worker it
// would race the lists and, with no timer there, could wait for the next line to reach the file.
// True when the call was handed over.
template <class Call, class... Carried>
bool HandedToTheApplication(Call call, const Carried&... carried) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) return false;
    EventLoop::PostTo(app, call, carried...);
    return true;
}

void WriteLine(int16_t zone, int16_t pipe, int16_t stream, const QString& given, bool incident,
               int16_t incidentNo, bool flush, bool outside) {
    if (BlankText::IsBlank(given)) return;
    if (HandedToTheApplication(&WriteLine, zone, pipe, stream, given, incident, incidentNo, flush,
                               outside)) {
        return;
    }
    // Texts come from records, remote names and answers as well as from the program: none may
    // start a line of its own in the log or hide part of it, nor show a secret the program holds.
    const QString text = LogLineText(MaskSecrets(given));
    if (const LogSink& sink = Sink()) {
        try {
            sink(zone, pipe, stream, text);
        } catch (...) {
        }
        return;
    }
    // A close that comes before the options dialog has loaded still has its lines written.
    if (Program.ProgramClosing && LogState.LastLinesWritten) return;
    const bool isIncident = incident || incidentNo >= 0;
    bool held = false;
    TrapStep(kLabel, [&] {
        held = outside && Held().Hold();
        Held().TellWhenDue();
    });
    // A line left out of the file costs nothing more, unless it is an incident: the incidents list
    // shows it all the same.
    if (held && !isIncident) return;
    // While the log is not reaching its file, stderr is where the line can be read: unless this
    // very line's flush has just written the file, or has just found it failing (which sent the
    // waiting lines, this one among them, to stderr).
    const bool onStderr = LogState.LogOnStderr && !held;
    TrapStep(kLabel, [&] {
        QString prefix = Lib_Systeme::TimingMilliSec() + QStringLiteral(" :");
        if (pipe == -2 && stream == -2) {
            prefix += QStringLiteral("Debug:");
        } else {
            prefix += NumberColumn(zone) + NumberColumn(pipe) + StreamColumn(stream);
        }
        prefix += ElapsedColumn();
        if (HeldRun::Frame* run = held ? nullptr : CatchingRun()) {
            if (!isIncident && !Program.ProgramClosing) {
                run->lines.append(prefix + text);
                return;
            }
            // An incident of the run goes to the file at once (HeldRun), and so does every line
            // once the program closes: what the run held goes first, in its place.
            WriteHeld(*run, Program.ProgramClosing, Write::WithTheNext);
        }
        if (!held) TrapStep(kLabel, [&] { AddToLogList(prefix + text); });
        if (isIncident) AddIncident(zone, prefix, text, flush && !held);
        if (!held && Settings.FrmSetupLoaded && !BlankText::IsBlank(Settings.TechLogFolder) &&
            flush && !Settings.ListeLog.isEmpty()) {
            Spacing().Flush();
        }
        if (onStderr && LogState.LogOnStderr) LogLineToStderr(prefix + text);
    });
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

void TraceLog(int16_t zone, int16_t pipe, int16_t stream, const QString& text, bool incident,
              int16_t incidentNo, bool flush) {
    WriteLine(zone, pipe, stream, text, incident, incidentNo, flush, false);
}

void TraceLogOutside(const QString& text, bool incident) {
    WriteLine(-1, -1, -1, text, incident, -1, true, true);
}

void TraceLogOutsideStamped(const QStringList& lines) {
    AppendLines(lines, true, Write::Spaced);
}

HeldRun::HeldRun() : frame_(std::make_unique<Frame>()) {
    frame_->outer = std::exchange(CurrentRun(), frame_.get());
    frame_->thread = QThread::currentThread();
    frame_->eventDepth = Lib_Systeme::EventDepth();
    frame_->outside.emplace();
}

HeldRun::~HeldRun() {
    CurrentRun() = frame_->outer;
    try {
        WriteHeld(*frame_, true, Write::Spaced);
    } catch (...) {
    }
}

QStringList HeldRun::Take() {
    frame_->holding = false;
    frame_->outside.reset();
    return std::exchange(frame_->lines, {});
}

void RunStartsWork() {
    HeldRun::Frame* run = CurrentRun();
    if (run == nullptr || !run->holding) return;
    TrapStep(kLabel, [run] { WriteHeld(*run, true, Write::Now); });
}

void EndHeldRuns() {
    // The outermost first: its lines came before those of a run inside it.
    QList<HeldRun::Frame*> runs;
    for (HeldRun::Frame* run = CurrentRun(); run != nullptr; run = run->outer) runs.prepend(run);
    for (HeldRun::Frame* run : runs) WriteHeld(*run, true, Write::WithTheNext);
}

NotHeldScope::NotHeldScope() {
    ++NotHeldDepth();
}

NotHeldScope::~NotHeldScope() {
    --NotHeldDepth();
}

void TraceLogEncadre(int16_t zone, int16_t pipe, int16_t stream, const QString& text,
                     const QString& frame, bool incident) {
    // The three lines stay together.
    if (HandedToTheApplication(&TraceLogEncadre, zone, pipe, stream, text, frame, incident)) return;
    EntryTraceScreen(QStringLiteral("Lib_Public:TraceLogEncadre"));
    TrapStep(QStringLiteral("Lib_Public:TraceLogEncadre"), [&] {
        // The rows frame the text as the log shows it.
        const QString shown = LogLineText(MaskSecrets(text));
        const QString row(shown.size(), frame.isEmpty() ? QChar(u' ') : frame.at(0));
        // Inside a held run too, an incident is written at once with its frame, after what the
        // run held before it.
        std::optional<NotHeldScope> whole;
        if (incident) {
            if (HeldRun::Frame* run = CatchingRun()) WriteHeld(*run, false, Write::WithTheNext);
            whole.emplace();
        }
        TraceLog(zone, pipe, stream, row);
        TraceLog(zone, pipe, stream, shown, incident);
        TraceLog(zone, pipe, stream, row);
        // An incident (an error report among them) reaches the file whole, its frame included.
        if (incident && Settings.FrmSetupLoaded && !Settings.ListeLog.isEmpty()) {
            Spacing().WriteNow();
        }
    });
}

}  // namespace Lib_Public

void TraceDebugLog(const QString& label) {
    try {
        Lib_Public::TraceLog(-2, -2, -2, QStringLiteral("     ") + label);
    } catch (...) {
    }
}

void TraceDebugEcran(const QString& label) {
    try {
        emit ProgramNews::Instance().DebugScreenLine(Lib_Systeme::TimingMilliSec() + u' ' + label);
    } catch (...) {
    }
}
