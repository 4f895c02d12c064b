// A mixed flood on one receive row of the main program (demo site, 127.0.0.1), beside the same
// rate of liveness checks alone as the reference: in every 20 datagrams, 5 checks, 4 podcast
// commands naming an emission that does not exist, 4 datagrams of junk, one of 60 KB and 6 checks
// whose reply cannot leave, their "<NoPort:" taking the values "abc", "0" and "99999" in turn (so
// the faults carry values of the datagram and take turns); then checks alone at a high rate. For
// each phase: the checks answered and lost, the round trip of the answers, the datagrams the
// kernel dropped on the row before the program read them, and how fast the day's log grew, by
// kind of line, each beside its target. Then three floods of commands with a real command among
// them, checks between: commands for emissions that do not exist at 500 a second with the real
// one 5 s in, one command repeated at 100 a second followed by another, and near-copies of that
// command (an unknown tag, other letter cases, blanks, a text before the first tag, an id the
// search does not read) at 100 a second followed by another; for each, the time until the real
// command starts, what the flood's copies published and how fast the day's log grew, beside their
// targets. Then the same mix at the same rates spread over the nine receive rows of a program of
// its own, datagram by datagram, whose log the rows share; and last, on those rows at 5000 a
// second, a mix of a quarter checks, commands for emissions that do not exist (each different),
// near-copies of a real command, junk and 60 KB datagrams, with another real command sent in the
// middle and a third a second after the flood: when each starts, beside its target. The demo's
// FTP server is started on 127.0.0.1:2121 when nothing listens there, so that the real commands
// publish whole (run it in a network namespace of its own when others use that port).
// Usage: udp_flood_bench [seconds a phase] [rate of the checks-only phase] [mix rates ...]
//                        [--unknown=seconds] [--repeat=seconds] [--nearcopies=seconds]
//                        [--realmix=seconds]
//        (defaults 120 s, 30000 a second, mixes at 2000 and 5000 a second, 60 s of commands for
//        unknown emissions, 10 s of a repeated command, 10 s of near-copies, 300 s of the mix with
//        real commands; run by hand, never by the tests)
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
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
// A real command sent amid a flood starts within this.
constexpr double kTargetStartS = 30;
// The longest a real command is watched for once the flood is over.
constexpr int kStartWatchS = 120;

// What the mix sends, slot by slot of a cycle of 20.
enum class Kind { Check, Podcast, Junk, Big, BadPort, Unknown, Copy };
constexpr Kind kMix[20] = {
    Kind::Check,   Kind::BadPort, Kind::Podcast, Kind::Junk,  Kind::BadPort,
    Kind::Check,   Kind::Podcast, Kind::BadPort, Kind::Junk,  Kind::Check,
    Kind::BadPort, Kind::Podcast, Kind::Junk,    Kind::Check, Kind::BadPort,
    Kind::Big,     Kind::Podcast, Kind::BadPort, Kind::Junk,  Kind::Check,
};
const char* const kBadPorts[] = {"abc", "0", "99999"};
// The mix with real commands among them: a quarter checks, commands for emissions that do not
// exist (each different), near-copies of a real command, bytes that are not text and 60 KB
// datagrams.
constexpr Kind kRealMix[20] = {
    Kind::Check,   Kind::Unknown, Kind::Copy, Kind::Junk,    Kind::Unknown,
    Kind::Check,   Kind::Unknown, Kind::Copy, Kind::Junk,    Kind::Check,
    Kind::Unknown, Kind::Copy,    Kind::Junk, Kind::Check,   Kind::Unknown,
    Kind::Big,     Kind::Copy,    Kind::Junk, Kind::Unknown, Kind::Check,
};

// The rate of that mix over the nine receive rows.
constexpr int kRealMixRate = 5000;

