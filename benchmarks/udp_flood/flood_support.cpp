// The UDP flood benchmark's shared machinery: the datagrams of each kind, the answers to a phase's
// checks gathered on a thread of their own, the day's log read by kind of line and watched for a
// real command's start, and the two measured runs with their tables.
#include "flood_support.h"

#include <unistd.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

namespace UdpFlood {

namespace {

using UdpBench::Socket;

// Replies still on their way when a phase's sending ends get this long.
constexpr int kGraceMs = 3000;
// Then the log gets this long to write what it only counted during the phase (the rows' counts at
// the end of each second, the repeated reports' at the end of their 5 s window).
constexpr int kSettleMs = 7000;

const char* const kBadPorts[] = {"abc", "0", "99999"};

}  // namespace

// Copy number n of the first emission's command, in one of the shapes that do its very work:
// an unknown tag, the tags in other letter cases, blanks around the tags and inside the value,
// a text before the first tag and an article id that the emission search does not read.
std::string NearCopy(long n) {
    switch (n % 4) {
        case 0: return kFirstEmission + "<X:" + std::to_string(n) + ">";
        case 1: return "<do:PODCAST><EmIssionId:POD00001>";
        case 2: return " <Do:Podcast> <EmissionId:POD00001   > ";
        default:
            return "Again<Do:Podcast><EmissionId:POD00001><ArticleId:ART0" +
                   std::to_string(n % 10000) + ">";
    }
}

// A command for an emission that the demo's base does not hold, a new one each time.
std::string UnknownEmission(long n) {
    return "<Do:Podcast><EmissionId:POD" + std::to_string(10000 + n % 90000) +
           "><Seq:" + std::to_string(n) + ">";
}

// A command for a song that no article of the demo's base holds, a new one each time: its id has
// the width of the base's, so the look at its arrival cannot refuse it.
std::string UnheldSong(long n) {
    return "<Do:Podcast><SongId:S" + std::to_string(1000000 + n % 9000000) + ">";
}

namespace {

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

// Watches the day's log for the start of the real command: its frame, or the publication it
// began, whichever the log shows first; or for its drop with the queue full.
class StartWatch {
public:
    StartWatch(const QString& root, const std::string& command)
        : root_(root), dropped_("): dropped: " + command) {
        for (const auto& [path, size] : LogFiles(root)) offsets_[path] = size;
        markers_ = {"Processing: " + command + ": Start"};
        const size_t id = command.find("<EmissionId:");
        if (id != std::string::npos) {
            markers_.push_back("Podcast found: " + command.substr(id + 12, 8));
        }
    }
    // Whether the log shows it started now; Dropped() whether it showed it dropped so far.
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
            if (lines.contains(QByteArray::fromStdString(dropped_))) droppedSeen_ = true;
            for (const std::string& marker : markers_) {
                if (lines.contains(QByteArray::fromStdString(marker))) return true;
            }
        }
        return false;
    }
    bool Dropped() const { return droppedSeen_; }

private:
    QString root_;
    std::string dropped_;
    bool droppedSeen_ = false;
    std::map<QString, qint64> offsets_;
    std::vector<std::string> markers_;
};

// The lines added to the day's log since before, each given to read.
void ReadLinesSince(const std::map<QString, qint64>& before, const QString& root,
                    const std::function<void(const QByteArray&)>& read) {
    for (const auto& [path, size] : LogFiles(root)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        if (const auto known = before.find(path); known != before.end()) file.seek(known->second);
        for (const QByteArray& line : file.readAll().split('\n')) read(line);
    }
}

// The lines added to the day's log since before that hold each of needles, all together.
long LinesSince(const std::map<QString, qint64>& before, const QString& root,
                std::initializer_list<std::string> needles) {
    long lines = 0;
    ReadLinesSince(before, root, [&](const QByteArray& line) {
        lines += std::all_of(needles.begin(), needles.end(), [&line](const std::string& needle) {
            return line.contains(QByteArray::fromStdString(needle));
        });
    });
    return lines;
}

