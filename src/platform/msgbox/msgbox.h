// Every message box and file dialog of the programs goes through here, so that an unattended run
// never blocks on one: tests install an answerer; on the offscreen platform (no screen, nobody to
// answer) a box is answered with its default button and a dialog is cancelled at once.
#pragma once

#include <QString>
#include <functional>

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
// is one, else the only button.
Answer Show(const QString& text, Buttons buttons, Icon icon, const QString& title);

// The answerer replaces the real box; pass an empty function to restore it.
using Answerer = std::function<Answer(const Request&)>;
Answerer SetAnswerer(Answerer answerer);  // returns the one replaced

// The answer a box gets when nobody can answer it: its first button.
Answer DefaultAnswer(Buttons buttons);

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

}  // namespace MsgBox
