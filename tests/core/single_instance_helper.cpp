// A second copy of the program for the single-instance tests, run as a child process:
//   hold <ms> [deaf]  takes the instance lock, says "ready", and runs for ms (or until told to
//                     quit; deaf: prints "quit" for each request and runs on);
//   kill              runs the test in kill mode; exit code 0 for -1, 1 for 0;
//   qlock <ms>        an older copy: holds the lock file through QLockFile, says "ready", and runs
//                     for ms without listening for requests;
//   closing [deaf]    a copy held in its close: takes the instance lock, says in it that it is
//                     closing, says "ready" and runs on; at SIGTERM it says "stop" and ends (deaf:
//                     runs on, so that only SIGKILL ends it).
#include <unistd.h>

#include <QApplication>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "core/single_instance.h"
#include "state/program_news.h"
#include "state/program_state.h"

namespace {

void Say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Read by the stop signal's handler, which can reach nothing but a global; set once from the
// command line of this program of its own.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
volatile std::sig_atomic_t deafToStops = 0;

extern "C" void OnStop(int) {
    constexpr char kStop[] = "stop\n";
    [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, kStop, sizeof kStop - 1);
    if (deafToStops == 0) ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("hold")) {
        if (Lib_Public::TesterPrevInstance(0, 0) != -1) return 2;
        const bool deaf = args.size() >= 4 && args[3] == QLatin1String("deaf");
        QObject::connect(&ProgramNews::Instance(), &ProgramNews::QuitAsked, [deaf](bool) {
            if (deaf) {
                Say("quit");
            } else {
                QCoreApplication::quit();
            }
        });
        QTimer::singleShot(args[2].toInt(), &app, &QCoreApplication::quit);
        Say("ready");
        return app.exec();
    }
    if (args.size() >= 2 && args[1] == QLatin1String("kill")) {
        return Lib_Public::TesterPrevInstance(-1, 0) == -1 ? 0 : 1;
    }
    if (args.size() >= 2 && args[1] == QLatin1String("closing")) {
        if (Lib_Public::TesterPrevInstance(0, 0) != -1) return 2;
        SingleInstance::MarkClosing();
        deafToStops = args.size() >= 3 && args[2] == QLatin1String("deaf") ? 1 : 0;
        std::signal(SIGTERM, &OnStop);
        Say("ready");
        return app.exec();
    }
    if (args.size() >= 3 && args[1] == QLatin1String("qlock")) {
        QLockFile lock(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                       QStringLiteral("/Ondivox 3.4.lock"));
        if (!lock.tryLock(0)) return 2;
        QTimer::singleShot(args[2].toInt(), &app, &QCoreApplication::quit);
        Say("ready");
        return app.exec();
    }
    return 3;
}
