// What the phases of the UDP flood benchmark share: the datagrams they send, the two measured runs
// and their tables. A flood over receive rows (a cycle of kinds of datagram at a steady rate, real
// commands among them at chosen times): the checks answered and their round trip, the kernel's
// drops on the rows, the day's log's growth by kind of line and when each real command started.
// Commands that keep coming on one row, checks between them and a real command among them: when
// the real one started, the checks, what the copies published and the log's growth. Each beside
// its target.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace UdpFlood {

using Clock = std::chrono::steady_clock;

// Targets on this machine: no check of the mix lost, the round trip's p99 within this, and the
// day's log growing no faster than this under any phase.
constexpr double kTargetP99Ms = 20;
constexpr double kTargetLogMbPerMinute = 2;
// A real command sent amid a flood starts within this.
constexpr double kTargetStartS = 30;
// The longest a real command is watched for once the flood is over.
constexpr int kStartWatchS = 120;

// What a flood sends, slot by slot of a cycle of 20: checks, podcast commands naming an emission
// that does not exist, datagrams of junk, of 60 KB, checks whose reply cannot leave (their
// "<NoPort:" taking the values "abc", "0" and "99999" in turn), commands for emissions that do not
// exist (each different), near-copies of a real command and commands for songs that no article
// holds (each different: the look at their arrival passes them).
enum class Kind { Check, Podcast, Junk, Big, BadPort, Unknown, Copy, Song };

// The mix: in every 20 datagrams, 5 checks, 4 podcast commands, 4 datagrams of junk, one of 60 KB
// and 6 checks whose reply cannot leave.
inline constexpr Kind kMix[20] = {
    Kind::Check,   Kind::BadPort, Kind::Podcast, Kind::Junk,  Kind::BadPort,
    Kind::Check,   Kind::Podcast, Kind::BadPort, Kind::Junk,  Kind::Check,
    Kind::BadPort, Kind::Podcast, Kind::Junk,    Kind::Check, Kind::BadPort,
    Kind::Big,     Kind::Podcast, Kind::BadPort, Kind::Junk,  Kind::Check,
};

// The demo site's real commands: its two emissions, and the article of the first.
inline const std::string kFirstEmission = "<Do:Podcast><EmissionId:POD00001>";
inline const std::string kSecondEmission = "<Do:Podcast><EmissionId:POD00002>";
inline const std::string kFirstArticle = "<Do:Podcast><ArticleId:ART00001>";

// Copy number n of the first emission's command, in one of the shapes that do its very work:
// an unknown tag, the tags in other letter cases, blanks around the tags and inside the value,
// a text before the first tag and an article id that the emission search does not read.
std::string NearCopy(long n);

// A command for an emission that the demo's base does not hold, a new one each time.
std::string UnknownEmission(long n);

// A command for a song that no article of the demo's base holds, a new one each time.
std::string UnheldSong(long n);

// A field of /proc/<pid>/status in kB ("VmHWM").
long StatusKb(qint64 pid, const char* field);
// The processor time the process has used, in ms; -1 when it cannot be read.
double CpuMs(qint64 pid);

QByteArray LoadAverage();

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

// A real command sent during a phase, atS after its start (past the phase's end: after it).
struct RealCommand {
    std::string text;
    double atS;
    // Sent while the queue is full of commands that may work: it is dropped as they are, which
    // the log says by naming it or counting it. It has no start to wait for.
    bool dropped = false;
};

// A flood over the receive rows, the datagrams going to the rows in turn.
struct Phase {
    const char* name;
    const Kind* mix;  // its cycle of 20, or none: checks only
    int perSecond;
    std::vector<RealCommand> reals;
    int seconds = 0;  // its own length, said in its progress line; 0: the run's length of a phase
    // Commands sent to the first row before the flood begins (fill(0) to fill(fills - 1)), at a
    // pace the row's socket holds: to fill the queue, say.
    long fills = 0;
    std::function<std::string(long)> fill = nullptr;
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
    std::vector<bool> realNamed;     // by real command: named whole as dropped, the queue full
    long publications = 0;           // of the first emission's article, its copies' work
    long queueFull = 0;              // "UDP: Queue full" lines
    long couldHaveWorked = 0;        // drops counted as such by the rows' count lines
    long rssBeforeKb = -1;           // the program's resident memory as the flood began,
    long rssMidKb = -1;              // halfway through it,
    long rssAfterKb = -1;            // and once it was over and the log settled
    Clock::time_point midAt;
    Clock::time_point afterAt;
};

// A flood on the rows of the program of process pid, whose site is root.
Figures Run(const Phase& phase, int seconds, const std::vector<int>& rows, const QString& root,
            qint64 pid);

// The phases' figures, then what the day's log grew by in each, then the real commands sent.
void PrintPhases(const std::vector<std::pair<Phase, Figures>>& results);

// Commands that keep coming on one row, with checks between them, and a real command among them;
// how long the real one waits to start.
struct QueuePhase {
    const char* name;
    int seconds;
    int commandsPerSecond;
    int checksPerSecond;
    std::function<std::string(long)> command;  // the flood's command number n
    std::string real;
    double realAtS;  // when the real command leaves; past the flood's end: right after it
    // Called with the site's root before the flood, to make the site as the phase needs it (false,
    // said on stderr, leaves the phase out), and after it, to put the site back.
    std::function<bool(const QString& root)> before = nullptr;
    std::function<void(const QString& root)> after = nullptr;
};

struct QueueFigures {
    long commands = 0;
    long checks = 0;
    std::vector<double> ms;  // round trips of the answered checks, sorted
    double startS = -1;      // from the real command's send to its start; -1: not seen
    LogGrowth log;           // over the phase, the real command's publication included
    QByteArray load;
    long publications = 0;  // of the first emission's article, by the flood's copies
    double cpuMs = -1;      // the program's processor time over the phase
};

using QueueResults = std::vector<std::pair<QueuePhase, QueueFigures>>;

// On the program of process pid.
QueueResults RunQueuePhases(const std::vector<QueuePhase>& phases, int row, const QString& root,
                            qint64 pid);

void PrintQueuePhases(const QueueResults& results);

}  // namespace UdpFlood
