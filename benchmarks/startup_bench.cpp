// Time from process start to the main window shown, on a demo site, for the main program and for
// a bare Qt window program started the same way (offscreen platform, fresh process each time).
// The main program says it runs without a display once its start-up is over and its window is
// shown; the bare program says "shown". The runs of the two programs alternate, and so does
// which of them starts each pair.
// Usage: startup_bench [runs]   (default 10; run by hand, never by the tests)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "program_site.h"

namespace {

constexpr int kWaitMs = 60000;

// Starts the program, returns the milliseconds until marker shows on its standard error (or -1),
// then ends it: through its own close when runtimeFolder is given, else at once.
double TimeToShown(const QString& program, const QProcessEnvironment& environment,
                   const QByteArray& marker, const QString& runtimeFolder = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray seen;
    double elapsed = -1;
    while (timer.elapsed() < kWaitMs && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(int(kWaitMs - timer.elapsed()))) continue;
        seen += process.readAll();
        if (seen.contains(marker)) {
            elapsed = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (elapsed >= 0 && !runtimeFolder.isEmpty()) {
        AskToClose(runtimeFolder);
        if (process.waitForFinished(kWaitMs)) return elapsed;
    }
    process.kill();
    process.waitForFinished(5000);
    return elapsed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString bin = QCoreApplication::applicationDirPath();
    const QString zunder = bin + QStringLiteral("/../bin/KX7_Zunder");
    const QString emptyBase = bin + QStringLiteral("/../bin/KX7_EmptyBase");
    const QString bare = bin + QStringLiteral("/bare_window");

    QTemporaryDir root;
    if (!root.isValid()) return 1;
    const QProcessEnvironment environment = ProgramEnvironment(root.path());

    // The demo site: a station database with samples; the first start writes the site itself.
    QProcess make;
    make.setProcessEnvironment(environment);
    make.start(emptyBase, {QStringLiteral("C:\\BTRieve\\Data\\"), QStringLiteral("1"),
                           QStringLiteral("--samples")});
    if (!make.waitForFinished(kWaitMs) || make.exitCode() != 0) {
        std::fprintf(stderr, "startup_bench: the demo database could not be made\n");
        return 1;
    }
    const QByteArray shownMain("runs without a display");
    const QByteArray shownBare("shown");
    const QString runtime = root.path() + QStringLiteral("/run");
    if (TimeToShown(zunder, environment, shownMain, runtime) < 0 ||
        TimeToShown(bare, environment, shownBare) < 0) {
        std::fprintf(stderr, "startup_bench: a program did not show its window\n");
        return 1;
    }

    // Each pair starts with the other program than the last, so that neither always runs in the
    // wake of the other's exit.
    std::vector<double> ours, reference;
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 1) reference.push_back(TimeToShown(bare, environment, shownBare));
        ours.push_back(TimeToShown(zunder, environment, shownMain, runtime));
        if (i % 2 == 0) reference.push_back(TimeToShown(bare, environment, shownBare));
    }
    const double a = Median(ours), b = Median(reference);
    std::printf("start to main window shown, median of %d runs (offscreen)\n", runs);
    std::printf("%-28s %10s\n", "program", "ms");
    std::printf("%-28s %10.1f\n", "KX7_Zunder on the demo site", a);
    std::printf("%-28s %10.1f\n", "bare Qt window (reference)", b);
    std::printf("ratio %.2f (target: within 2x)\n", b > 0 ? a / b : 0.0);
    return 0;
}