// The commands that the rows' count lines added since before say could have worked.
long CouldHaveWorkedSince(const std::map<QString, qint64>& before, const QString& root) {
    static const QByteArray kCouldHaveWorked = " of which could have worked";
    long commands = 0;
    ReadLinesSince(before, root, [&](const QByteArray& line) {
        const qsizetype end = line.indexOf(kCouldHaveWorked);
        if (end < 0) return;
        const qsizetype start = line.lastIndexOf(' ', end - 1) + 1;
        commands += QByteArray(line.mid(start, end - start)).replace(',', "").toLong();
    });
    return commands;
}

}  // namespace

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

double CpuMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    // The fields after the command's name, which may hold blanks: utime and stime are the 14th
    // and 15th of the line.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    const double ticks = double(fields[11].toLongLong() + fields[12].toLongLong());
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

QByteArray LoadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

namespace {

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return -1;
    const size_t rank = size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

}  // namespace

Figures Run(const Phase& phase, int seconds, const std::vector<int>& rows, const QString& root,
            qint64 pid) {
    Figures figures;
    figures.seconds = seconds;
    figures.rssBeforeKb = StatusKb(pid, "VmRSS");
    const long count = long(seconds) * phase.perSecond;
    std::vector<Clock::time_point> sentAt{size_t(count)};
    std::vector<char> isCheck(size_t(count), 0);

    const long dropsBefore = UdpBench::SocketDrops(rows);
    const std::map<QString, qint64> logBefore = LogFiles(root);

    CheckAnswers answers(count);

    // The real commands: when each left, and when the log showed its start, watched on a thread of
    // their own.
    const size_t reals = phase.reals.size();
    std::vector<StartWatch> watches;
    for (const RealCommand& real : phase.reals) watches.emplace_back(root, real.text);
    std::vector<Clock::time_point> realSentAt(reals);
    std::vector<Clock::time_point> realStartedAt(reals);
    std::vector<std::atomic<bool>> realSent(reals);
    std::vector<std::atomic<bool>> realStarted(reals);
    // Started, or dropped with the queue full: no longer waited for.
    std::vector<std::atomic<bool>> realOver(reals);
    std::atomic<bool> stopWatching{false};
    std::thread watcher([&] {
        while (!stopWatching) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (size_t i = 0; i < reals; ++i) {
                if (!realSent[i] || realOver[i]) continue;
                if (watches[i].Seen()) {
                    realStartedAt[i] = Clock::now();
                    realStarted[i] = true;
                }
                realOver[i] = realStarted[i] || watches[i].Dropped() || phase.reals[i].dropped;
            }
        }
    });

    Socket sender(200);
    std::mt19937 random(20240601);
    auto junk = [&random](size_t size) {
        std::string text(size, '\0');
        for (char& c : text) c = char(random());
        return text;
    };
    // The fills, at a pace the first row's socket holds.
    for (long n = 0; n < phase.fills; ++n) {
        sender.Send(rows.front(), phase.fill(n));
        if (n % 50 == 49) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    long badPorts = 0;
    const auto sendReal = [&](size_t i, long seq) {
        realSentAt[i] = Clock::now();
        sender.Send(rows[size_t(seq % long(rows.size()))], phase.reals[i].text);
        realSent[i] = true;
    };
    // Paced against the clock, so that the rate asked is the rate sent on a loaded machine.
    const Clock::time_point start = Clock::now();
    for (long seq = 0; seq < count; ++seq) {
        for (size_t i = 0; i < reals; ++i) {
            if (!realSent[i] && double(seq) / phase.perSecond >= phase.reals[i].atS) {
                sendReal(i, seq);
            }
        }
        const Kind kind = phase.mix != nullptr ? phase.mix[seq % 20] : Kind::Check;
        std::string datagram;
        switch (kind) {
            case Kind::Check: datagram = Check(answers.Port(), seq); break;
            case Kind::Podcast:
                datagram = "<Do:Podcast><EmissionId:NOSUCH" + std::to_string(seq % 100000) +
                           "><NoStation:1>";
                break;
            case Kind::Unknown: datagram = UnknownEmission(seq); break;
            case Kind::Copy: datagram = NearCopy(seq); break;
            case Kind::Song: datagram = UnheldSong(seq); break;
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
        if (seq == count / 2) {
            figures.rssMidKb = StatusKb(pid, "VmRSS");
            figures.midAt = Clock::now();
        }
        if (seq % 10 == 9) {
            std::this_thread::sleep_until(
                start + std::chrono::microseconds((seq + 1) * 1000000 / phase.perSecond));
        }
    }
    // Those due after the flood.
    for (size_t i = 0; i < reals; ++i) {
        if (realSent[i]) continue;
        std::this_thread::sleep_until(start +
                                      std::chrono::microseconds(long(phase.reals[i].atS * 1e6)));
        sendReal(i, count);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kGraceMs));
    answers.Stop();
    figures.load = LoadAverage();
    const Clock::time_point watchEnd = Clock::now() + std::chrono::seconds(kStartWatchS);
    const auto allStarted = [&] {
        return std::all_of(realOver.begin(), realOver.end(),
                           [](const std::atomic<bool>& over) { return over.load(); });
    };
    while (!allStarted() && Clock::now() < watchEnd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stopWatching = true;
    watcher.join();
    for (size_t i = 0; i < reals; ++i) {
        figures.realStartS.push_back(
            realStarted[i] ? std::chrono::duration<double>(realStartedAt[i] - realSentAt[i]).count()
                           : -1);
    }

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
    figures.publications =
        LinesSince(logBefore, root, {"UL: Update Publication Date to: ", "ArticleId: ART00001"});
    figures.queueFull = LinesSince(logBefore, root, {"UDP: Queue full"});
    figures.couldHaveWorked = CouldHaveWorkedSince(logBefore, root);
    for (const RealCommand& real : phase.reals) {
        figures.realNamed.push_back(
            LinesSince(logBefore, root, {"UDP: Queue full (", "): dropped: " + real.text}) > 0);
    }
    figures.rssAfterKb = StatusKb(pid, "VmRSS");
    figures.afterAt = Clock::now();
    return figures;
}

namespace {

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
    // The mixes are held to the check targets; every phase to the log's.
    const bool mixed = phase.mix != nullptr;
    const bool checksMet = !mixed || (lost == 0 && p99 >= 0 && p99 <= kTargetP99Ms);
    std::printf("%-18s %6d %9ld %8ld %8ld %6ld %9.2f %9.2f %8ld %9.3f  %-6s %-6s  %s\n", phase.name,
                phase.perSecond, f.datagrams, f.checks, answered, lost, Percentile(f.ms, 0.5), p99,
                f.drops, log, mixed ? Verdict(checksMet) : "-",
                Verdict(log <= kTargetLogMbPerMinute), f.load.constData());
}

void PrintLog(const Phase& phase, const Figures& f) {
    const auto perMinute = [&f](qint64 bytes) { return MbPerMinute(bytes, f.seconds); };
    std::printf("%-18s %6d %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f\n", phase.name,
                phase.perSecond, perMinute(f.log.Total()), perMinute(f.log.arrivals),
                perMinute(f.log.replies), perMinute(f.log.counts), perMinute(f.log.commands),
                perMinute(f.log.reports), perMinute(f.log.other));
}

// The real commands of a phase: when each left and how long it waited to start, and what the
// copies of the first emission's command published meanwhile.
void PrintReals(const Phase& phase, const Figures& f) {
    for (size_t i = 0; i < phase.reals.size(); ++i) {
        const double startS = f.realStartS[i];
        char start[32];
        if (startS >= 0) {
            std::snprintf(start, sizeof start, "%.2f", startS);
        } else if (f.realNamed[i] || phase.reals[i].dropped) {
            std::snprintf(start, sizeof start, "dropped");
        } else {
            std::snprintf(start, sizeof start, "> %d", kStartWatchS);
        }
        // One sent with the queue full is lost as every other command there: the log names it
        // whole, or counts it past the naming's budget.
        const char* verdict = Verdict(startS >= 0 && startS <= kTargetStartS);
        if (startS < 0 && phase.reals[i].dropped) verdict = f.realNamed[i] ? "named" : "counted";
        std::printf("%-18s %-36s %9.1f %10s  %-6s\n", phase.name, phase.reals[i].text.c_str(),
                    phase.reals[i].atS, start, verdict);
    }
    std::printf(
        "%-18s publications of ART00001 by the copies: %ld; \"UDP: Queue full\" lines: %ld; "
        "drops counted as could have worked: %ld\n",
        phase.name, f.publications, f.queueFull, f.couldHaveWorked);
}

// The program's resident memory as each phase began, halfway through its flood and once it was
// over, and its growth a minute over the second half: what the first work of a kind loads (a
// library, a first publication's buffers) comes once, what a flood would keep grows on.
void PrintMemory(const Phase& phase, const Figures& f) {
    const double minutes = std::chrono::duration<double>(f.afterAt - f.midAt).count() / 60.0;
    const auto mb = [](long kb) { return double(kb) / 1024; };
    std::printf("%-18s %6d %10.1f %10.1f %10.1f %12.2f\n", phase.name, phase.perSecond,
                mb(f.rssBeforeKb), mb(f.rssMidKb), mb(f.rssAfterKb),
                (mb(f.rssAfterKb) - mb(f.rssMidKb)) / minutes);
}

}  // namespace

