// A mixed flood on one receive row of the main program (demo site, 127.0.0.1): liveness checks
// among podcast commands, junk, long and overlong datagrams and checks whose reply cannot leave,
// at a steady rate, beside the same rate of checks alone as the reference. For each phase: the
// checks sent and answered, the round trip of the answers, the datagrams the kernel dropped on the
// row before the program read them, the program's memory before and after, and how much the day's
// log grew, by kind of line.
// Usage: udp_flood_bench [seconds a phase] [datagrams a second ...]
//        (defaults 20 s, at 200 and at 2000 a second; run by hand, never by the tests)
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "udp_bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using UdpBench::Socket;

// Replies still on their way when a phase's sending ends get this long.
constexpr int kGraceMs = 3000;
// Between two phases: the program reads what is left and logs it.
constexpr int kRestMs = 3000;

// What the mix sends, slot by slot of a cycle of 20: three checks in ten, the rest podcast
// commands, checks whose reply cannot leave (always the same fault), junk bytes, texts that are
// no command, blank datagrams, texts past the log's cut and, once in 200, one of 65,000 bytes.
enum class Kind { Check, Podcast, FailingCheck, Junk, NoCommand, Blank, Long, Overlong };
constexpr Kind kMix[20] = {
    Kind::Check,     Kind::Podcast, Kind::Junk,         Kind::FailingCheck, Kind::Check,
    Kind::NoCommand, Kind::Long,    Kind::Check,        Kind::Junk,         Kind::Podcast,
    Kind::Check,     Kind::Junk,    Kind::FailingCheck, Kind::Check,        Kind::NoCommand,
    Kind::Long,      Kind::Check,   Kind::Blank,        Kind::Junk,         Kind::Overlong,
};

std::string Check(int replyPort, long id) {
    return "<Do:Check><Address:127.0.0.1><NoPort:" + std::to_string(replyPort) +
           "><Id:" + std::to_string(id) + ">";
}

// The day files of the program's log under root, by path, with their sizes.
std::map<QString, qint64> LogFiles(const QString& root) {
    std::map<QString, qint64> sizes;
    QDirIterator files(root, {QStringLiteral("*.Log")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        sizes[path] = QFileInfo(path).size();
    }
    return sizes;
}

// What the log grew by since before, in bytes, by kind of line.
struct LogGrowth {
    qint64 arrivals = 0;  // "UDP: Data arrival:"
    qint64 replies = 0;   // "UDP: Send to:", the checks' replies
    qint64 reports = 0;   // error reports (their frames too) and the counts of their repeats
    qint64 other = 0;
    qint64 Total() const { return arrivals + replies + reports + other; }
};

LogGrowth GrowthSince(const std::map<QString, qint64>& before, const QString& root) {
    LogGrowth growth;
    for (const auto& [path, size] : LogFiles(root)) {
        const auto known = before.find(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        if (known != before.end()) file.seek(known->second);
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty()) continue;
            // The text after the time and the three number columns of an ordinary line.
            const QByteArray text = line.mid(25).trimmed();
            const qint64 bytes = line.size() + 1;
            if (line.contains("UDP: Data arrival: ")) {
                growth.arrivals += bytes;
            } else if (line.contains("UDP: Send to: ")) {
                growth.replies += bytes;
            } else if (text.startsWith("Err: ") ||
                       (!text.isEmpty() && text.count('=') == text.size())) {
                growth.reports += bytes;
            } else {
                growth.other += bytes;
            }
        }
    }
    return growth;
}

struct Phase {
    const char* name;
    bool mixed;
    int perSecond;
};

struct Figures {
    long datagrams = 0;
    long checks = 0;
    std::vector<double> ms;  // round trips of the answered checks, sorted
    long drops = 0;
    LogGrowth log;
    long rssBeforeKb = 0;
    long rssAfterKb = 0;
};

// A field of /proc/<pid>/status in kB ("VmRSS").
long StatusKb(qint64 pid, const char* field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ')[0].toLong();
    }
    return -1;
}

QByteArray LoadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return -1;
    const size_t rank = size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

