// Every message box and file dialog of the programs goes through here, so that an unattended run
// never blocks on one: tests install an answerer; on the offscreen platform (no screen, nobody to
// answer) a box is answered with its default button and a dialog is cancelled at once. Once the
// system stops the program, no box or dialog waits for an answer either.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace MsgBox {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Critical, Question, Exclamation, Information };
// The answers keep the numbers the suite's programs have always used (1 OK ... 7 No).
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Request {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

// Shows the box (modal) and returns the button chosen; closing the box gives Cancel where there
// is one, else the only button. byStop: what a stop answers instead of StopAnswer(buttons), given
// by a caller whose question is answered by what loses nothing otherwise: Yes to "save?" (what
// the user typed is kept), Yes to "stop the transfer under way?" (it goes no further).
Answer Show(const QString& text, Buttons buttons, Icon icon, const QString& title,
            std::optional<Answer> byStop = std::nullopt);

// The box open now that shows text takes replacement as its text: the state a box tells of may
// change while it is up. False when no such box is open (an answerer's, an unattended one, or
// one answered already).
bool ChangeOpenText(const QString& text, const QString& replacement);

// The answerer replaces the real box; pass an empty function to restore it.
using Answerer = std::function<Answer(const Request&)>;
Answerer SetAnswerer(Answerer answerer);  // returns the one replaced

// Whether a box asked now is shown and waits for somebody to answer it: no answerer, a screen,
// no stop.
bool WaitsForAnswer();

// The answer a box gets when nobody can answer it: its first button, which is also the box's
// default button (Enter).
Answer DefaultAnswer(Buttons buttons);
// The answer a box gets from a stop when its caller names none, the one that carries nothing
// further on: a question with Cancel is cancelled (a start, a search), a yes-or-no question
// declined and a retry given up, since nobody agreed to what they propose (a delete, a purge, a
// download started again while the program closes); a box with OK alone gets OK, and one with
// Abort is aborted. A question that this would lose work by ("save?") names its own.
Answer StopAnswer(Buttons buttons);
// The answer's name for the log: "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No".
QString AnswerName(Answer answer);

// Whether a box or a dialog is shown when nobody can answer it (no screen). It is not, so that an
// unattended run never blocks; a test of what an open box holds up shows them. Returns the
// setting replaced.
bool SetShownUnattended(bool shown);

// File dialogs, on native paths: the folder or file chosen, or an empty text when cancelled.
enum class DialogKind { ChooseFolder, OpenFile };
struct DialogRequest {
    DialogKind kind;
    QString title;
    QString start;   // the folder (or proposed file) the dialog opens on
    QString filter;  // OpenFile: "Logs (*.log)"
};
QString ChooseFolder(const QString& title, const QString& startFolder);
QString ChooseOpenFile(const QString& title, const QString& proposedFile, const QString& filter);

using DialogAnswerer = std::function<QString(const DialogRequest&)>;
DialogAnswerer SetDialogAnswerer(DialogAnswerer answerer);  // returns the one replaced

// A stop asked by the system (a service stop, the session ending): nobody is left to answer, and
// a box open in its own event loop would hold the program's close until somebody did. BeginStop
// closes every box and file dialog open now with the stop's answer (a box its StopAnswer, a
// dialog a cancel); from then on a box or a dialog asked is not shown and gets that answer at
// once, before any answerer. Each one is told to the stop's reporter.
void BeginStop();
bool StopBegun();
// Boxes are shown again: a fresh run of the tests.
void ResetStop();

// What the stop did with one box or dialog, for the log (this layer writes none).
enum class StopOutcome { ClosedOpen, NotShown };
struct StopReport {
    StopOutcome outcome;
    bool dialog;    // a file dialog rather than a box
    QString text;   // the box's text; the dialog's title, or the place it opens on
    Answer answer;  // what the caller got (a dialog: Cancel)
};
using StopReporter = std::function<void(const StopReport&)>;
StopReporter SetStopReporter(StopReporter reporter);  // returns the one replaced

}  // namespace MsgBox