// The phases' figures, then what the day's log grew by in each, then the real commands sent.
void PrintPhases(const std::vector<std::pair<Phase, Figures>>& results) {
    std::printf("%-18s %6s %9s %8s %8s %6s %9s %9s %8s %9s  %-6s %-6s  %s\n", "phase", "rate/s",
                "sent", "checks", "answered", "lost", "median ms", "p99 ms", "k.drops",
                "log MB/min", "checks", "log", "load average at the end");
    for (const auto& [phase, figures] : results) Print(phase, figures);
    std::printf(
        "\nthe day's log grew by, MB a minute:\n%-18s %6s %10s %10s %10s %10s %10s %10s %10s\n",
        "phase", "rate/s", "all", "arrivals", "replies", "counts", "commands", "reports", "other");
    for (const auto& [phase, figures] : results) PrintLog(phase, figures);
    bool heading = false;
    for (const auto& [phase, figures] : results) {
        if (phase.reals.empty()) continue;
        if (!heading) {
            std::printf(
                "\nreal commands amid the flood; target: each starts within %.0f s\n"
                "%-18s %-36s %9s %10s  %-6s\n",
                kTargetStartS, "phase", "command", "sent at s", "start s", "start");
            heading = true;
        }
        PrintReals(phase, figures);
    }
    std::printf(
        "\nthe program's resident memory, MB, and its growth over the second half of each "
        "flood:\n%-18s %6s %10s %10s %10s %12s\n",
        "phase", "rate/s", "start", "halfway", "end", "growth/min");
    for (const auto& [phase, figures] : results) PrintMemory(phase, figures);
}

