// A mixed flood on one receive row of the main program (demo site, 127.0.0.1), beside the same
// rate of liveness checks alone as the reference: in every 20 datagrams, 5 checks, 4 podcast
// commands naming an emission that does not exist, 4 datagrams of junk, one of 60 KB and 6 checks
// whose reply cannot leave, their "<NoPort:" taking the values "abc", "0" and "99999" in turn (so
// the faults carry values of the datagram and take turns); then checks alone at a high rate. For
// each phase: the checks answered and lost, the round trip of the answers, the datagrams the
// kernel dropped on the row before the program read them, and how fast the day's log grew, by
// kind of line, each beside its target. Then two floods of commands with a real command among
// them, checks between: commands for emissions that do not exist at 500 a second with the real
// one 5 s in, and one command repeated at 100 a second followed by another; for each, the time
// until the real command starts and how fast the day's log grew, beside their targets. Then the
// same mix at the same rates spread over the nine receive rows of a program of its own, datagram
// by datagram, whose log the rows share.
// Usage: udp_flood_bench [seconds a phase] [rate of the checks-only phase] [mix rates ...]
//                        [--unknown=seconds] [--repeat=seconds]
//        (defaults 120 s, 30000 a second, mixes at 2000 and 5000 a second, 60 s of commands for
//        unknown emissions, 10 s of a repeated command; run by hand, never by the tests)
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
#include <functional>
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
// Then the log gets this long to write what it only counted during the phase (the rows' counts at
// the end of each second, the repeated reports' at the end of their 5 s window).
constexpr int kSettleMs = 7000;

// Targets on this machine: no check of the mix lost, the round trip's p99 within this, and the
// day's log growing no faster than this under any phase.
constexpr double kTargetP99Ms = 20;
constexpr double kTargetLogMbPerMinute = 2;

// What the mix sends, slot by slot of a cycle of 20.
enum class Kind { Check, Podcast, Junk, Big, BadPort };
constexpr Kind kMix[20] = {
    Kind::Check,   Kind::BadPort, Kind::Podcast, Kind::Junk,  Kind::BadPort,
    Kind::Check,   Kind::Podcast, Kind::BadPort, Kind::Junk,  Kind::Check,
    Kind::BadPort, Kind::Podcast, Kind::Junk,    Kind::Check, Kind::BadPort,
    Kind::Big,     Kind::Podcast, Kind::BadPort, Kind::Junk,  Kind::Check,
};
const char* const kBadPorts[] = {"abc", "0", "99999"};

std::string Check(int replyPort, long id) {
    return "<Do:Check><Address:127.0.0.1><NoPort:" + std::to_string(replyPort) +
           "><Id:" + std::to_string(id) + ">";
}

// The answers to a phase's checks, by id: when each first came, gathered on a thread of their own
// from the socket the checks name until Stop().
class CheckAnswers {
public:
    explicit CheckAnswers(long ids) : at_(size_t(ids)), answered_(size_t(ids), 0) {
        socket_.HoldMore(8 << 20);
        thread_ = std::thread([this, ids] {
            std::string bytes;
            while (!stop_) {
                if (!socket_.Receive(bytes) || !bytes.starts_with("<Check:")) continue;
                const long id = std::atol(bytes.c_str() + 7);
                if (id < 0 || id >= ids || answered_[size_t(id)]) continue;
                at_[size_t(id)] = Clock::now();
                answered_[size_t(id)] = 1;
            }
        });
    }
    ~CheckAnswers() { Stop(); }
    CheckAnswers(const CheckAnswers&) = delete;
    CheckAnswers& operator=(const CheckAnswers&) = delete;

    int Port() const { return socket_.Port(); }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Read once stopped.
    bool Answered(long id) const { return answered_[size_t(id)] != 0; }
    Clock::time_point At(long id) const { return at_[size_t(id)]; }

private:
    Socket socket_{200};
    std::vector<Clock::time_point> at_;
    std::vector<char> answered_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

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
    qint64 counts = 0;    // what the rows only counted, "UDP: ... more datagrams of this kind ..."
    qint64 commands = 0;  // the runs of queued commands: "Processing: ...", what they found
    qint64 reports = 0;   // error reports and the counts of their repeats
    qint64 other = 0;
    qint64 Total() const { return arrivals + replies + counts + commands + reports + other; }
};

