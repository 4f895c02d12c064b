// The launcher window of frm_main_launch.h: a timer-driven wait on the launcher's tick counter,
// then the detached start of the main program. A start that fails is told to the user, since
// the launcher writes no log.
#include "launcher/frm_main_launch.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <algorithm>
#include <cstdio>

#include "launcher/lib_zunder_launcher.h"
#include "platform/msgbox/msgbox.h"

namespace {

// Design size 4680 x 735 twips at 15 twips per pixel.
constexpr int WindowWidth = 312;
constexpr int WindowHeight = 49;

constexpr int64_t WaitMs = 10000;
// Longest sleep between two readings of the tick counter: the reading decides, not the timer.
constexpr int64_t PollMs = 100;

constexpr char MainProgramName[] = "KX7_Zunder";
constexpr char KeepBaseSwitch[] = "/Base=Current";
constexpr char LauncherTitle[] = "KX7_Zunder_Launcher";
constexpr char StartFailedText[] = "Impossible de lancer ";

}  // namespace

Frm_Main_Launch::Frm_Main_Launch(QWidget* parent) : QWidget(parent) {
    resize(WindowWidth, WindowHeight);
    waitTimer_.setSingleShot(true);
    waitTimer_.setTimerType(Qt::PreciseTimer);
    connect(&waitTimer_, &QTimer::timeout, this, [this] { CheckWaitEnd(); });
}

void Frm_Main_Launch::Form_Load() {
    waitEnd_ = Lib_Zunder_Launcher::TickCountMs() + WaitMs;
    waitTimer_.start(static_cast<int>(PollMs));
}

QString Frm_Main_Launch::MainProgramPath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(MainProgramName));
}

void Frm_Main_Launch::CheckWaitEnd() {
    const int64_t remaining = waitEnd_ - Lib_Zunder_Launcher::TickCountMs();
    if (remaining > 0) {
        waitTimer_.start(static_cast<int>(std::min(remaining, PollMs)));
        return;
    }
    QCoreApplication::exit(StartMainProgram());
}

int Frm_Main_Launch::StartMainProgram() {
    const QString program = MainProgramPath();
    if (QProcess::startDetached(program, {QLatin1String(KeepBaseSwitch)},
                                QCoreApplication::applicationDirPath())) {
        return 0;
    }
    const QString text = QLatin1String(StartFailedText) + QDir::toNativeSeparators(program);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    MsgBox::Show(text, MsgBox::Buttons::Ok, MsgBox::Icon::Critical, QLatin1String(LauncherTitle));
    return 1;
}
