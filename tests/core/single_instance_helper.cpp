// A second copy of the program for the single-instance tests, run as a child process:
//   hold <ms> [deaf]  takes the instance lock, says "ready", and runs for ms (or until told to
//                     quit; deaf: prints "quit" for each request and runs on);
//   kill              runs the test in kill mode; exit code 0 for -1, 1 for 0;
//   qlock <ms>        an older copy: holds the lock file through QLockFile, says "ready", and runs
//                     for ms without listening for requests.
#include <QApplication>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

#include "core/single_instance.h"
#include "state/program_news.h"
#include "state/program_state.h"

namespace {

void Say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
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