// The text after the time and the three number columns of an ordinary line.
QByteArray LineText(const QByteArray& line) {
    return line.mid(25).trimmed();
}

bool IsFrameRow(const QByteArray& text) {
    return !text.isEmpty() && text.count('=') == text.size();
}

// The kind of a line that is not a frame's row.
qint64 LogGrowth::*KindOf(const QByteArray& line) {
    const QByteArray text = LineText(line);
    if (line.contains("UDP: Data arrival: ")) return &LogGrowth::arrivals;
    if (line.contains("UDP: Send to: ")) return &LogGrowth::replies;
    if (line.contains(" of this kind in the last second: ")) return &LogGrowth::counts;
    for (const char* start : {"Processing: ", "No Podcast found", "Podcast", "UDP: Command: ",
                              "Err: Emission not found: ", "Err: UL: Not a Podcast command"}) {
        if (text.startsWith(start)) return &LogGrowth::commands;
    }
    if (text.startsWith("Err: ")) return &LogGrowth::reports;
    return &LogGrowth::other;
}

LogGrowth GrowthSince(const std::map<QString, qint64>& before, const QString& root) {
    LogGrowth growth;
    for (const auto& [path, size] : LogFiles(root)) {
        const auto known = before.find(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        if (known != before.end()) file.seek(known->second);
        QList<QByteArray> lines = file.readAll().split('\n');
        lines.removeAll(QByteArray());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArray text = LineText(lines[i]);
            // A frame's row goes with the text it frames: the line after it, or before it.
            qsizetype framed = i;
            if (IsFrameRow(text)) {
                const bool opens = i + 1 < lines.size() && !IsFrameRow(LineText(lines[i + 1])) &&
                                   LineText(lines[i + 1]).size() == text.size();
                framed = opens ? i + 1 : std::max<qsizetype>(i - 1, 0);
            }
            growth.*KindOf(lines[framed]) += lines[i].size() + 1;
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
    int seconds = 0;
    QByteArray load;  // /proc/loadavg at the phase's end
};

// A field of /proc/<pid>/status in kB ("VmHWM").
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

// The datagrams go to the rows in turn.
Figures Run(const Phase& phase, int seconds, const std::vector<int>& rows, const QString& root) {
    Figures figures;
    figures.seconds = seconds;
    const long count = long(seconds) * phase.perSecond;
    std::vector<Clock::time_point> sentAt{size_t(count)};
    std::vector<char> isCheck(size_t(count), 0);

    const long dropsBefore = UdpBench::SocketDrops(rows);
    const std::map<QString, qint64> logBefore = LogFiles(root);

    CheckAnswers answers(count);

    Socket sender(200);
    std::mt19937 random(20240601);
    auto junk = [&random](size_t size) {
        std::string text(size, '\0');
        for (char& c : text) c = char(random());
        return text;
    };
    long badPorts = 0;
    // Paced against the clock, so that the rate asked is the rate sent on a loaded machine.
    const Clock::time_point start = Clock::now();
    for (long seq = 0; seq < count; ++seq) {
        const Kind kind = phase.mixed ? kMix[seq % 20] : Kind::Check;
        std::string datagram;
        switch (kind) {
            case Kind::Check: datagram = Check(answers.Port(), seq); break;
            case Kind::Podcast:
                datagram = "<Do:Podcast><EmissionId:NOSUCH" + std::to_string(seq % 100000) +
                           "><NoStation:1>";
                break;
            case Kind::Junk: datagram = junk(200); break;
            case Kind::Big: datagram = junk(60000); break;
            case Kind::BadPort:
                datagram = std::string("<Do:Check><Address:127.0.0.1><NoPort:") +
                           kBadPorts[badPorts++ % 3] + "><Id:bad" + std::to_string(seq) + ">";
                break;
        }
        if (kind == Kind::Check) {
            isCheck[size_t(seq)] = 1;
            ++figures.checks;
        }
        sentAt[size_t(seq)] = Clock::now();
        sender.Send(rows[size_t(seq % long(rows.size()))], datagram);
        ++figures.datagrams;
        if (seq % 10 == 9) {
            std::this_thread::sleep_until(
                start + std::chrono::microseconds((seq + 1) * 1000000 / phase.perSecond));
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kGraceMs));
    answers.Stop();
    figures.load = LoadAverage();

    for (long seq = 0; seq < count; ++seq) {
        if (!isCheck[size_t(seq)] || !answers.Answered(seq)) continue;
        figures.ms.push_back(
            std::chrono::duration<double, std::milli>(answers.At(seq) - sentAt[size_t(seq)])
                .count());
    }
    std::sort(figures.ms.begin(), figures.ms.end());
    figures.drops = UdpBench::SocketDrops(rows) - dropsBefore;
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    figures.log = GrowthSince(logBefore, root);
    return figures;
}

double MbPerMinute(qint64 bytes, int seconds) {
    return double(bytes) / (1024.0 * 1024.0) * 60.0 / double(seconds);
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

void Print(const Phase& phase, const Figures& f) {
    const long answered = long(f.ms.size());
    const long lost = f.checks - answered;
    const double p99 = Percentile(f.ms, 0.99);
    const double log = MbPerMinute(f.log.Total(), f.seconds);
    // The mix is held to the check targets; every phase to the log's.
    const bool checksMet = !phase.mixed || (lost == 0 && p99 >= 0 && p99 <= kTargetP99Ms);
    std::printf("%-12s %6d %9ld %8ld %8ld %6ld %9.2f %9.2f %8ld %9.3f  %-6s %-6s  %s\n", phase.name,
                phase.perSecond, f.datagrams, f.checks, answered, lost, Percentile(f.ms, 0.5), p99,
                f.drops, log, phase.mixed ? Verdict(checksMet) : "-",
                Verdict(log <= kTargetLogMbPerMinute), f.load.constData());
}

void PrintLog(const Phase& phase, const Figures& f) {
    const auto perMinute = [&f](qint64 bytes) { return MbPerMinute(bytes, f.seconds); };
    std::printf("%-12s %6d %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f\n", phase.name,
                phase.perSecond, perMinute(f.log.Total()), perMinute(f.log.arrivals),
                perMinute(f.log.replies), perMinute(f.log.counts), perMinute(f.log.commands),
                perMinute(f.log.reports), perMinute(f.log.other));
}

// The phases' figures, then what the day's log grew by in each.
void PrintPhases(const std::vector<std::pair<Phase, Figures>>& results) {
    std::printf("%-12s %6s %9s %8s %8s %6s %9s %9s %8s %9s  %-6s %-6s  %s\n", "phase", "rate/s",
                "sent", "checks", "answered", "lost", "median ms", "p99 ms", "k.drops",
                "log MB/min", "checks", "log", "load average at the end");
    for (const auto& [phase, figures] : results) Print(phase, figures);
    std::printf(
        "\nthe day's log grew by, MB a minute:\n%-12s %6s %10s %10s %10s %10s %10s %10s %10s\n",
        "phase", "rate/s", "all", "arrivals", "replies", "counts", "commands", "reports", "other");
    for (const auto& [phase, figures] : results) PrintLog(phase, figures);
}

// The mix at each rate spread over the nine receive rows of a program of its own, started once the
// first has ended, beside the same targets: the rows share the log's one budget, so the log grows
// no faster than under the mix on one row.
bool RunMixOverAllRows(int seconds, const std::vector<int>& rates) {
    constexpr int kRows = 9;
    QTemporaryDir root;
    if (!root.isValid()) return false;
    std::vector<int> rows;
    while (rows.size() < size_t(kRows)) {
        const int port = UdpBench::FreePort();
        if (std::find(rows.begin(), rows.end(), port) == rows.end()) rows.push_back(port);
    }
    QProcess zunder;
    if (!UdpBench::StartOnDemoSite(zunder, root.path(), rows)) return false;

    const QByteArray loadBefore = LoadAverage();
    std::vector<std::pair<Phase, Figures>> results;
    for (int rate : rates) {
        const Phase phase{"mix, 9 rows", true, rate};
        std::fprintf(stderr, "udp_flood_bench: %s at %d a second\n", phase.name, rate);
        results.emplace_back(phase, Run(phase, seconds, rows, root.path()));
    }
    AskToClose(root.path() + QStringLiteral("/run"));
    if (!zunder.waitForFinished(UdpBench::kWaitMs)) zunder.kill();

    std::printf(
        "\nthe same mix spread over the %d receive rows, %d s a phase; load average %s before\n"
        "targets: no check lost, 99 %% answered within %.0f ms, the day's log within %.0f MB a "
        "minute\n",
        kRows, seconds, loadBefore.constData(), kTargetP99Ms, kTargetLogMbPerMinute);
    PrintPhases(results);
    return true;
}

// The queue's floods: commands that keep coming, with checks between them, and a real command
// among them; how long the real one waits to start.
constexpr double kTargetStartS = 30;
// The longest the real command is watched for once the flood is over.
constexpr int kStartWatchS = 120;

struct QueuePhase {
    const char* name;
    int seconds;
    int commandsPerSecond;
    int checksPerSecond;
    std::function<std::string(long)> command;  // the flood's command number n
    std::string real;
    double realAtS;  // when the real command leaves; past the flood's end: right after it
};

struct QueueFigures {
    long commands = 0;
    long checks = 0;
    std::vector<double> ms;  // round trips of the answered checks, sorted
    double startS = -1;      // from the real command's send to its start; -1: not seen
    LogGrowth log;           // over the phase, the real command's publication included
    QByteArray load;
};

// Watches the day's log for the start of the real command: its frame, or the publication it
// began, whichever the log shows first.
class StartWatch {
public:
    StartWatch(const QString& root, const std::string& command) : root_(root) {
        for (const auto& [path, size] : LogFiles(root)) offsets_[path] = size;
        markers_ = {"Processing: " + command + ": Start"};
        const size_t id = command.find("<EmissionId:");
        if (id != std::string::npos) {
            markers_.push_back("Podcast found: " + command.substr(id + 12, 8));
        }
    }
    // Whether the log shows it now.
    bool Seen() {
        for (const auto& [path, size] : LogFiles(root_)) {
            qint64& offset = offsets_[path];
            if (size <= offset) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) continue;
            const QByteArray added = file.read(size - offset);
            // A line cut at the end is read again next time.
            const qsizetype end = added.lastIndexOf('\n');
            if (end < 0) continue;
            offset += end + 1;
            const QByteArray lines = added.left(end + 1);
            for (const std::string& marker : markers_) {
                if (lines.contains(QByteArray::fromStdString(marker))) return true;
            }
        }
        return false;
    }

private:
    QString root_;
    std::map<QString, qint64> offsets_;
    std::vector<std::string> markers_;
};

QueueFigures RunQueuePhase(const QueuePhase& phase, int row, const QString& root) {
    QueueFigures figures;
    const long commands = long(phase.seconds) * phase.commandsPerSecond;
    const long checks = long(phase.seconds) * phase.checksPerSecond;
    // The datagrams in sending order: the flood's commands and checks interleaved by time.
    const long count = commands + checks;
    std::vector<Clock::time_point> sentAt{size_t(checks)};
    const std::map<QString, qint64> logBefore = LogFiles(root);

    CheckAnswers answers(checks);
    std::atomic<bool> stop{false};
    StartWatch watch(root, phase.real);
    std::atomic<bool> realSent{false};
    Clock::time_point realSentAt;
    std::atomic<bool> started{false};
    Clock::time_point startedAt;
    std::thread watcher([&] {
        while (!stop && !started) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (realSent && watch.Seen()) {
                startedAt = Clock::now();
                started = true;
            }
        }
    });

    Socket sender(200);
    const Clock::time_point start = Clock::now();
    const auto sendReal = [&] {
        realSentAt = Clock::now();
        sender.Send(row, phase.real);
        realSent = true;
    };
    long command = 0;
    long check = 0;
    for (long seq = 0; seq < count; ++seq) {
        // Each kind at its own pace: the next datagram is the one due first.
        const double commandDue = double(command) / phase.commandsPerSecond;
        const double checkDue = double(check) / std::max(1, phase.checksPerSecond);
        const bool isCheck = check < checks && (command >= commands || checkDue < commandDue);
        const double due = isCheck ? checkDue : commandDue;
        if (!realSent && due >= phase.realAtS) sendReal();
        if (seq % 10 == 0) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(long(due * 1e6)));
        }
        if (isCheck) {
            sentAt[size_t(check)] = Clock::now();
            sender.Send(row, Check(answers.Port(), check));
            ++check;
        } else {
            sender.Send(row, phase.command(command));
            ++command;
        }
    }
    if (!realSent) sendReal();
    figures.commands = command;
    figures.checks = check;
    const Clock::time_point watchEnd = Clock::now() + std::chrono::seconds(kStartWatchS);
    while (!started && Clock::now() < watchEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kGraceMs));
    answers.Stop();
    stop = true;
    watcher.join();
    figures.load = LoadAverage();
    if (started) {
        figures.startS = std::chrono::duration<double>(startedAt - realSentAt).count();
    }
    for (long id = 0; id < checks; ++id) {
        if (!answers.Answered(id)) continue;
        figures.ms.push_back(
            std::chrono::duration<double, std::milli>(answers.At(id) - sentAt[size_t(id)]).count());
    }
    std::sort(figures.ms.begin(), figures.ms.end());
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    figures.log = GrowthSince(logBefore, root);
    return figures;
}

