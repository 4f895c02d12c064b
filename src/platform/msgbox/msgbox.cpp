// Message boxes on QMessageBox, with the answerer and the offscreen rule of msgbox.h.
#include "platform/msgbox/msgbox.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <utility>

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

// Nobody can answer a box or a dialog without a screen.
bool Unattended() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
           QGuiApplication::platformName() == QLatin1String("offscreen");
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

Answerer SetAnswerer(Answerer answerer) {
    return std::exchange(CurrentAnswerer(), std::move(answerer));
}

Answer Show(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    if (const Answerer& answerer = CurrentAnswerer()) return answerer({text, title, buttons, icon});
    if (Unattended()) return DefaultAnswer(buttons);
    return AnswerOf(BuildBox({text, title, buttons, icon})->exec(), buttons);
}

std::unique_ptr<QMessageBox> BuildBox(const Request& request) {
    auto box = std::make_unique<QMessageBox>(QtIconOf(request.icon), request.title, request.text,
                                             StandardButtonsOf(request.buttons));
    box->setTextFormat(Qt::PlainText);
    return box;
}

DialogAnswerer SetDialogAnswerer(DialogAnswerer answerer) {
    return std::exchange(CurrentDialogAnswerer(), std::move(answerer));
}

QString ChooseFolder(const QString& title, const QString& startFolder) {
    const DialogRequest request{DialogKind::ChooseFolder, title, startFolder, {}};
    if (const DialogAnswerer& answerer = CurrentDialogAnswerer()) return answerer(request);
    if (Unattended()) return {};
    return QFileDialog::getExistingDirectory(nullptr, title, startFolder);
}

QString ChooseOpenFile(const QString& title, const QString& proposedFile, const QString& filter) {
    const DialogRequest request{DialogKind::OpenFile, title, proposedFile, filter};
    if (const DialogAnswerer& answerer = CurrentDialogAnswerer()) return answerer(request);
    if (Unattended()) return {};
    return QFileDialog::getOpenFileName(nullptr, title, proposedFile, filter);
}

}  // namespace MsgBox