namespace {

QueueFigures RunQueuePhase(const QueuePhase& phase, int row, const QString& root, qint64 pid) {
    QueueFigures figures;
    const double cpuBefore = CpuMs(pid);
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
    const double cpuAfter = CpuMs(pid);
    if (cpuBefore >= 0 && cpuAfter >= 0) figures.cpuMs = cpuAfter - cpuBefore;
    figures.log = GrowthSince(logBefore, root);
    figures.publications =
        LinesSince(logBefore, root, {"UL: Update Publication Date to: ", "ArticleId: ART00001"});
    if (phase.after) phase.after(root);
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
    std::printf(
        "%-20s %6d %5d %8ld %8ld %8ld %6ld %9.2f %9.2f %10s %6ld %10.3f  %-6s %-6s %-6s  %s\n",
        phase.name, phase.commandsPerSecond, phase.seconds, f.commands, f.checks, answered, lost,
        Percentile(f.ms, 0.5), p99, start, f.publications, log, Verdict(startMet),
        Verdict(checksMet), Verdict(log <= kTargetLogMbPerMinute), f.load.constData());
}

void PrintQueueLog(const QueuePhase& phase, const QueueFigures& f) {
    const auto perMinute = [&](qint64 bytes) { return MbPerMinute(bytes, phase.seconds); };
    std::printf("%-20s %6d %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f\n", phase.name,
                phase.commandsPerSecond, perMinute(f.log.Total()), perMinute(f.log.arrivals),
                perMinute(f.log.replies), perMinute(f.log.counts), perMinute(f.log.commands),
                perMinute(f.log.reports), perMinute(f.log.other));
}

}  // namespace

