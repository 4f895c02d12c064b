// A mixed flood on one receive row of the main program (demo site, 127.0.0.1), beside the same
// rate of liveness checks alone as the reference: in every 20 datagrams, 5 checks, 4 podcast
// commands naming an emission that does not exist, 4 datagrams of junk, one of 60 KB and 6 checks
// whose reply cannot leave, their "<NoPort:" taking the values "abc", "0" and "99999" in turn (so
// the faults carry values of the datagram and take turns); then checks alone at a high rate. For
// each phase: the checks answered and lost, the round trip of the answers, the datagrams the
// kernel dropped on the row before the program read them, and how fast the day's log grew, by
// kind of line, each beside its target. Then four floods of commands with a real command among
// them, checks between: commands for emissions that do not exist at 500 a second with the real
// one 5 s in, one command repeated at 100 a second followed by another, near-copies of that
// command (an unknown tag, other letter cases, blanks, a text before the first tag, an id the
// search does not read) at 100 a second followed by another, and commands for songs no article
// holds at 100 a second on a base of 20,002 articles with a real command behind the first 1,000;
// for each, the time until the real command starts, what the flood's copies published, what a
// command of the flood cost the program and how fast the day's log grew, beside their targets.
// Then the same mix at the same rates spread over the nine receive rows of a program of its own,
// datagram by datagram, whose log the rows share; and last, on those rows at 5000 a second, a mix
// of a quarter checks, commands for emissions that do not exist (each different), near-copies of
// a real command, junk and 60 KB datagrams, with another real command sent in the middle and a
// third a second after the flood: when each starts, beside its target. The demo's FTP server is
// started on 127.0.0.1:2121 when nothing listens there, so that the real commands publish whole
// (run it in a network namespace of its own when others use that port).
// Each phase is a file of its own in this folder, in the list of phases.h.
// Usage: udp_flood_bench [seconds a phase] [rate of the checks-only phase] [mix rates ...]
//                        [--unknown=seconds] [--repeat=seconds] [--nearcopies=seconds]
//                        [--songs=count] [--addedarticles=count] [--realmix=seconds]
//        (defaults 120 s, 30000 a second, mixes at 2000 and 5000 a second, 60 s of commands for
//        unknown emissions, 10 s of a repeated command, 10 s of near-copies, 1,000 song commands
//        ahead of the real one on a base of 20,000 articles more than the demo's, 300 s of the mix
//        with real commands; run by hand, never by the tests)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "phases.h"
#include "udp_bench_support.h"

namespace UdpFlood {

int Arguments::Named(const char* name, int fallback) const {
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).starts_with(prefix)) return atoi(argv[i] + prefix.size());
    }
    return fallback;
}

namespace {

// Each phase's function, in the order of their list.
using AddPhases = void (*)(const Arguments&, Plans&);
#define KX7_UDP_FLOOD_ENTRY(add) (add),
const AddPhases kPhases[] = {KX7_UDP_FLOOD_PHASES(KX7_UDP_FLOOD_ENTRY)};
#undef KX7_UDP_FLOOD_ENTRY

constexpr int kRows = 9;

Arguments ReadArguments(int argc, char** argv) {
    Arguments arguments;
    arguments.argc = argc;
    arguments.argv = argv;
    if (argc > 1) arguments.seconds = std::max(1, atoi(argv[1]));
    if (argc > 2) arguments.checksOnly = std::max(10, atoi(argv[2]));
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]).starts_with("--")) continue;
        arguments.rates.push_back(std::max(10, atoi(argv[i])));
    }
    if (arguments.rates.empty()) arguments.rates = {2000, 5000};
    return arguments;
}

// The demo's FTP server (127.0.0.1:2121, user and password "demo", folder "/podcast"), so that the
// real commands publish whole: the conversion, the uploads and the pause after them, as on a
// station. Started only when nothing listens there yet; without it the publications fail at
// their connection.
class DemoFtpServer {
public:
    DemoFtpServer() {
        if (Listening()) {
            note_ = "something listens on 127.0.0.1:2121 already: the publications go there";
            return;
        }
        QDir(home_.path()).mkpath(QStringLiteral("podcast"));
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
             QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QStringLiteral("2121"),
             QStringLiteral("-u"), QStringLiteral("demo"), QStringLiteral("-P"),
             QStringLiteral("demo"), QStringLiteral("-d"), home_.path(), QStringLiteral("-w")});
        QElapsedTimer waited;
        waited.start();
        while (!Listening() && waited.elapsed() < 10000 &&
               server_.state() != QProcess::NotRunning) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        note_ = Listening() ? "the demo's FTP server runs on 127.0.0.1:2121"
                            : "no FTP server could start on 127.0.0.1:2121: the publications fail "
                              "at their connection";
    }
    ~DemoFtpServer() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.kill();
        server_.waitForFinished(5000);
    }
    DemoFtpServer(const DemoFtpServer&) = delete;
    DemoFtpServer& operator=(const DemoFtpServer&) = delete;

    const char* Note() const { return note_; }