// The demo site's real commands: its two emissions, and the article of the first.
const std::string kFirstEmission = "<Do:Podcast><EmissionId:POD00001>";
const std::string kSecondEmission = "<Do:Podcast><EmissionId:POD00002>";
const std::string kFirstArticle = "<Do:Podcast><ArticleId:ART00001>";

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

// The lines added to the day's log since before that hold each of needles, all together.
long LinesSince(const std::map<QString, qint64>& before, const QString& root,
                std::initializer_list<const char*> needles) {
    long lines = 0;
    for (const auto& [path, size] : LogFiles(root)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        if (const auto known = before.find(path); known != before.end()) file.seek(known->second);
        for (const QByteArray& line : file.readAll().split('\n')) {
            lines += std::all_of(needles.begin(), needles.end(),
                                 [&line](const char* needle) { return line.contains(needle); });
        }
    }
    return lines;
}

// A real command sent during a phase, atS after its start (past the phase's end: after it).
struct RealCommand {
    std::string text;
    double atS;
};

struct Phase {
    const char* name;
    const Kind* mix;  // its cycle of 20, or none: checks only
    int perSecond;
    std::vector<RealCommand> reals;
};

struct Figures {
    long datagrams = 0;
    long checks = 0;
    std::vector<double> ms;  // round trips of the answered checks, sorted
    long drops = 0;
    LogGrowth log;
    int seconds = 0;
    QByteArray load;                 // /proc/loadavg at the phase's end
    std::vector<double> realStartS;  // by real command: from its send to its start; -1: not seen
    long publications = 0;           // of the first emission's article, its copies' work
    long queueFull = 0;              // "UDP: Queue full" lines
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

    // The real commands: when each left, and when the log showed its start, watched on a thread of
    // their own.
    const size_t reals = phase.reals.size();
    std::vector<StartWatch> watches;
    for (const RealCommand& real : phase.reals) watches.emplace_back(root, real.text);
    std::vector<Clock::time_point> realSentAt(reals);
    std::vector<Clock::time_point> realStartedAt(reals);
    std::vector<std::atomic<bool>> realSent(reals);
    std::vector<std::atomic<bool>> realStarted(reals);
    std::atomic<bool> stopWatching{false};
    std::thread watcher([&] {
        while (!stopWatching) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (size_t i = 0; i < reals; ++i) {
                if (!realSent[i] || realStarted[i] || !watches[i].Seen()) continue;
                realStartedAt[i] = Clock::now();
                realStarted[i] = true;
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
        return std::all_of(realStarted.begin(), realStarted.end(),
                           [](const std::atomic<bool>& started) { return started.load(); });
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
        } else {
            std::snprintf(start, sizeof start, "> %d", kStartWatchS);
        }
        std::printf("%-18s %-36s %9.1f %10s  %-6s\n", phase.name, phase.reals[i].text.c_str(),
                    phase.reals[i].atS, start, Verdict(startS >= 0 && startS <= kTargetStartS));
    }
    std::printf(
        "%-18s publications of ART00001 by the copies: %ld; \"UDP: Queue full\" lines: %ld\n",
        phase.name, f.publications, f.queueFull);
}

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
}