QueueResults RunQueuePhases(const std::vector<QueuePhase>& phases, int row, const QString& root,
                            qint64 pid) {
    QueueResults results;
    for (const QueuePhase& phase : phases) {
        if (phase.before && !phase.before(root)) continue;
        std::fprintf(stderr, "udp_flood_bench: %s, %d s\n", phase.name, phase.seconds);
        results.emplace_back(phase, RunQueuePhase(phase, row, root, pid));
    }
    return results;
}

void PrintQueuePhases(const QueueResults& results) {
    if (results.empty()) return;
    std::printf(
        "\ncommands that keep coming with a real command among them, %d checks a second between; "
        "targets: the real command starts within %.0f s, no check lost, 99 %% answered within "
        "%.0f ms, the day's log within %.0f MB a minute; publ.: publications of ART00001 by the "
        "flood's commands\n",
        results.front().first.checksPerSecond, kTargetStartS, kTargetP99Ms, kTargetLogMbPerMinute);
    std::printf("%-20s %6s %5s %8s %8s %8s %6s %9s %9s %10s %6s %10s  %-6s %-6s %-6s  %s\n",
                "phase", "cmd/s", "s", "commands", "checks", "answered", "lost", "median ms",
                "p99 ms", "start s", "publ.", "log MB/min", "start", "checks", "log",
                "load average at the end");
    for (const auto& [phase, figures] : results) PrintQueue(phase, figures);
    std::printf(
        "\nthe day's log grew by, MB a minute:\n%-20s %6s %10s %10s %10s %10s %10s %10s %10s\n",
        "phase", "cmd/s", "all", "arrivals", "replies", "counts", "commands", "reports", "other");
    for (const auto& [phase, figures] : results) PrintQueueLog(phase, figures);
    std::printf(
        "\nwhat a command of the flood cost: the real command's wait by command sent before it, "
        "and the program's processor time over the phase by command of the flood:\n%-20s %10s "
        "%10s %14s %14s\n",
        "phase", "ahead", "start s", "wait ms/cmd", "CPU ms/cmd");
    for (const auto& [phase, figures] : results) {
        const long ahead =
            std::min(figures.commands, long(phase.realAtS * phase.commandsPerSecond));
        char wait[32] = "-";
        if (ahead > 0 && figures.startS >= 0) {
            std::snprintf(wait, sizeof wait, "%.2f", figures.startS * 1000 / double(ahead));
        }
        char cpu[32] = "-";
        if (figures.commands > 0 && figures.cpuMs >= 0) {
            std::snprintf(cpu, sizeof cpu, "%.2f", figures.cpuMs / double(figures.commands));
        }
        std::printf("%-20s %10ld %10.2f %14s %14s\n", phase.name, ahead, figures.startS, wait, cpu);
    }
}

}  // namespace UdpFlood
