// Round trip of the liveness check "<Do:Check>" to the main program on a demo site, on 127.0.0.1:
// idle, while a flood of junk, commands and checks to closed ports hits every receive row, and
// after the flood; beside a bare UDP echo's round trip on 127.0.0.1 as the reference.
// Usage: udp_check_bench [checks] [flood per second]
//        (defaults 1000 checks a phase, 5000 datagrams a second; run by hand, never by the tests)
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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

using UdpBench::FreePort;
using UdpBench::Socket;
using UdpBench::SocketDrops;

constexpr int kRows = 9;
// A check not answered within this is counted lost.
constexpr int kReplyTimeoutMs = 1000;

// The reference: a thread that sends every datagram back where it came from.
class Echo {
public:
    Echo() : socket_(200), thread_([this] { Run(); }) {}
    ~Echo() {
        stop_ = true;
        thread_.join();
    }
    int Port() const { return socket_.Port(); }

private:
    void Run() {
        std::string bytes;
        int from = 0;
        while (!stop_) {
            if (socket_.Receive(bytes, &from)) socket_.Send(from, bytes);
        }
    }
    Socket socket_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Figures {
    std::vector<double> ms;
    int lost = 0;
};

// count round trips from a fresh socket to port; reply(id) is what must come back.
template <class Message, class Reply>
Figures RoundTrips(int port, int count, Message message, Reply reply, int spacingUs = 0) {
    Socket client(kReplyTimeoutMs);
    Figures figures;
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        const std::string expected = reply(i);
        const auto start = std::chrono::steady_clock::now();
        client.Send(port, message(client.Port(), i));
        bool answered = false;
        // Late replies to earlier checks are passed over.
        while (!answered && client.Receive(bytes)) answered = bytes == expected;
        const auto end = std::chrono::steady_clock::now();
        if (answered) {
            figures.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        } else {
            ++figures.lost;
        }
        if (spacingUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(spacingUs));
    }
    std::sort(figures.ms.begin(), figures.ms.end());
    return figures;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return -1;
    const size_t rank = size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

void Print(const char* phase, const Figures& f) {
    std::printf("%-36s %10.3f %10.3f %8d\n", phase, Percentile(f.ms, 0.5), Percentile(f.ms, 0.99),
                f.lost);
}

std::string Check(int replyPort, int id) {
    return "<Do:Check><Address:127.0.0.1><NoPort:" + std::to_string(replyPort) +
           "><Id:" + std::to_string(id) + ">";
}

std::string CheckReply(int id) {
    return "<Check:" + std::to_string(id) + ">";
}

// Junk, commands and checks whose reply port is closed, to every row, perSecond datagrams a
// second until stopped.
// sent counts every datagram, shown those that are not blank (the program logs each of them).
void Flood(const std::vector<int>& rows, int perSecond, std::atomic<bool>& stop,
           std::atomic<long>& sent, std::atomic<long>& shown) {
    Socket program(kReplyTimeoutMs);
    std::mt19937 random(7);
    const int closed = FreePort();
    auto bytes = [&random](size_t count) {
        std::string text(count, '\0');
        for (char& c : text) c = char(random());
        return text;
    };
    // Paced against the clock rather than by fixed sleeps, which a loaded machine stretches: the
    // rate asked is the rate sent.
    const auto start = std::chrono::steady_clock::now();
    for (long seq = 0; !stop; ++seq) {
        const int row = rows[size_t(seq % kRows)];
        switch (seq % 7) {
            case 0: program.Send(row, "<Do:Flood><Seq:" + std::to_string(seq) + ">"); break;
            case 1: program.Send(row, {}); break;
            case 2: program.Send(row, "<Do:Check"); break;
            case 3: program.Send(row, Check(closed, int(seq))); break;
            case 4: program.Send(row, bytes(seq % 700 == 4 ? 60000 : 200)); break;
            case 5: program.Send(row, "\r\n<Do:Check>\r\n"); break;
            default: program.Send(row, "<"); break;
        }
        ++sent;
        if (seq % 7 != 1) ++shown;
        if (seq % 10 == 9) {
            std::this_thread::sleep_until(
                start + std::chrono::microseconds((seq + 1) * 1000000 / perSecond));
        }
    }
}

// The day files of the program's log under root: how many "UDP: Data arrival:" lines they hold,
// and how many flood commands appear in more than one of them.
struct LogCount {
    long arrivals = 0;
    long repeated = 0;
};

LogCount CountLoggedArrivals(const QString& root) {
    LogCount count;
    std::map<long, int> seen;
    static const QRegularExpression seq(
        QStringLiteral("UDP: Data arrival: <Do:Flood><Seq:(\\d+)>"));
    QDirIterator files(root, {QStringLiteral("*.Log")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.contains("UDP: Data arrival: ")) continue;
            ++count.arrivals;
            const QRegularExpressionMatch match = seq.match(QString::fromLatin1(line));
            if (match.hasMatch() && ++seen[match.captured(1).toLong()] == 2) ++count.repeated;
        }
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int checks = argc > 1 ? std::max(10, atoi(argv[1])) : 1000;
    const int perSecond = argc > 2 ? std::max(100, atoi(argv[2])) : 5000;

    QTemporaryDir root;
    if (!root.isValid()) return 1;
    const QString runtime = root.path() + QStringLiteral("/run");
    std::vector<int> rows;
    for (int i = 0; i < kRows; ++i) rows.push_back(FreePort());
    QProcess zunder;
    if (!UdpBench::StartOnDemoSite(zunder, root.path(), rows)) return 1;

    Figures reference;
    Figures idle;
    Figures during;
    Figures after;
    std::atomic<long> shown{0};
    {
        // The echo sends the check back as it is: the check is its own reply.
        Echo echo;
        reference = RoundTrips(
            echo.Port(), checks, [](int, int id) { return Check(0, id); },
            [](int id) { return Check(0, id); });
    }
    std::fprintf(stderr, "udp_check_bench: idle\n");
    idle = RoundTrips(rows[0], checks, Check, CheckReply);
    std::fprintf(stderr, "udp_check_bench: during a flood\n");
    {
        std::atomic<bool> stop{false};
        std::atomic<long> sent{0};
        std::thread flood(Flood, std::cref(rows), perSecond, std::ref(stop), std::ref(sent),
                          std::ref(shown));
        const auto start = std::chrono::steady_clock::now();
        // Checks spaced out, so that the flood goes on for the whole phase.
        during = RoundTrips(rows[4], checks, Check, CheckReply, 5000);
        stop = true;
        flood.join();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("flood: %ld datagrams to the %d rows in %.1f s\n", sent.load(), kRows, seconds);
    }
    // The rows read what the flood left in their sockets; then the program is idle again.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::fprintf(stderr, "udp_check_bench: after the flood\n");
    after = RoundTrips(rows[0], checks, Check, CheckReply);

    const long drops = SocketDrops(rows);
    AskToClose(runtime);
    if (!zunder.waitForFinished(UdpBench::kWaitMs)) zunder.kill();
    // Every datagram that reached the program and is not blank has its one line in the log.
    const LogCount logged = CountLoggedArrivals(root.path());

    std::printf("\"<Do:Check>\" round trip on 127.0.0.1, %d checks a phase\n", checks);
    std::printf("%-36s %10s %10s %8s\n", "phase", "median ms", "p99 ms", "lost");
    Print("bare UDP echo (reference)", reference);
    Print("KX7_Zunder idle", idle);
    Print("KX7_Zunder during a flood", during);
    Print("KX7_Zunder after the flood", after);
    std::printf(
        "log: %ld \"UDP: Data arrival:\" lines for %ld datagrams not blank sent "
        "(%ld of the flood, %d checks); %ld flood commands logged more than once; the "
        "program's sockets dropped %ld datagrams\n",
        logged.arrivals, shown.load() + 3L * checks, shown.load(), 3 * checks, logged.repeated,
        drops);
    return 0;
}