void PrintQueue(const QueuePhase& phase, const QueueFigures& f) {
    const long answered = long(f.ms.size());
    const long lost = f.checks - answered;
    const double p99 = Percentile(f.ms, 0.99);
    const bool startMet = f.startS >= 0 && f.startS <= kTargetStartS;
    const bool checksMet = lost == 0 && p99 >= 0 && p99 <= kTargetP99Ms;
    const double log = MbPerMinute(f.log.Total(), phase.seconds);
    char start[32];
    if (f.startS >= 0) {
        std::snprintf(start, sizeof start, "%.2f", f.startS);
    } else {
        std::snprintf(start, sizeof start, "> %d", kStartWatchS);
    }
    std::printf("%-16s %6d %5d %8ld %8ld %8ld %6ld %9.2f %9.2f %10s %10.3f  %-6s %-6s %-6s  %s\n",
                phase.name, phase.commandsPerSecond, phase.seconds, f.commands, f.checks, answered,
                lost, Percentile(f.ms, 0.5), p99, start, log, Verdict(startMet), Verdict(checksMet),
                Verdict(log <= kTargetLogMbPerMinute), f.load.constData());
}

void PrintQueueLog(const QueuePhase& phase, const QueueFigures& f) {
    const auto perMinute = [&](qint64 bytes) { return MbPerMinute(bytes, phase.seconds); };
    std::printf("%-16s %6d %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f\n", phase.name,
                phase.commandsPerSecond, perMinute(f.log.Total()), perMinute(f.log.arrivals),
                perMinute(f.log.replies), perMinute(f.log.counts), perMinute(f.log.commands),
                perMinute(f.log.reports), perMinute(f.log.other));
}