Figures Run(const Phase& phase, int seconds, int row, qint64 pid, const QString& root) {
    Figures figures;
    const long count = long(seconds) * phase.perSecond;
    std::vector<Clock::time_point> sentAt{size_t(count)};
    std::vector<Clock::time_point> answeredAt{size_t(count)};
    std::vector<char> isCheck(size_t(count), 0);
    std::vector<char> answered(size_t(count), 0);

    const long dropsBefore = UdpBench::SocketDrops({row});
    const std::map<QString, qint64> logBefore = LogFiles(root);
    figures.rssBeforeKb = StatusKb(pid, "VmRSS");

    Socket collector(200);
    collector.HoldMore(8 << 20);
    std::atomic<bool> stop{false};
    std::thread collect([&] {
        std::string bytes;
        while (!stop) {
            if (!collector.Receive(bytes) || !bytes.starts_with("<Check:")) continue;
            const long id = std::atol(bytes.c_str() + 7);
            if (id < 0 || id >= count || answered[size_t(id)]) continue;
            answeredAt[size_t(id)] = Clock::now();
            answered[size_t(id)] = 1;
        }
    });

    Socket sender(200);
    std::mt19937 random(20240601);
    auto junk = [&random](size_t size) {
        std::string text(size, '\0');
        for (char& c : text) c = char(random());
        return text;
    };
    // Paced against the clock, so that the rate asked is the rate sent on a loaded machine.
    const Clock::time_point start = Clock::now();
    for (long seq = 0; seq < count; ++seq) {
        const Kind kind = phase.mixed ? kMix[seq % 20] : Kind::Check;
        std::string datagram;
        switch (kind) {
            case Kind::Check: datagram = Check(collector.Port(), seq); break;
            case Kind::Podcast:
                datagram = "<Do:Podcast><EmissionId:POD" + std::to_string(10000 + seq % 90000) +
                           "><NoStation:1>";
                break;
            case Kind::FailingCheck: datagram = "<Do:Check><Address:127.0.0.1><Id:x>"; break;
            case Kind::Junk: datagram = junk(200); break;
            case Kind::NoCommand: datagram = "<Do:Flood><Seq:" + std::to_string(seq) + ">"; break;
            case Kind::Blank: break;
            case Kind::Long: datagram = "<Do:Flood>" + std::string(5000, 'x'); break;
            case Kind::Overlong:
                datagram =
                    (seq / 20) % 10 == 0 ? junk(65000) : "<Do:Flood>" + std::string(5000, 'y');
                break;
        }
        if (kind == Kind::Check) {
            isCheck[size_t(seq)] = 1;
            ++figures.checks;
        }
        sentAt[size_t(seq)] = Clock::now();
        sender.Send(row, datagram);
        ++figures.datagrams;
        if (seq % 10 == 9) {
            std::this_thread::sleep_until(
                start + std::chrono::microseconds((seq + 1) * 1000000 / phase.perSecond));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kGraceMs));
    stop = true;
    collect.join();

    for (long seq = 0; seq < count; ++seq) {
        if (!isCheck[size_t(seq)] || !answered[size_t(seq)]) continue;
        figures.ms.push_back(
            std::chrono::duration<double, std::milli>(answeredAt[size_t(seq)] - sentAt[size_t(seq)])
                .count());
    }
    std::sort(figures.ms.begin(), figures.ms.end());
    figures.drops = UdpBench::SocketDrops({row}) - dropsBefore;
    figures.log = GrowthSince(logBefore, root);
    figures.rssAfterKb = StatusKb(pid, "VmRSS");
    return figures;
}

double Kb(qint64 bytes) {
    return double(bytes) / 1024;
}

void Print(const Phase& phase, const Figures& f) {
    const long answered = long(f.ms.size());
    std::printf("%-24s %6d %8ld %8ld %8ld %6ld %9.2f %9.2f %8ld %7.1f %7.1f\n", phase.name,
                phase.perSecond, f.datagrams, f.checks, answered, f.checks - answered,
                Percentile(f.ms, 0.5), Percentile(f.ms, 0.99), f.drops, Kb(f.rssBeforeKb),
                Kb(f.rssAfterKb));
}

void PrintLog(const Phase& phase, const Figures& f) {
    std::printf("%-24s %6d %10.1f %10.1f %10.1f %10.1f %10.1f\n", phase.name, phase.perSecond,
                Kb(f.log.Total()), Kb(f.log.arrivals), Kb(f.log.replies), Kb(f.log.reports),
                Kb(f.log.other));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    std::vector<int> rates;
    for (int i = 2; i < argc; ++i) rates.push_back(std::max(10, atoi(argv[i])));
    if (rates.empty()) rates = {200, 2000};

    QTemporaryDir root;
    if (!root.isValid()) return 1;
    const int row = UdpBench::FreePort();
    QProcess zunder;
    if (!UdpBench::StartOnDemoSite(zunder, root.path(), {row})) return 1;
    const qint64 pid = zunder.processId();

    const QByteArray loadBefore = LoadAverage();
    std::vector<std::pair<Phase, Figures>> results;
    for (int rate : rates) {
        for (const Phase& phase :
             {Phase{"checks only (reference)", false, rate}, Phase{"mixed", true, rate}}) {
            std::fprintf(stderr, "udp_flood_bench: %s at %d a second\n", phase.name, rate);
            results.emplace_back(phase, Run(phase, seconds, row, pid, root.path()));
            std::this_thread::sleep_for(std::chrono::milliseconds(kRestMs));
        }
    }
    const QByteArray loadAfter = LoadAverage();
    const long peakKb = StatusKb(pid, "VmHWM");
    AskToClose(root.path() + QStringLiteral("/run"));
    if (!zunder.waitForFinished(UdpBench::kWaitMs)) zunder.kill();

    std::printf(
        "UDP flood on one receive row on 127.0.0.1, %d s a phase; load average %s before, "
        "%s after\n",
        seconds, loadBefore.constData(), loadAfter.constData());
    std::printf("%-24s %6s %8s %8s %8s %6s %9s %9s %8s %7s %7s\n", "phase", "rate/s", "sent",
                "checks", "answered", "lost", "median ms", "p99 ms", "k.drops", "RSS MB", "after");
    for (const auto& [phase, figures] : results) Print(phase, figures);
    std::printf("\nthe day's log grew by, KB:\n%-24s %6s %10s %10s %10s %10s %10s\n", "phase",
                "rate/s", "all", "arrivals", "replies", "reports", "other");
    for (const auto& [phase, figures] : results) PrintLog(phase, figures);
    std::printf("peak RSS of the program: %.1f MB\n", double(peakKb) / 1024);
    return 0;
}