private:
    static bool Listening() {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, 2121);
        return probe.waitForConnected(500);
    }
    QTemporaryDir home_;
    QProcess server_;
    const char* note_ = "";
};

// What a program's run measured.
struct Measured {
    std::vector<std::pair<Phase, Figures>> floods;
    QueueResults queues;
    QByteArray loadBefore;  // once the program had started
    long peakKb = 0;        // the program's peak memory, at the end of its phases
};

// A plan run on the main program started on a demo site of its own, its receive rows listening on
// rows: its floods, then its queue's floods on its first row; then the program closed. None when
// it could not start.
std::optional<Measured> RunProgram(const Plan& plan, const Arguments& arguments,
                                   const std::vector<int>& rows) {
    QTemporaryDir root;
    if (!root.isValid()) return std::nullopt;
    QProcess zunder;
    if (!UdpBench::StartOnDemoSite(zunder, root.path(), rows)) return std::nullopt;

    Measured measured;
    measured.loadBefore = LoadAverage();
    for (const Phase& phase : plan.floods) {
        if (phase.seconds > 0) {
            std::fprintf(stderr, "udp_flood_bench: %s at %d a second, %d s\n", phase.name,
                         phase.perSecond, phase.seconds);
        } else {
            std::fprintf(stderr, "udp_flood_bench: %s at %d a second\n", phase.name,
                         phase.perSecond);
        }
        const int seconds = phase.seconds > 0 ? phase.seconds : arguments.seconds;
        measured.floods.emplace_back(phase,
                                     Run(phase, seconds, rows, root.path(), zunder.processId()));
    }
    measured.queues = RunQueuePhases(plan.queues, rows.front(), root.path(), zunder.processId());
    measured.peakKb = StatusKb(zunder.processId(), "VmHWM");
    AskToClose(root.path() + QStringLiteral("/run"));
    if (!zunder.waitForFinished(UdpBench::kWaitMs)) zunder.kill();
    return measured;
}

void PrintMeasured(const Measured& measured) {
    PrintPhases(measured.floods);
    PrintQueuePhases(measured.queues);
}

// The phases on one receive row, and the program's peak memory.
bool RunOnOneRow(const Plan& plan, const Arguments& arguments, const DemoFtpServer& ftp) {
    const std::optional<Measured> measured = RunProgram(plan, arguments, {UdpBench::FreePort()});
    if (!measured) return false;
    std::printf(
        "UDP flood on one receive row on 127.0.0.1, %d s a phase; load average %s before, %s "
        "after; %s\n"
        "targets: the mix loses no check and answers 99 %% within %.0f ms; the day's log grows "
        "by %.0f MB a minute at most under any phase\n",
        arguments.seconds, measured->loadBefore.constData(), LoadAverage().constData(), ftp.Note(),
        kTargetP99Ms, kTargetLogMbPerMinute);
    PrintMeasured(*measured);
    std::printf("peak RSS of the program: %.1f MB\n", double(measured->peakKb) / 1024);
    std::fflush(stdout);
    return true;
}

// The phases over the nine receive rows of a program of its own, started once the first has
// ended, beside the same targets.
bool RunOverNineRows(const Plan& plan, const Arguments& arguments) {
    std::vector<int> rows;
    while (rows.size() < size_t(kRows)) {
        const int port = UdpBench::FreePort();
        if (std::find(rows.begin(), rows.end(), port) == rows.end()) rows.push_back(port);
    }
    const std::optional<Measured> measured = RunProgram(plan, arguments, rows);
    if (!measured) return false;
    std::printf(
        "\nthe same mix spread over the %d receive rows, %d s a phase, then the mix with real "
        "commands, %d s; load average %s before, %s after\n"
        "targets: no check lost, 99 %% answered within %.0f ms, the day's log within %.0f MB a "
        "minute\n",
        kRows, arguments.seconds, RealMixSeconds(arguments), measured->loadBefore.constData(),
        LoadAverage().constData(), kTargetP99Ms, kTargetLogMbPerMinute);
    PrintMeasured(*measured);
    return true;
}

}  // namespace

}  // namespace UdpFlood

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const UdpFlood::Arguments arguments = UdpFlood::ReadArguments(argc, argv);
    UdpFlood::Plans plans;
    for (const UdpFlood::AddPhases add : UdpFlood::kPhases) add(arguments, plans);

    const UdpFlood::DemoFtpServer ftp;
    if (!UdpFlood::RunOnOneRow(plans.oneRow, arguments, ftp)) return 1;
    return UdpFlood::RunOverNineRows(plans.nineRows, arguments) ? 0 : 1;
}