// The mix at each rate spread over the nine receive rows of a program of its own, started once the
// first has ended, beside the same targets: the rows share the log's one budget, so the log grows
// no faster than under the mix on one row.
bool RunMixOverAllRows(int seconds, const std::vector<int>& rates, int realMixSeconds) {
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
        const Phase phase{"mix, 9 rows", kMix, rate, {}};
        std::fprintf(stderr, "udp_flood_bench: %s at %d a second\n", phase.name, rate);
        results.emplace_back(phase, Run(phase, seconds, rows, root.path()));
    }
    // Last: its real commands publish, which the phases above would measure. The second emission
    // in the middle, and the first one's article a second after the flood.
    if (realMixSeconds > 0) {
        const Phase phase{
            "mix + real, 9 rows",
            kRealMix,
            kRealMixRate,
            {{kSecondEmission, realMixSeconds / 2.0}, {kFirstArticle, realMixSeconds + 1.0}}};
        std::fprintf(stderr, "udp_flood_bench: %s at %d a second, %d s\n", phase.name,
                     phase.perSecond, realMixSeconds);
        results.emplace_back(phase, Run(phase, realMixSeconds, rows, root.path()));
    }
    AskToClose(root.path() + QStringLiteral("/run"));
    if (!zunder.waitForFinished(UdpBench::kWaitMs)) zunder.kill();

    std::printf(
        "\nthe same mix spread over the %d receive rows, %d s a phase, then the mix with real "
        "commands, %d s; load average %s before, %s after\n"
        "targets: no check lost, 99 %% answered within %.0f ms, the day's log within %.0f MB a "
        "minute\n",
        kRows, seconds, realMixSeconds, loadBefore.constData(), LoadAverage().constData(),
        kTargetP99Ms, kTargetLogMbPerMinute);
    PrintPhases(results);
    return true;
}

// The queue's floods: commands that keep coming, with checks between them, and a real command
// among them; how long the real one waits to start.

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
    long publications = 0;  // of the first emission's article, by the flood's copies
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
    figures.publications =
        LinesSince(logBefore, root, {"UL: Update Publication Date to: ", "ArticleId: ART00001"});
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

// The floods, seconds long each.
std::vector<QueuePhase> QueuePhases(int unknownSeconds, int repeatSeconds, int nearSeconds) {
    std::vector<QueuePhase> phases;
    if (unknownSeconds > 0) {
        // Emission ids the demo site does not hold, a new one each time.
        phases.push_back(QueuePhase{"unknown + real", unknownSeconds, 500, 100, UnknownEmission,
                                    kFirstEmission, std::min(5.0, unknownSeconds / 2.0)});
    }
    if (repeatSeconds > 0) {
        phases.push_back(QueuePhase{"repeat + other", repeatSeconds, 100, 100,
                                    [](long) { return kFirstEmission; }, kSecondEmission,
                                    double(repeatSeconds)});
    }
    // Texts that differ, each doing the very work of the first emission's command.
    if (nearSeconds > 0) {
        phases.push_back(QueuePhase{"near-copies + other", nearSeconds, 100, 100, NearCopy,
                                    kSecondEmission, double(nearSeconds)});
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
        NamedArgument(argc, argv, "unknown", 60), NamedArgument(argc, argv, "repeat", 10),
        NamedArgument(argc, argv, "nearcopies", 10));
    const int realMixSeconds = NamedArgument(argc, argv, "realmix", 300);
    if (rates.empty()) rates = {2000, 5000};

    const DemoFtpServer ftp;
    QTemporaryDir root;
    if (!root.isValid()) return 1;
    const int row = UdpBench::FreePort();
    QProcess zunder;
    if (!UdpBench::StartOnDemoSite(zunder, root.path(), {row})) return 1;

    std::vector<Phase> phases;
    for (int rate : rates) {
        phases.push_back(Phase{"checks only", nullptr, rate, {}});
        phases.push_back(Phase{"mix", kMix, rate, {}});
    }
    phases.push_back(Phase{"checks only", nullptr, checksOnly, {}});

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
        "UDP flood on one receive row on 127.0.0.1, %d s a phase; load average %s before, %s "
        "after; %s\n"
        "targets: the mix loses no check and answers 99 %% within %.0f ms; the day's log grows "
        "by %.0f MB a minute at most under any phase\n",
        seconds, loadBefore.constData(), LoadAverage().constData(), ftp.Note(), kTargetP99Ms,
        kTargetLogMbPerMinute);
    PrintPhases(results);
    PrintQueuePhases(queueResults);
    std::printf("peak RSS of the program: %.1f MB\n", double(peakKb) / 1024);
    std::fflush(stdout);
    return RunMixOverAllRows(seconds, rates, realMixSeconds) ? 0 : 1;
}
