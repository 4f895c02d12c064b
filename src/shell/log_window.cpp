// The log window of log_window.h. The file is read whole, as the log writer wrote it
// (Windows-1252); one that cannot be read says why in place of its lines.
#include "shell/log_window.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/error_reporter.h"
#include "platform/text/cp1252.h"
#include "shell/look.h"
#include "system/files.h"

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
WindowHolder<LogWindow> LogWindow::holder_;

namespace {

// Names both trapped steps of this window: the dressing in the constructor and the filling in
// Show.
const QString kLabel = QStringLiteral("LogWindow:Show");
constexpr int kWidth = 900;
constexpr int kHeight = 600;

}  // namespace

LogWindow::LogWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("LogWindow"));
    // Closing destroys the window, so a pointer kept from Open or Loaded dangles afterwards; the
    // next Open builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);

    lblReason = new QLabel(this);
    lblReason->setWordWrap(true);
    // The reason holds outside text such as system errors; left to detect the format, the label
    // could render a "<" in it as markup.
    lblReason->setTextFormat(Qt::PlainText);
    txtLog = new QPlainTextEdit(this);
    txtLog->setReadOnly(true);
    txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cmdClose = new QPushButton(QStringLiteral("Fermer"), this);
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblReason);
    layout->addWidget(txtLog, 1);
    layout->addLayout(buttons);
    resize(kWidth, kHeight);
    // A new top-level window would open in the screen's corner, over the main window's menus.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Needs the resize above: at 900 x 600 the rect's centre is (449, 299), so an available
        // area of 1920 x 1040 at the origin puts the corner at (510, 220).
        move(screen->availableGeometry().center() - rect().center());
    }
    // Comes last because LookFenetre walks the window's existing child controls to dress them.
    Lib_Public::TrapStep(kLabel, [this] { Lib_Look::LookFenetre(this); });
}

LogWindow* LogWindow::Open(const QString& nativeFile, const QString& why) {
    LogWindow* window = holder_.Load([] { return new LogWindow(); });
    window->Show(nativeFile, why);
    return window;
}

LogWindow* LogWindow::Loaded() {
    return holder_.Loaded();
}

void LogWindow::Show(const QString& nativeFile, const QString& why) {
    Lib_Public::TrapStep(kLabel, [&] {
        setWindowTitle(QStringLiteral("Log technique - ") + QFileInfo(nativeFile).fileName());
        QString note = QStringLiteral("Le bureau n'a pas affiché ce fichier : ") + why +
                       QStringLiteral(". Il est affiché ici.");
        QFile file(nativeFile);
        if (file.open(QIODevice::ReadOnly)) {
            txtLog->setPlainText(Cp1252::Decode(file.readAll()));
        } else {
            // The window is reused, so the previous file's lines would otherwise stay under the
            // new title.
            txtLog->clear();
            note += QStringLiteral("\nLe fichier ne peut être lu : ") +
                    Lib_Systeme::UserReason(file.errorString()) + u'.';
        }
        lblReason->setText(note);
        // Follows the text change, since the bar's maximum depends on the lines loaded.
        txtLog->verticalScrollBar()->setValue(txtLog->verticalScrollBar()->maximum());
    });
    // Outside the trapped step, so the window still appears when filling it fails. A window
    // already open may lie behind others, hence the raise and activation.
    show();
    raise();
    activateWindow();
}
