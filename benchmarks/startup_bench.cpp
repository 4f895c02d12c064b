// Time from process start to the main window shown, on a demo site, for the main program and for
// a bare Qt window program started the same way (offscreen platform, fresh process each time).
// The main program says it runs without a display once its start-up is over and its window is
// shown; the bare program says "shown". The runs of the two programs alternate, and so does
// which of them starts each pair. Beside the wall-clock time, the processor time the program's
// threads had used by then: on a machine that others load, it moves far less than the wall time.
// Usage: startup_bench [runs]   (default 10; run by hand, never by the tests)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "program_site.h"

namespace {

constexpr int kWaitMs = 60000;

struct Run {
    double wallMs = -1;  // -1: the marker never came
    double cpuMs = -1;   // -1: the process's threads could not be read
};

// The time on a processor of every thread of the process so far (the kernel's scheduler
// statistics, in nanoseconds), in milliseconds.
double ProcessorMs(qint64 pid) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double total = 0;
    bool read = false;
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + u'/' + task + QStringLiteral("/schedstat"));
        if (!file.open(QIODevice::ReadOnly)) continue;
        bool ok = false;
        const double ns = file.readAll().split(' ').value(0).toDouble(&ok);
        if (!ok) continue;
        total += ns;
        read = true;
    }
    return read ? total / 1e6 : -1;
}

// Starts the program, measures the time until marker shows on its standard error, then ends it:
// through its own close when runtimeFolder is given, else at once.
Run TimeToShown(const QString& program, const QProcessEnvironment& environment,
                const QByteArray& marker, const QString& runtimeFolder = {}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray seen;
    Run run;
    while (timer.elapsed() < kWaitMs && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(int(kWaitMs - timer.elapsed()))) continue;
        seen += process.readAll();
        if (seen.contains(marker)) {
            run.wallMs = double(timer.nsecsElapsed()) / 1e6;
            run.cpuMs = ProcessorMs(process.processId());
            break;
        }
    }
    if (run.wallMs >= 0 && !runtimeFolder.isEmpty()) {
        AskToClose(runtimeFolder);
        if (process.waitForFinished(kWaitMs)) return run;
    }
    process.kill();
    process.waitForFinished(5000);
    return run;
}

// The median and the 10th and 90th percentiles of the figures that were measured (not -1).
struct Spread {
    double median = -1;
    double low = -1;
    double high = -1;
};

Spread SpreadOf(const std::vector<Run>& runs, double Run::*figure) {
    std::vector<double> values;
    for (const Run& run : runs) {
        if (run.*figure >= 0) values.push_back(run.*figure);
    }
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) { return values[size_t(share * double(values.size() - 1))]; };
    return {values[values.size() / 2], at(0.1), at(0.9)};
}

// The machine's load averages, as the kernel gives them (1, 5 and 15 minutes).
QByteArray LoadAverages() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return "unknown";
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.mid(0, 3).join(' ');
}

void PrintRow(const char* name, const Spread& wall, const Spread& cpu) {
    std::printf("%-28s %8.1f %8.1f %8.1f   %8.1f %8.1f %8.1f\n", name, wall.median, wall.low,
                wall.high, cpu.median, cpu.low, cpu.high);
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
    if (TimeToShown(zunder, environment, shownMain, runtime).wallMs < 0 ||
        TimeToShown(bare, environment, shownBare).wallMs < 0) {
        std::fprintf(stderr, "startup_bench: a program did not show its window\n");
        return 1;
    }

    // Each pair starts with the other program than the last, so that neither always runs in the
    // wake of the other's exit.
    const QByteArray loadBefore = LoadAverages();
    std::vector<Run> ours, reference;
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 1) reference.push_back(TimeToShown(bare, environment, shownBare));
        ours.push_back(TimeToShown(zunder, environment, shownMain, runtime));
        if (i % 2 == 0) reference.push_back(TimeToShown(bare, environment, shownBare));
    }
    const Spread oursWall = SpreadOf(ours, &Run::wallMs), oursCpu = SpreadOf(ours, &Run::cpuMs);
    const Spread refWall = SpreadOf(reference, &Run::wallMs);
    const Spread refCpu = SpreadOf(reference, &Run::cpuMs);
    std::printf("start to main window shown, %d runs each (offscreen), in ms\n", runs);
    std::printf("load averages: %s before, %s after\n", loadBefore.constData(),
                LoadAverages().constData());
    std::printf("%-28s %8s %8s %8s   %8s %8s %8s\n", "", "wall", "p10", "p90", "cpu", "p10", "p90");
    PrintRow("KX7_Zunder on the demo site", oursWall, oursCpu);
    PrintRow("bare Qt window (reference)", refWall, refCpu);
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("ratio of the medians: wall %.2f, cpu %.2f (target: within 2x)\n",
                ratio(oursWall.median, refWall.median), ratio(oursCpu.median, refCpu.median));
    return 0;
}
