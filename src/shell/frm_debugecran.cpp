// The debug screen window of frm_debugecran.h. Its handlers ignore their own failures and write
// no traces: it is itself a trace writer.
#include "shell/frm_debugecran.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>

#include "shell/look.h"
#include "shell/window_positions.h"
#include "state/settings_state.h"
#include "system/ticks.h"

// The window's holder needs no reset: a window gone reads as not loaded.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
WindowHolder<FrmDebugEcran> FrmDebugEcran::holder_;

namespace {
// Twips of the window's design, 15 to a pixel.
constexpr int Twips(int twips) {
    return twips / 15;
}
}  // namespace

FrmDebugEcran::FrmDebugEcran() : list_(new QListWidget(this)) {
    // The name keys its place in the positions file.
    setObjectName(QStringLiteral("FrmDebugEcran"));
    setWindowTitle(QStringLiteral("Debug"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips(6000), Twips(6000));
}

FrmDebugEcran* FrmDebugEcran::Instance() {
    // Only a program with windows (a QApplication) shows the debug screen.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return holder_.Loaded();
    }
    // The look and the place come once the window is held: both write entry traces, which this
    // very window receives.
    return holder_.Load([] { return new FrmDebugEcran(); },
                        [](FrmDebugEcran* window) {
                            window->Form_Load();
                            window->show();
                        });
}

void FrmDebugEcran::Form_Load() {
    Lib_Look::LookFenetre(this);
    QString suffix;
    Lib_Public::PositionFeuille(this, suffix);
}

void FrmDebugEcran::AddLine(const QString& line) {
    if (list_->count() > 2000) list_->clear();
    list_->insertItem(0, line);
}

void FrmDebugEcran::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The window's size here is its inner size, without title bar and borders: the list takes it
    // all.
    list_->setGeometry(rect());
}

void FrmDebugEcran::keyPressEvent(QKeyEvent* event) {
    Lib_Systeme::TouchesEnfoncees(Lib_Systeme::ShiftMaskOf(event->modifiers()));
    QWidget::keyPressEvent(event);
}

void FrmDebugEcran::keyReleaseEvent(QKeyEvent* event) {
    Lib_Systeme::TouchesEnfoncees(Lib_Systeme::ShiftMaskOf(event->modifiers()));
    QWidget::keyReleaseEvent(event);
}

void FrmDebugEcran::closeEvent(QCloseEvent* event) {
    // Closing the screen switches its trace off, as unticking "Mode Debug Ecran" does; the place
    // is saved after, so that its traces do not reopen the screen.
    Settings.DebugScreenActive = false;
    QString suffix;
    Lib_Public::PositionFeuilleSauvegarde(this, suffix);
    QWidget::closeEvent(event);
}
