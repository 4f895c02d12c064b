// Floods of ten thousand datagrams on 127.0.0.1 (commands, malformed tags, empty and 64 KiB
// datagrams, bytes of every value) from a program of the suite running beside the options dialog:
// the dialog keeps answering checks throughout, every command either runs (its lines written or,
// past the rows' budget, counted) or, past the queue's bound, is logged or counted as dropped, no
// row is left deaf, and no log line outgrows the cut of outside text. Commands that keep coming
// hold a real one back no longer than a run or two, with the program's own pause: those refused at
// once take none, and copies of one command do not pile up.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHash>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "state/program_state.h"
#include "support/hook_scope.h"
#include "support/udp_peer.h"

namespace {

using namespace UdpTest;

constexpr int kDatagrams = 10000;
// The first part is sent while the database is not open: the queue fills up to its bound.
constexpr int kHeldPart = 2000;
// A check after every batch: its reply proves the batch was read, so the socket's buffer never
// overflows and every datagram reaches the program. A batch holds at most one datagram of the
// largest size (the buffer holds about three).
constexpr int kBatch = 20;
constexpr int kLargestDatagram = 65507;

// The suite's program: a plain socket of its own thread, so it sends while the dialog works.
class SuiteProgram {
public:
    SuiteProgram() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in self = Address(0);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&self), sizeof self), 0)
            << std::strerror(errno);
        socklen_t length = sizeof self;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&self), &length);
        port_ = ntohs(self.sin_port);
        const timeval wait{10, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~SuiteProgram() { close(fd_); }
    SuiteProgram(const SuiteProgram&) = delete;
    SuiteProgram& operator=(const SuiteProgram&) = delete;

    int Port() const { return port_; }
    void Send(int port, const std::string& bytes) {
        const sockaddr_in to = Address(port);
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    }
    // The next datagram, or "<timed out>" after 10 s.
    std::string Receive() {
        std::string buffer(kLargestDatagram, '\0');
        const ssize_t n = recv(fd_, buffer.data(), buffer.size(), 0);
        return n < 0 ? std::string("<timed out>") : buffer.substr(0, size_t(n));
    }

private:
    static sockaddr_in Address(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    int fd_;
    int port_ = 0;
};

// What the flood sent and saw, shared with the test's thread.
struct Flood {
    std::atomic<bool> heldPartSent{false};
    std::atomic<bool> released{false};
    std::atomic<bool> done{false};
    std::atomic<int> checksAnswered{0};
    std::string firstWrongReply;  // written by the sender, read once it is done
    std::vector<int> commands;    // the sequence numbers of the datagrams that must queue
    int commandsWhileHeld = 0;
};

std::string Marker(int seq) {
    return "<Seq:" + std::to_string(seq) + ">";
}

// Datagram number seq: a check at the end of each batch, else one of the kinds below.
std::string Datagram(int seq, int replyPort, std::mt19937& random, bool& isCommand) {
    auto bytes = [&random](size_t count, int low, int high) {
        std::uniform_int_distribution<int> value(low, high);
        std::string text(count, '\0');
        for (char& c : text) c = char(value(random));
        return text;
    };
    const std::string check = "<Do:Check><Address:127.0.0.1><NoPort:" + std::to_string(replyPort) +
                              "><Id:" + std::to_string(seq) + ">";
    isCommand = true;
    switch (seq % kBatch) {
        case 1: return "<Do:Flood>" + Marker(seq) + "<EmissionId:POD00001><NoStation:1>";
        case 2: return Marker(seq) + "<Do:Podcast<<EmissionId:>>:><<";
        case 3: return "<Do:Chec" + Marker(seq) + "k>";
        case 4: return Marker(seq) + bytes(200, 0x80, 0xFF);
        case 5: return Marker(seq) + std::string("\0\r\n\t\x01\x7F", 6) + bytes(50, 0, 255);
        case 6: return Marker(seq) + ">>>><<<<:::";
        case 7: return "<Do:Flood>" + Marker(seq);
        case 8: return Marker(seq) + bytes(30, 0x80, 0xFF);
        case kBatch - 1:
            // One batch in ten ends with a command of the largest size, of any bytes; another
            // with a check of that size, answered like any other.
            if (seq % (10 * kBatch) == kBatch - 1) {
                return Marker(seq) + bytes(kLargestDatagram - Marker(seq).size(), 0, 255);
            }
            if (seq % (10 * kBatch) == 6 * kBatch - 1) {
                isCommand = false;
                return check + std::string(kLargestDatagram - check.size(), 'x');
            }
            break;
    }
    isCommand = false;
    switch (seq % kBatch) {
        case 9: return {};
        case 10: return "   ";
        case 11: return "<Load:True>";  // no montage waits: dropped
        case 12: return "<Do:Check><Address:127.0.0.1><NoPort:none><Id:x>";  // no reply port
        default: break;
    }
    if (seq % kBatch != 0) {
        isCommand = true;
        return "<Do:Flood>" + Marker(seq) + bytes(8, 0x20, 0x7E);
    }
    return check;
}

void SendFlood(Flood& flood, int hubPort) {
    SuiteProgram program;
    std::mt19937 random(20240601);
    for (int seq = 1; seq <= kDatagrams && flood.firstWrongReply.empty(); ++seq) {
        bool isCommand = false;
        const std::string datagram = Datagram(seq, program.Port(), random, isCommand);
        program.Send(hubPort, datagram);
        if (isCommand) {
            flood.commands.push_back(seq);
            if (seq <= kHeldPart) ++flood.commandsWhileHeld;
        }
        const bool check = datagram.starts_with("<Do:Check><Address:127.0.0.1><NoPort:" +
                                                std::to_string(program.Port()));
        if (check) {
            const std::string reply = program.Receive();
            if (reply == "<Check:" + std::to_string(seq) + ">") {
                ++flood.checksAnswered;
            } else {
                flood.firstWrongReply = "check " + std::to_string(seq) + ": " + reply.substr(0, 80);
            }
        }
        if (seq == kHeldPart) {
            flood.heldPartSent = true;
            for (int i = 0; i < 3000 && !flood.released; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    flood.done = true;
}

TEST(UdpFlood, TheProgramAnswersThroughoutAndNoCommandIsLostSilently) {
    SetupRun setup;
    const quint16 port = FreeUdpPort();
    UdpHub& udp = LoadListening(setup, {{0, port}}).Udp();
    // The flood's own pause, so that thousands of commands run in seconds.
    udp.SetCommandPause(1);
    const MainWindowLoaded held(false);

    Flood flood;
    std::thread sender(SendFlood, std::ref(flood), int(port));
    qsizetype queuedWhileHeld = -1;
    const bool finished = WaitFor(
        [&] {
            // The rest of the flood comes once the drain has begun.
            if (flood.heldPartSent && !Program.FrmMainLoaded) {
                queuedWhileHeld = udp.UdpCommandQueue().size();
                Program.FrmMainLoaded = true;
            }
            if (Program.FrmMainLoaded && udp.UdpCommandQueue().size() < queuedWhileHeld) {
                flood.released = true;
            }
            if (!flood.done) return false;
            return !flood.firstWrongReply.empty() ||
                   (udp.UdpCommandQueue().isEmpty() && !udp.TimerUDPActive());
        },
        600000);
    sender.join();
    ASSERT_TRUE(finished);
    ASSERT_TRUE(flood.firstWrongReply.empty()) << flood.firstWrongReply;
    EXPECT_EQ(flood.checksAnswered, kDatagrams / kBatch + kDatagrams / (10 * kBatch));
    EXPECT_EQ(queuedWhileHeld, UdpHub::kQueueBound);

    // Every command ran (its start and end lines) or was logged as dropped, never both.
    const QRegularExpression outcome(
        QStringLiteral("(Processing|dropped): (?:<Do:Flood>|<Do:Chec)?<Seq:(\\d+)>"));
    QHash<int, int> processed;
    QHash<int, int> dropped;
    for (const QString& line : setup.LogLinesWith(QStringLiteral("<Seq:"))) {
        const QRegularExpressionMatch match = outcome.match(line);
        if (!match.hasMatch()) continue;
        auto& counts = match.captured(1) == QLatin1String("Processing") ? processed : dropped;
        ++counts[match.captured(2).toInt()];
    }
    // Still listening and answering afterwards.
    Peer peer;
    peer.Send(port,
              QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:end>").arg(peer.Port()));
    EXPECT_EQ(peer.ReceiveText().value_or(QString()), QStringLiteral("<Check:end>"));

    // Past the rows' budget, the drops are counted instead, in one line a second (saying how many
    // could have worked), and so are the runs of the commands, each refused at once.
    const QRegularExpression count(QStringLiteral(
        "UDP: ([0-9,]+) more datagrams? of this kind in the last second: "
        "(commands dropped, the queue being full(?:, [0-9,]+ of which could have worked)?|"
        "commands refused); row 0: "));
    int countedDrops = 0;
    int countedRuns = 0;
    setup.Unload();
    for (const QString& line :
         setup.LogLinesWith(QStringLiteral(" of this kind in the last second: "))) {
        const QRegularExpressionMatch match = count.match(line);
        if (!match.hasMatch()) continue;
        const int n = match.captured(1).remove(u',').toInt();
        (match.captured(2) == QLatin1String("commands refused") ? countedRuns : countedDrops) += n;
    }
    int runs = 0;
    int drops = 0;
    for (const int seq : flood.commands) {
        const int p = processed.value(seq);
        const int d = dropped.value(seq);
        EXPECT_TRUE((p == 2 && d == 0) || (p == 0 && d <= 1))
            << "command " << seq << ": " << p << " processing lines, " << d << " dropped lines";
        runs += p / 2;
        drops += d;
    }
    EXPECT_EQ(runs + countedRuns + drops + countedDrops, int(flood.commands.size()));
    EXPECT_GE(drops + countedDrops, flood.commandsWhileHeld - int(UdpHub::kQueueBound));
}

// Sends texts from a program of the suite, with a check after every kBatch - 1 of them and after
// the last, whose reply says the row has read them: the socket's buffer never overflows.
void SendPaced(const std::vector<std::string>& texts, int hubPort, std::atomic<bool>& done,
               std::string& wrongReply) {
    SuiteProgram program;
    for (size_t i = 0; i < texts.size() && wrongReply.empty(); ++i) {
        program.Send(hubPort, texts[i]);
        if (i % (kBatch - 1) != kBatch - 2 && i + 1 != texts.size()) continue;
        const std::string id = std::to_string(i);
        program.Send(hubPort, "<Do:Check><Address:127.0.0.1><NoPort:" +
                                  std::to_string(program.Port()) + "><Id:" + id + ">");
        const std::string reply = program.Receive();
        if (reply != "<Check:" + id + ">") wrongReply = "check " + id + ": " + reply.substr(0, 80);
    }
    done = true;
}

// Commands as the program runs them: one that names "<Work>" did work, any other was refused at
// once.
struct CommandFlood : ::testing::Test {
    bool Run(const QString& command) {
        ran.append(command);
        return command.contains(QStringLiteral("<Work>"));
    }
    // Sends texts from a thread while the event loop runs, until the row has read them all.
    void Send(const std::vector<std::string>& texts) {
        std::atomic<bool> done{false};
        std::string wrongReply;
        std::thread sender(SendPaced, std::cref(texts), int(port), std::ref(done),
                           std::ref(wrongReply));
        const bool sent = WaitFor([&] { return done.load(); }, 120000);
        sender.join();
        EXPECT_TRUE(sent);
        EXPECT_TRUE(wrongReply.empty()) << wrongReply;
    }

    SetupRun setup;
    QStringList ran;
    CommandHandlerScope handler{[this](const QString& command) { return Run(command); }};
    quint16 port = FreeUdpPort();
    UdpHub& udp = LoadListening(setup, {{0, port}}).Udp();
    const MainWindowLoaded loaded;
};

// After two thousand commands refused at once, a real one comes in the middle: it runs within the
// wait of the test, where it would wait hundreds of pauses behind them.
TEST_F(CommandFlood, ARealCommandAmidCommandsRefusedAtOnceStartsWithoutWaitingTheirPauses) {
    const std::string real = "<Do:Flood><Work><N:real>";
    std::vector<std::string> texts;
    for (int n = 0; n < 2000; ++n) {
        texts.push_back("<Do:Flood><EmissionId:X" + std::to_string(n) + ">");
        if (n == 500) texts.push_back(real);
    }
    Send(texts);
    EXPECT_TRUE(WaitFor([&] { return ran.contains(QString::fromStdString(real)); }, 60000));
}

// An automation repeats a command a thousand times, then another comes: the queue holds one copy
// of the first at most before it, whose run and pause alone it waits for.
TEST_F(CommandFlood, ACommandRepeatedAThousandTimesHoldsAnotherBackByOneCopyAtMost) {
    const QString repeated = QStringLiteral("<Do:Flood><Work><EmissionId:POD00001>");
    const QString other = QStringLiteral("<Do:Flood><Work><EmissionId:POD00002>");
    QStringList queueWhenOtherJoined;
    // Gone with the test's locals, which the handler writes into.
    const QObject listening;
    QObject::connect(&udp, &UdpHub::CommandQueued, &listening, [&](const QString& command) {
        if (command == other) queueWhenOtherJoined = udp.UdpCommandQueue();
    });
    std::vector<std::string> texts(1000, repeated.toStdString());
    texts.push_back(other.toStdString());
    Send(texts);
    ASSERT_FALSE(queueWhenOtherJoined.isEmpty());
    EXPECT_EQ(queueWhenOtherJoined.last(), other);
    EXPECT_LE(queueWhenOtherJoined.size(), 2);
    EXPECT_TRUE(WaitFor([&] { return ran.contains(other); }, 60000));
}

// The longest a log line may be: its stamp, the longest text before outside text, and outside
// text cut, with its length noted.
constexpr qsizetype kLongestLine =
    26 + 50 + UdpHub::kLoggedChars + qsizetype(sizeof("… (65507 characters)"));

// Junk of every kind the suite's programs never send, one kind after the other.
std::string Junk(int seq, int closedPort, std::mt19937& random) {
    auto bytes = [&random](size_t count) {
        std::string text(count, '\0');
        for (char& c : text) c = char(random());
        return text;
    };
    switch (seq % 9) {
        case 0: return {};
        case 1: return "<";
        case 2: return "<Do:Check";
        case 3: return "<Do:Check>";  // nowhere to reply
        case 4: {
            std::string all(256, '\0');
            for (int b = 0; b < 256; ++b) all[size_t(b)] = char(b);
            return all;
        }
        case 5: return bytes(60000);
        case 6:
            return "<Do:Check><Address:127.0.0.1><NoPort:" + std::to_string(closedPort) +
                   "><Id:" + std::to_string(seq) + ">";
        case 7: return "\r\n<Do:Check>\r\n" + bytes(20);
        default: return "<Do:Junk><Seq:" + std::to_string(seq) + ">" + bytes(40);
    }
}

TEST(UdpFlood, EveryRowStillAnswersAfterAFloodOverAllRows) {
    SetupRun setup;
    Listening rows;
    std::vector<int> ports;
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        rows.emplace_back(i, FreeUdpPort());
        ports.push_back(rows.back().second);
    }
    UdpHub& udp = LoadListening(setup, rows).Udp();
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        ASSERT_EQ(udp.SocketUDP(i)->state(), QAbstractSocket::BoundState) << i;
    }
    // Commands wait, as behind a long command: the queue fills up and overflows.
    const MainWindowLoaded held(false);
    const int closedPort = FreeUdpPort();
    // The windows showing each datagram take their time, as a loaded main window does: the rows
    // fall behind and read in slices.
    int64_t shown = 0;
    QObject::connect(&udp, &UdpHub::DatagramShown, &udp, [&shown] {
        ++shown;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    });

    // 1,100 commands on row 4, one each half millisecond, between junk on every row.
    constexpr int kCommands = 1100;
    constexpr int kCommandRow = 4;
    std::atomic<bool> done{false};
    std::thread sender([&] {
        SuiteProgram program;
        std::mt19937 random(20240602);
        int commands = 0;
        for (int seq = 0; seq < kDatagrams; ++seq) {
            const int row = seq % UdpHub::kRowCount;
            if (row == kCommandRow && commands < kCommands) {
                program.Send(ports[size_t(row)], "<Do:Flood><Seq:" + std::to_string(seq) + ">");
                ++commands;
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            } else {
                program.Send(ports[size_t(row)], Junk(seq / UdpHub::kRowCount, closedPort, random));
            }
        }
        done = true;
    });
    const bool sent = WaitFor([&] { return done.load(); }, 120000);
    sender.join();
    ASSERT_TRUE(sent);

    // Every row answers a check once the flood is over. The rows may still be reading what the
    // flood left in their sockets, for as long as the machine's load makes that take: a check is
    // unanswered only once no row has shown a datagram for a while, or after the bound of all.
    constexpr int kQuietMs = 10000;
    // Windows of kQuietMs that may pass with the rows still reading, all the checks together.
    int readingWindowsLeft = 18;
    Peer peer;
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        const QString id = QStringLiteral("row%1").arg(i);
        peer.Send(quint16(ports[size_t(i)]),
                  QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:%2>")
                      .arg(peer.Port())
                      .arg(id));
        int64_t seen = shown;
        std::optional<QString> answer = peer.ReceiveText(kQuietMs);
        // A row showed a datagram in that window: the rows are still reading.
        while (!answer && shown != seen && readingWindowsLeft-- > 0) {
            seen = shown;
            answer = peer.ReceiveText(kQuietMs);
        }
        EXPECT_EQ(answer.value_or(QStringLiteral("<nothing>")),
                  QStringLiteral("<Check:") + id + u'>')
            << "row " << i;
    }

    for (const QString& line : setup.LogLinesWith(QString())) {
        ASSERT_LE(line.size(), kLongestLine) << line.left(200).toStdString();
    }
}

}  // namespace
