// The logged message boxes of message_box.h. An unattended run may put the same question again
// and again in a loop (each answered at once with its default button): a box whose text was
// logged a moment ago is not logged again, nor its answer when it is the same, so such a loop
// leaves one pair of lines, not one per box. A box that waits for its answer before the options
// dialog holds the log (a question of the start) has the log written first: the answer may be
// long in coming, and the program may be ended meanwhile.
#include "core/message_box.h"

#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "state/log_state.h"
#include "state/settings_state.h"
#include "system/ticks.h"

namespace Lib_Public {
namespace {

const QString kLabel = QStringLiteral("Lib_Public:ShowMessageBox");

// The same box within this many milliseconds of its last log line is not logged again.
constexpr int64_t kRepeatMs = 5000;

// True when the line was written, false for a repeat.
bool LogLineOnce(const QString& line) {
    const int64_t now = GetTickCountMs();
    if (line == LogState.LastBoxLine && now - LogState.LastBoxTick < kRepeatMs) return false;
    LogState.LastBoxLine = line;
    LogState.LastBoxTick = now;
    LogState.LastBoxAnswer.clear();
    TraceLog(line);
    return true;
}

bool LogBox(const QString& text) {
    return LogLineOnce(BoxLogLine(text));
}

// The answer the box got, after its own line, with the start of its text to tell which box it
// was: a repeat that got the same answer as the box before it says nothing new.
constexpr qsizetype kAnswerTextChars = 80;

void LogAnswer(const QString& text, MsgBox::Answer answer, bool boxLogged) {
    const QString name = MsgBox::AnswerName(answer);
    if (!boxLogged && name == LogState.LastBoxAnswer) return;
    LogState.LastBoxAnswer = name;
    QString shown = BoxLogLine(text).mid(5);
    if (shown.size() > kAnswerTextChars)
        shown = shown.left(kAnswerTextChars) + QStringLiteral("...");
    TraceLog(QStringLiteral("Box answered ") + name + QStringLiteral(": ") + shown);
}

}  // namespace

QString BoxLogLine(const QString& text) {
    QString flat;
    flat.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            // CR LF, and a run of line breaks, make one separator.
            if (!flat.endsWith(QStringLiteral(" | "))) flat += QStringLiteral(" | ");
        } else {
            flat += c.category() == QChar::Other_Control ? QChar(u' ') : c;
        }
    }
    const QString separator = QStringLiteral(" | ");
    while (flat.startsWith(separator)) flat.remove(0, separator.size());
    while (flat.endsWith(separator)) flat.chop(separator.size());
    if (flat.size() > MaxBoxLogChars) flat = flat.left(MaxBoxLogChars) + QStringLiteral("...");
    return QStringLiteral("Box: ") + flat;
}

MsgBox::Answer ShowMessageBox(const QString& text, MsgBox::Buttons buttons, MsgBox::Icon icon,
                              const QString& title, BoxLog log,
                              std::optional<MsgBox::Answer> byStop) {
    // Once the program stops, the box is not shown: the stop's own line says so, and says what it
    // answered.
    const bool logged = log == BoxLog::Logged && !MsgBox::StopBegun();
    bool boxLogged = false;
    if (logged) TrapStep(kLabel, [&] { boxLogged = LogBox(text); });
    // Until the options dialog has loaded the lines wait in memory; the program may end while
    // the box waits, so they are written first.
    if (!Settings.FrmSetupLoaded && !LogState.ListeLogTemp.isEmpty() && MsgBox::WaitsForAnswer()) {
        TrapStep(kLabel, [] { TraceLogForce(LogState.ListeLogTemp); });
    }
    const MsgBox::Answer answer = MsgBox::Show(text, buttons, icon, title, byStop);
    if (logged && !MsgBox::StopBegun()) {
        TrapStep(kLabel, [&] { LogAnswer(text, answer, boxLogged); });
    }
    return answer;
}

void LogStoppedBox(const MsgBox::StopReport& report) {
    TrapStep(kLabel, [&] {
        const QString what = report.dialog ? QStringLiteral("Dialog") : QStringLiteral("Box");
        const QString done = report.outcome == MsgBox::StopOutcome::ClosedOpen
                                 ? QStringLiteral(" closed by the stop")
                                 : QStringLiteral(" not shown, the program is stopping");
        // The box's text as its own log line has it, without the "Box: " in front.
        LogLineOnce(what + done + QStringLiteral(", answer ") + MsgBox::AnswerName(report.answer) +
                    QStringLiteral(": ") + BoxLogLine(report.text).mid(5));
    });
}

}  // namespace Lib_Public