// The two floods, seconds long each.
std::vector<QueuePhase> QueuePhases(int unknownSeconds, int repeatSeconds) {
    std::vector<QueuePhase> phases;
    if (unknownSeconds > 0) {
        // Emission ids the demo site does not hold, a new one each time.
        phases.push_back(QueuePhase{
            "unknown + real", unknownSeconds, 500, 100,
            [](long n) {
                return "<Do:Podcast><EmissionId:POD" + std::to_string(10000 + n % 90000) +
                       "><Seq:" + std::to_string(n) + ">";
            },
            "<Do:Podcast><EmissionId:POD00001>", std::min(5.0, unknownSeconds / 2.0)});
    }
    if (repeatSeconds > 0) {
        phases.push_back(
            QueuePhase{"repeat + other", repeatSeconds, 100, 100,
                       [](long) { return std::string("<Do:Podcast><EmissionId:POD00001>"); },
                       "<Do:Podcast><EmissionId:POD00002>", double(repeatSeconds)});
    }
    return phases;
}

using QueueResults = std::vector<std::pair<QueuePhase, QueueFigures>>;

QueueResults RunQueuePhases(const std::vector<QueuePhase>& phases, int row, const QString& root) {
    QueueResults results;
    for (const QueuePhase& phase : phases) {
        std::fprintf(stderr, "udp_flood_bench: %s, %d s\n", phase.name, phase.seconds);
        results.emplace_back(phase, RunQueuePhase(phase, row, root));
    }
    return results;
}

