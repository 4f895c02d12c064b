// The clock window of frm_chrono.h. The window is sized to its digits, so that the time is never
// cut whatever font stands in for the design's Arial on this computer.
#include "shell/frm_chrono.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

#include "core/error_reporter.h"
#include "core/settings_files.h"
#include "shell/look.h"
#include "shell/window_positions.h"
#include "state/program_state.h"
#include "system/ini.h"
#include "system/ini_writes.h"

// The window's holder needs no reset: a window gone reads as not loaded.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
WindowHolder<FrmChrono> FrmChrono::holder_;

namespace {

const QString kLoadLabel = QStringLiteral("FrmChrono:Form_Load");
const QString kTimerLabel = QStringLiteral("FrmChrono:TimerChrono_Timer");
const QString kQueryUnloadLabel = QStringLiteral("FrmChrono:Form_QueryUnload");
const QString kUnloadLabel = QStringLiteral("FrmChrono:Form_Unload");

const QString kTimingSection = QStringLiteral("Timing");
const QString kShowKey = QStringLiteral("Affiche");

constexpr int kTickMs = 250;
constexpr int kSideMargin = 8;

QString SettingsFile() {
    return Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini"));
}

}  // namespace

FrmChrono::FrmChrono(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmChrono"));
    setWindowTitle(Caption);
    setAttribute(Qt::WA_DeleteOnClose);

    LabelHorloge = new QLabel(QStringLiteral("00:00:00"), this);
    LabelHorloge->setObjectName(QStringLiteral("LabelHorloge"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(72);
    LabelHorloge->setFont(font);
    LabelHorloge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelHorloge->adjustSize();
    setFixedSize(LabelHorloge->width() + 2 * kSideMargin, LabelHorloge->height());
    LabelHorloge->setGeometry(0, 0, width() - kSideMargin, height());

    TimerChrono.setInterval(kTickMs);
    connect(&TimerChrono, &QTimer::timeout, this, [this] { TimerChrono_Timer(); });
    TimerChrono.start();
    Form_Load();
}

FrmChrono::~FrmChrono() {
    // Destroyed with its owner, without a close: the program is going away with the clock open.
    if (!unloaded_) {
        bool cancel = false;
        Form_QueryUnload(cancel, Owner);
        Form_Unload();
    }
}

FrmChrono* FrmChrono::Open(QWidget* owner) {
    FrmChrono* clock = holder_.Load([owner] { return new FrmChrono(owner); });
    clock->show();
    clock->raise();
    clock->activateWindow();
    return clock;
}

FrmChrono* FrmChrono::Loaded() {
    return holder_.Loaded();
}

QString FrmChrono::TimeText(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

void FrmChrono::Form_Load() {
    Lib_Public::EntryTrace(kLoadLabel);
    Lib_Public::TrapStep(kLoadLabel, [&] { Lib_Look::LookFenetre(this); });
    Lib_Public::TrapStep(kLoadLabel, [&] {
        QString suffix;
        Lib_Public::PositionFeuille(this, suffix);
    });
    TimerChrono_Timer();
}

void FrmChrono::TimerChrono_Timer() {
    Lib_Public::EntryTrace(kTimerLabel);
    Lib_Public::TrapStep(kTimerLabel,
                         [&] { LabelHorloge->setText(TimeText(QTime::currentTime())); });
}

void FrmChrono::Form_QueryUnload(bool& cancel, int16_t unloadMode) {
    Lib_Public::EntryTrace(kQueryUnloadLabel);
    // Closed by the user: not wanted at the next start. Closed with the program (or its owner,
    // or the session): it was in use, so it comes back.
    Lib_Public::TrapStep(kQueryUnloadLabel, [&] {
        const QString show = unloadMode == ControlMenu ? QStringLiteral("0") : QStringLiteral("1");
        Lib_Systeme::IniWrites writes;
        writes.Write(SettingsFile(), kTimingSection, kShowKey, show);
        writes.Log();
    });
    cancel = false;
}

void FrmChrono::Form_Unload() {
    Lib_Public::EntryTrace(kUnloadLabel);
    unloaded_ = true;
    TimerChrono.stop();
    Lib_Public::TrapStep(kUnloadLabel, [&] {
        QString suffix;
        Lib_Public::PositionFeuilleSauvegarde(this, suffix);
    });
    holder_.Release(this);
}

void FrmChrono::closeEvent(QCloseEvent* event) {
    int16_t mode = Code;
    if (event->spontaneous()) {
        mode = ControlMenu;
    } else if (Program.ProgramClosing || QCoreApplication::closingDown() ||
               (qApp != nullptr && qApp->isSavingSession())) {
        mode = AppWindows;
    }
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    event->setAccepted(!cancel);
    if (!cancel) Form_Unload();
}
