// Message boxes on QMessageBox, with the answerer, the offscreen rule and the stop of msgbox.h.
#include "platform/msgbox/msgbox.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/msgbox/file_dialog_columns.h"
#include "platform/msgbox/message_box_widget.h"

namespace MsgBox {
namespace {

Answerer& CurrentAnswerer() {
    static Answerer answerer;
    return answerer;
}

QMessageBox::StandardButtons StandardButtonsOf(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok: return QMessageBox::Ok;
        case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
        case Buttons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon QtIconOf(Icon icon) {
    switch (icon) {
        case Icon::None: return QMessageBox::NoIcon;
        case Icon::Critical: return QMessageBox::Critical;
        case Icon::Question: return QMessageBox::Question;
        case Icon::Exclamation: return QMessageBox::Warning;
        case Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton StandardButtonOf(Answer answer) {
    switch (answer) {
        case Answer::Ok: return QMessageBox::Ok;
        case Answer::Cancel: return QMessageBox::Cancel;
        case Answer::Abort: return QMessageBox::Abort;
        case Answer::Retry: return QMessageBox::Retry;
        case Answer::Ignore: return QMessageBox::Ignore;
        case Answer::Yes: return QMessageBox::Yes;
        case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

Answer AnswerOf(int button, Buttons buttons) {
    switch (button) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Abort: return Answer::Abort;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Ignore: return Answer::Ignore;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: break;
    }
    // The box was closed without a button.
    switch (buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo: return Answer::No;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
        default: return Answer::Cancel;
    }
}

DialogAnswerer& CurrentDialogAnswerer() {
    static DialogAnswerer answerer;
    return answerer;
}

// Whether the stop has begun, whether boxes are shown without a screen, and who hears of the
// boxes the stop answered.
struct StopState {
    bool begun = false;
    bool shownUnattended = false;
    StopReporter reporter;
};

StopState& Stop() {
    static StopState state;
    return state;
}

void Report(const StopReport& report) {
    if (const StopReporter& reporter = Stop().reporter) reporter(report);
}

// Nobody can answer a box or a dialog without a screen.
bool Unattended() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return true;
    return QGuiApplication::platformName() == QLatin1String("offscreen") && !Stop().shownUnattended;
}

class OpenWait;
std::vector<OpenWait*>& OpenWaits() {
    static std::vector<OpenWait*> waits;
    return waits;
}

// A box or a dialog in its own event loop, known for as long as the loop runs so that a stop can
// close it; the caller then gives the stop's answer, whatever the loop returned.
class OpenWait {
public:
    OpenWait(QDialog* dialog, bool isDialog, QString text, Answer answer)
        : dialog_(dialog), isDialog_(isDialog), text_(std::move(text)), answer_(answer) {
        OpenWaits().push_back(this);
    }
    ~OpenWait() { std::erase(OpenWaits(), this); }
    OpenWait(const OpenWait&) = delete;
    OpenWait& operator=(const OpenWait&) = delete;

    bool Stopped() const { return stopped_; }
    // A box that shows text shows replacement instead.
    bool ChangeText(const QString& text, const QString& replacement) {
        auto* box = qobject_cast<QMessageBox*>(dialog_.data());
        if (isDialog_ || stopped_ || box == nullptr || box->text() != text) return false;
        box->setText(replacement);
        if (!replacement.trimmed().isEmpty()) text_ = replacement;
        return true;
    }
    void Close() {
        stopped_ = true;
        Report({StopOutcome::ClosedOpen, isDialog_, text_, answer_});
        // The loop returns once the handlers running above it have.
        if (dialog_ != nullptr) dialog_->done(QDialog::Rejected);
    }

private:
    QPointer<QDialog> dialog_;
    bool isDialog_;
    QString text_;
    Answer answer_;
    bool stopped_ = false;
};

// What the log names a box by: its text, or its title when it has none.
QString BoxText(const QString& text, const QString& title) {
    return text.trimmed().isEmpty() ? title : text;
}

// What the log names a dialog by: its title, or the folder or file it opens on.
QString DialogText(const DialogRequest& request) {
    return request.title.trimmed().isEmpty() ? request.start : request.title;
}

// A dialog asked once the stop has begun is not shown: a cancel.
bool DialogRefusedByStop(const DialogRequest& request) {
    if (!Stop().begun) return false;
    Report({StopOutcome::NotShown, true, DialogText(request), Answer::Cancel});
    return true;
}

QString RunFileDialog(QFileDialog& dialog, const DialogRequest& request) {
    FitDetailColumns(dialog);
    const OpenWait wait(&dialog, true, DialogText(request), Answer::Cancel);
    const int result = dialog.exec();
    if (wait.Stopped() || result != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

}  // namespace

Answer DefaultAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel: return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::Yes;
        case Buttons::RetryCancel: return Answer::Retry;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
    }
    return Answer::Ok;
}

QString AnswerName(Answer answer) {
    switch (answer) {
        case Answer::Ok: return QStringLiteral("OK");
        case Answer::Cancel: return QStringLiteral("Cancel");
        case Answer::Abort: return QStringLiteral("Abort");
        case Answer::Retry: return QStringLiteral("Retry");
        case Answer::Ignore: return QStringLiteral("Ignore");
        case Answer::Yes: return QStringLiteral("Yes");
        case Answer::No: return QStringLiteral("No");
    }
    return QString::number(int(answer));
}

bool SetShownUnattended(bool shown) {
    return std::exchange(Stop().shownUnattended, shown);
}

Answerer SetAnswerer(Answerer answerer) {
    return std::exchange(CurrentAnswerer(), std::move(answerer));
}

Answer StopAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
        case Buttons::RetryCancel: return Answer::Cancel;
        case Buttons::YesNo: return Answer::No;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
    }
    return Answer::Cancel;
}

bool WaitsForAnswer() {
    return !Stop().begun && !CurrentAnswerer() && !Unattended();
}

Answer Show(const QString& text, Buttons buttons, Icon icon, const QString& title,
            std::optional<Answer> byStop) {
    if (!byStop) byStop = StopAnswer(buttons);
    if (Stop().begun) {
        Report({StopOutcome::NotShown, false, BoxText(text, title), *byStop});
        return *byStop;
    }
    if (const Answerer& answerer = CurrentAnswerer()) return answerer({text, title, buttons, icon});
    if (Unattended()) return DefaultAnswer(buttons);
    const std::unique_ptr<QMessageBox> box = BuildBox({text, title, buttons, icon});
    const OpenWait wait(box.get(), false, BoxText(text, title), *byStop);
    const int button = box->exec();
    return wait.Stopped() ? *byStop : AnswerOf(button, buttons);
}

std::unique_ptr<QMessageBox> BuildBox(const Request& request) {
    auto box = std::make_unique<QMessageBox>(QtIconOf(request.icon), request.title, request.text,
                                             StandardButtonsOf(request.buttons));
    box->setTextFormat(Qt::PlainText);
    // Enter gives the first button, as the suite's users know it: left to Qt, Enter on the
    // database report would be Retry, which ends the program.
    box->setDefaultButton(StandardButtonOf(DefaultAnswer(request.buttons)));
    return box;
}

bool ChangeOpenText(const QString& text, const QString& replacement) {
    bool changed = false;
    for (OpenWait* wait : OpenWaits()) changed = wait->ChangeText(text, replacement) || changed;
    return changed;
}

DialogAnswerer SetDialogAnswerer(DialogAnswerer answerer) {
    return std::exchange(CurrentDialogAnswerer(), std::move(answerer));
}

QString ChooseFolder(const QString& title, const QString& startFolder) {
    const DialogRequest request{DialogKind::ChooseFolder, title, startFolder, {}};
    if (DialogRefusedByStop(request)) return {};
    if (const DialogAnswerer& answerer = CurrentDialogAnswerer()) return answerer(request);
    if (Unattended()) return {};
    QFileDialog dialog(nullptr, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return RunFileDialog(dialog, request);
}

QString ChooseOpenFile(const QString& title, const QString& proposedFile, const QString& filter) {
    const DialogRequest request{DialogKind::OpenFile, title, proposedFile, filter};
    if (DialogRefusedByStop(request)) return {};
    if (const DialogAnswerer& answerer = CurrentDialogAnswerer()) return answerer(request);
    if (Unattended()) return {};
    QFileDialog dialog(nullptr, title, proposedFile, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog, request);
}

void BeginStop() {
    if (Stop().begun) return;
    Stop().begun = true;
    // Innermost first. A reporter that runs events may end a wait meanwhile: only those still
    // open are closed.
    const std::vector<OpenWait*> open = OpenWaits();
    for (auto wait = open.rbegin(); wait != open.rend(); ++wait) {
        if (std::ranges::find(OpenWaits(), *wait) != OpenWaits().end()) (*wait)->Close();
    }
}

bool StopBegun() {
    return Stop().begun;
}

void ResetStop() {
    Stop().begun = false;
}

StopReporter SetStopReporter(StopReporter reporter) {
    return std::exchange(Stop().reporter, std::move(reporter));
}

}  // namespace MsgBox