void PrintQueuePhases(const QueueResults& results) {
    if (results.empty()) return;
    std::printf(
        "\ncommands that keep coming with a real command among them, %d checks a second between; "
        "targets: the real command starts within %.0f s, no check lost, 99 %% answered within "
        "%.0f ms, the day's log within %.0f MB a minute\n",
        results.front().first.checksPerSecond, kTargetStartS, kTargetP99Ms, kTargetLogMbPerMinute);
    std::printf("%-16s %6s %5s %8s %8s %8s %6s %9s %9s %10s %10s  %-6s %-6s %-6s  %s\n", "phase",
                "cmd/s", "s", "commands", "checks", "answered", "lost", "median ms", "p99 ms",
                "start s", "log MB/min", "start", "checks", "log", "load average at the end");
    for (const auto& [phase, figures] : results) PrintQueue(phase, figures);
    std::printf(
        "\nthe day's log grew by, MB a minute:\n%-16s %6s %10s %10s %10s %10s %10s %10s %10s\n",
        "phase", "cmd/s", "all", "arrivals", "replies", "counts", "commands", "reports", "other");
    for (const auto& [phase, figures] : results) PrintQueueLog(phase, figures);
}

// The value of a "--name=value" argument, or fallback.
int NamedArgument(int argc, char** argv, const char* name, int fallback) {
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).starts_with(prefix)) return atoi(argv[i] + prefix.size());
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 120;
    const int checksOnly = argc > 2 ? std::max(10, atoi(argv[2])) : 30000;
    std::vector<int> rates;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]).starts_with("--")) continue;
        rates.push_back(std::max(10, atoi(argv[i])));
    }
    const std::vector<QueuePhase> queuePhases = QueuePhases(
        NamedArgument(argc, argv, "unknown", 60), NamedArgument(argc, argv, "repeat", 10));
    if (rates.empty()) rates = {2000, 5000};

    QTemporaryDir root;
    if (!root.isValid()) return 1;
    const int row = UdpBench::FreePort();
    QProcess zunder;
    if (!UdpBench::StartOnDemoSite(zunder, root.path(), {row})) return 1;

    std::vector<Phase> phases;
    for (int rate : rates) {
        phases.push_back(Phase{"checks only", false, rate});
        phases.push_back(Phase{"mix", true, rate});
    }
    phases.push_back(Phase{"checks only", false, checksOnly});

    const QByteArray loadBefore = LoadAverage();
    std::vector<std::pair<Phase, Figures>> results;
    for (const Phase& phase : phases) {
        std::fprintf(stderr, "udp_flood_bench: %s at %d a second\n", phase.name, phase.perSecond);
        results.emplace_back(phase, Run(phase, seconds, {row}, root.path()));
    }
    // Last: their real commands publish, which the phases above would measure.
    const QueueResults queueResults = RunQueuePhases(queuePhases, row, root.path());
    const long peakKb = StatusKb(zunder.processId(), "VmHWM");
    AskToClose(root.path() + QStringLiteral("/run"));
    if (!zunder.waitForFinished(UdpBench::kWaitMs)) zunder.kill();

    std::printf(
        "UDP flood on one receive row on 127.0.0.1, %d s a phase; load average %s before\n"
        "targets: the mix loses no check and answers 99 %% within %.0f ms; the day's log grows "
        "by %.0f MB a minute at most under any phase\n",
        seconds, loadBefore.constData(), kTargetP99Ms, kTargetLogMbPerMinute);
    PrintPhases(results);
    PrintQueuePhases(queueResults);
    std::printf("peak RSS of the program: %.1f MB\n", double(peakKb) / 1024);
    return RunMixOverAllRows(seconds, rates) ? 0 : 1;
}
