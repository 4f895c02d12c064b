// Datagrams arriving on the receive rows, sent for real on 127.0.0.1 to the rows as the program
// sets them up: the liveness check answered at once (and only to its sender or this computer),
// montage replies handed over only while the driver waits and only from the montage program,
// blank datagrams ignored, the program's commands queued as Windows-1252 text and logged escaped,
// any other text dropped; a row stays listening whatever notice its socket gives; the faults of
// checks are reported once a kind, then counted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QProcess>
#include <QSocketNotifier>
#include <QUdpSocket>
#include <optional>
#include <vector>

#include "core/repeated_reports.h"
#include "podcast/command_work.h"
#include "state/montage_link.h"
#include "state/program_state.h"
#include "support/fake_clock.h"
#include "support/hook_scope.h"
#include "support/udp_peer.h"
#include "udp/datagram_log.h"

namespace {

using namespace UdpTest;

// The "Données reçues" box of row shows text once its redraw comes (UdpPages::kShownEveryMs).
bool BoxShows(const FrmSetup& dialog, int row, const QString& text) {
    const QLineEdit* box = dialog.Reseau().TexteUDPDonneeRecues(row);
    return WaitFor([&] { return box->text() == text; }, 5000);
}

struct ReceptionTest : ::testing::Test {
    // What the hub sends goes through here: to 127.0.0.1 for real, elsewhere only recorded.
    void FakeSendLayer(UdpHub& udp) {
        udp.SetSendLayer([this](const QByteArray& bytes, const QHostAddress& to, quint16 port) {
            sent.push_back({bytes, to, port});
            if (to.isLoopback()) loopback.writeDatagram(bytes, to, port);
        });
    }
    struct Sent {
        QByteArray bytes;
        QHostAddress to;
        quint16 port;
    };

    SetupRun setup;
    // The program takes into its queue only the commands it carries out, and says so before its
    // rows listen.
    CommandReaderScope reader{&Podcast::ReadForQueue};
    Peer peer;
    quint16 port = FreeUdpPort();
    std::vector<Sent> sent;
    QUdpSocket loopback;
};

TEST_F(ReceptionTest, ACheckIsAnsweredAtOnceOnTheNamedPortAndNotQueued) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    const QString check =
        QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:7>").arg(peer.Port());
    peer.Send(port, check);

    const auto reply = peer.Receive();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->data(), QByteArray("<Check:7>"));
    EXPECT_EQ(reply->senderPort(), port) << "the reply leaves from socket 0";
    const QString sent = QStringLiteral("UDP: Send to: 127.0.0.1:%1 <Check:7>").arg(peer.Port());
    EXPECT_EQ(setup.LogLinesWith(sent).size(), 1);
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Data arrival: ") + check).size(), 1);
    EXPECT_TRUE(BoxShows(dialog, 0, check));
    EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());
    EXPECT_FALSE(dialog.Udp().TimerUDPActive());
}

// A command and two checks behind it, read in one slice: the checks are answered before the
// command is read, whose reading may look into the base.
TEST_F(ReceptionTest, ASlicesChecksAreAnsweredBeforeItsCommandsAreRead) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    FakeSendLayer(dialog.Udp());
    int answeredAtTheRead = -1;
    const CommandReaderScope counting([&](const QString& text) {
        answeredAtTheRead = int(sent.size());
        return CommandReading::ByText(text);
    });
    const QString command = QStringLiteral("<Do:Podcast><ArticleId:ART00001>");
    peer.Send(port, command);
    for (const char* id : {"1", "2"}) {
        peer.Send(port, QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:%2>")
                            .arg(peer.Port())
                            .arg(QLatin1String(id)));
    }
    ASSERT_TRUE(WaitFor([&] { return !dialog.Udp().UdpCommandQueue().isEmpty(); }, 20000));
    EXPECT_EQ(answeredAtTheRead, 2);
    EXPECT_EQ(dialog.Udp().UdpCommandQueue(), QStringList{command});
}

// At the quit, the options dialog asks whether its changes are to be saved, the program closing
// already: the suite's checks are answered until the answer is given, then the rows go.
TEST_F(ReceptionTest, ChecksAreAnsweredUntilTheUnloadsQuestionIsAnswered) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    dialog.SetTexteNbJoursHistorique(QStringLiteral("45"));
    Program.ProgramClosing = true;
    const QString check =
        QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:9>").arg(peer.Port());
    std::optional<QNetworkDatagram> reply;
    bool asked = false;
    {
        BoxAnswererScope answerer([&](const MsgBox::Request& box) {
            asked = box.text == QStringLiteral("Voulez-vous enregistrer les options ?");
            peer.Send(port, check);
            reply = peer.Receive();
            return MsgBox::Answer::No;
        });
        setup.Unload();
    }
    Program.ProgramClosing = false;
    EXPECT_TRUE(asked);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->data(), QByteArray("<Check:9>"));
    // Once answered, nothing listens any more.
    QUdpSocket after;
    EXPECT_TRUE(WaitFor([&] { return after.bind(kLoopback, port); }, 5000));
}

TEST_F(ReceptionTest, ACheckIsRecognisedByItsFirstTokenWhateverTheCase) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    struct Case {
        const char* name;
        QString message;
        const char* reply;  // null: not a check, and no command of the program either
    };
    const QString to = QStringLiteral("<Address:127.0.0.1><NoPort:%1>").arg(peer.Port());
    const Case cases[] = {
        {"lower case", QStringLiteral("<do:check>") + to + QStringLiteral("<Id:1>"), "<Check:1>"},
        {"no id", QStringLiteral("<Do:Check>") + to, "<Check:>"},
        {"a longer key ending in Id: comes first",
         QStringLiteral("<Do:Check><ArticleId:ART9>") + to + QStringLiteral("<Id:2>"),
         "<Check:ART9>"},
        {"a leading blank", QStringLiteral(" <Do:Check>") + to + QStringLiteral("<Id:3>"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.Send(port, c.message);
        if (c.reply != nullptr) {
            const auto reply = peer.ReceiveText();
            ASSERT_TRUE(reply.has_value());
            EXPECT_EQ(*reply, QLatin1String(c.reply));
        } else {
            const QString dropped = QStringLiteral("UDP: Dropped: ") + c.message +
                                    QStringLiteral(" |not a command of this program");
            ASSERT_TRUE(WaitFor([&] { return !setup.LogLinesWith(dropped).isEmpty(); }, 5000));
            EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());
            EXPECT_FALSE(peer.Receive(300).has_value());
        }
    }
}

TEST_F(ReceptionTest, ACheckNamingAnotherAddressIsAnsweredToItsSender) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    FakeSendLayer(dialog.Udp());
    peer.Send(port,
              QStringLiteral("<Do:Check><Address:192.0.2.7><NoPort:%1><Id:9>").arg(peer.Port()));

    const auto reply = peer.ReceiveText();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, QStringLiteral("<Check:9>"));
    EXPECT_EQ(setup
                  .LogLinesWith(QStringLiteral(
                      "UDP: Check: 192.0.2.7 is not the sender's address: reply to 127.0.0.1"))
                  .size(),
              1);
    EXPECT_EQ(
        setup.LogLinesWith(QStringLiteral("UDP: Send to: 127.0.0.1:%1 <Check:9>").arg(peer.Port()))
            .size(),
        1);
    EXPECT_TRUE(setup.LogLinesWith(QStringLiteral("UDP: Send to: 192.0.2.7")).isEmpty());
    EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].to.isLoopback());
}

// Datagrams from other computers cannot come over 127.0.0.1: they are handed to the row as if
// read, and what the hub sends is only recorded.
TEST_F(ReceptionTest, ACheckFromAnotherComputerIsAnsweredToThatComputerOrThisOne) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    FakeSendLayer(dialog.Udp());
    struct Case {
        const char* sender;
        const char* named;
        const char* to;
    };
    const Case cases[] = {
        {"192.0.2.7", "192.0.2.7", "192.0.2.7"},
        {"::ffff:192.0.2.7", "192.0.2.7", "192.0.2.7"},
        {"192.0.2.7", "198.51.100.1", "192.0.2.7"},
        {"192.0.2.7", "127.0.0.1", "127.0.0.1"},
        {"192.0.2.7", "not an address\r\nx", "192.0.2.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sender) + " naming " + c.named);
        sent.clear();
        const QByteArray check =
            QByteArray("<Do:Check><Address:") + c.named + "><NoPort:9700><Id:42>";
        QNetworkDatagram datagram(check);
        datagram.setSender(QHostAddress(QLatin1String(c.sender)), 40000);
        dialog.Udp().TakeDatagram(0, datagram);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].to, QHostAddress(QLatin1String(c.to)));
        EXPECT_EQ(sent[0].port, 9700);
        EXPECT_EQ(sent[0].bytes, QByteArray("<Check:42>"));
    }
    EXPECT_EQ(setup
                  .LogLinesWith(QStringLiteral("UDP: Check: not an address\\r\\nx is not the "
                                               "sender's address: reply to 192.0.2.7"))
                  .size(),
              1);
}

// As when a slice started elsewhere emptied the socket before this notice was handled: the
// socket reports data, the row finds none. It must still hear what comes next.
TEST_F(ReceptionTest, ANoticeThatFindsTheSocketEmptyLeavesTheRowListening) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    const auto notifiers = dialog.Udp().SocketUDP(0)->findChildren<QSocketNotifier*>();
    ASSERT_FALSE(notifiers.isEmpty());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (QSocketNotifier* notifier : notifiers) {
            if (notifier->type() != QSocketNotifier::Read) continue;
            QEvent notice(QEvent::SockAct);
            QCoreApplication::sendEvent(notifier, &notice);
        }
        for (int i = 0; i < 2; ++i) {
            peer.Send(port, QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:%2>")
                                .arg(peer.Port())
                                .arg(i));
            EXPECT_EQ(peer.ReceiveText().value_or(QString()), QStringLiteral("<Check:%1>").arg(i));
        }
    }
}

TEST_F(ReceptionTest, ACheckOnAnotherRowIsAnsweredFromSocketZero) {
    const quint16 row4 = FreeUdpPort();
    FrmSetup& dialog = LoadListening(setup, {{0, port}, {4, row4}});
    ASSERT_EQ(dialog.Udp().SocketUDP(4)->localPort(), row4);
    peer.Send(row4,
              QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:4>").arg(peer.Port()));

    const auto reply = peer.Receive();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->data(), QByteArray("<Check:4>"));
    EXPECT_EQ(reply->senderPort(), port);
    EXPECT_TRUE(BoxShows(
        dialog, 4,
        QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:4>").arg(peer.Port())));
}

TEST_F(ReceptionTest, ACheckWithoutAReplyPortIsReportedAndTheProgramGoesOn) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    peer.Send(port, QStringLiteral("<Do:Check><Address:127.0.0.1><Id:5>"));
    ASSERT_TRUE(WaitFor(
        [&] { return !setup.LogLinesWith(QStringLiteral("UDP: Send to: 127.0.0.1:0 ")).isEmpty(); },
        5000));
    EXPECT_FALSE(
        setup.LogLinesWith(QStringLiteral("Source:FrmSetup:SocketUDP_DataArrival")).isEmpty());
    EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());
    // Row 0 still listens and answers.
    peer.Send(port,
              QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:6>").arg(peer.Port()));
    EXPECT_EQ(peer.ReceiveText().value_or(QString()), QStringLiteral("<Check:6>"));
}

// Checks whose reply cannot leave, as a flood of them would send, each with a port of its own and
// two faults taking turns: each fault is reported whole once (an incident), and the rest of its
// kind counted in one line once its window has passed.
TEST_F(ReceptionTest, FaultsOfChecksAreReportedOnceAKindThenCountedWhateverTheirValues) {
    FakeClock clock;  // time stands still unless the test moves it
    LoadListening(setup, {{0, port}});
    const QStringList& incidents = Program.ListeIncidents[0];
    const qsizetype incidentsBefore = incidents.size();
    // "abc" and a missing port give port 0; the last does not fit a port number at all.
    const QStringList noPorts = {QStringLiteral("<NoPort:abc>"), QStringLiteral("<NoPort:0>"),
                                 QStringLiteral("<NoPort:99999>"), QString(),
                                 QStringLiteral("<NoPort:99999999999>")};
    constexpr int kRounds = 8;
    int checks = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const QString& noPort : noPorts) {
            peer.Send(
                port,
                QStringLiteral("<Do:Check><Address:127.0.0.1>%1<Id:%2>").arg(noPort).arg(++checks));
        }
    }
    // The row handles its datagrams in order: this one's reply comes after all the faults.
    peer.Send(port,
              QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:last>").arg(peer.Port()));
    ASSERT_EQ(peer.ReceiveText().value_or(QString()), QStringLiteral("<Check:last>"));

    const QString counted = QStringLiteral("Err: Repeated ");
    const QString badPort = QStringLiteral("Err: 10014 (Bad port: ");
    const QString overflow = QStringLiteral("Err: 6 (Overflow)");
    const auto whole = [&](const QString& fault) {
        return setup.LogLinesWith(fault).size() - setup.LogLinesWith(counted).filter(fault).size();
    };
    EXPECT_EQ(whole(badPort), 1);
    EXPECT_EQ(whole(overflow), 1);
    EXPECT_TRUE(setup.LogLinesWith(counted).isEmpty());
    EXPECT_EQ(incidents.size(), incidentsBefore + 2);

    // Once the window has passed, its counts are written, one line a kind, with no datagram
    // coming.
    clock.Advance(Lib_Public::kRepeatWindowMs);
    ASSERT_TRUE(WaitFor([&] { return setup.LogLinesWith(counted).size() == 2; }, 10000));
    // Every check fails to send (the overflow leaves its port at 0); one in five overflows too.
    EXPECT_EQ(
        setup
            .LogLinesWith(
                counted +
                QStringLiteral("%1 times more within 0 ms: ").arg(kRounds * noPorts.size() - 1) +
                QStringLiteral("Err: 10014 (Bad port: 0)"))
            .size(),
        1);
    EXPECT_EQ(
        setup
            .LogLinesWith(counted + QStringLiteral("%1 times more within 0 ms: ").arg(kRounds - 1) +
                          overflow)
            .size(),
        1);

    // A new window: the fault is written whole again, and counted until the unload.
    for (const QString& noPort : noPorts.mid(0, 3)) {
        peer.Send(port, QStringLiteral("<Do:Check><Address:127.0.0.1>%1<Id:x>").arg(noPort));
    }
    peer.Send(port,
              QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:end>").arg(peer.Port()));
    ASSERT_EQ(peer.ReceiveText().value_or(QString()), QStringLiteral("<Check:end>"));
    EXPECT_EQ(whole(badPort), 2);
    setup.Unload();
    EXPECT_EQ(
        setup.LogLinesWith(counted + QStringLiteral("2 times more within 0 ms: ") + badPort).size(),
        1);
}

TEST_F(ReceptionTest, MontageRepliesReachTheDriverOnlyWhileItWaits) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    const QString receipt = QStringLiteral("<Receipt:Ok><IP:127.0.0.1><Port:7777>");
    const QString load = QStringLiteral("<Load:True>");
    const QString check =
        QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:0>").arg(peer.Port());

    // Not waiting: shown and logged, neither captured nor queued.
    for (const QString& reply : {receipt, load}) peer.Send(port, reply);
    peer.Send(port, check);  // answered after both were handled
    ASSERT_TRUE(peer.Receive().has_value());
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Data arrival: ") + load).size(), 1);
    EXPECT_TRUE(MontageLink.MontageAddress.isEmpty());
    EXPECT_EQ(MontageLink.MontagePort, 0);
    EXPECT_TRUE(MontageLink.MontageAnswer.isEmpty());
    EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());

    MontageLink.MontageWaiting = true;
    // The peer's socket is this process's: it stands for the montage program the driver started.
    MontageLink.MontageProcessId = QCoreApplication::applicationPid();
    peer.Send(port, QStringLiteral("<receipt:ok><IP:127.0.0.1><Port:%1>").arg(peer.Port()));
    ASSERT_TRUE(WaitFor([] { return !MontageLink.MontageAddress.isEmpty(); }, 5000));
    EXPECT_EQ(MontageLink.MontageAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(MontageLink.MontagePort, peer.Port());
    peer.Send(port, load);
    ASSERT_TRUE(WaitFor([] { return !MontageLink.MontageAnswer.isEmpty(); }, 5000));
    EXPECT_EQ(MontageLink.MontageAnswer, load);
    EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());
}

// Anyone may send to a row: the announce counts only from a socket of the process the driver
// started, on loopback for a row listening there, naming that socket; a reply only from the
// address and port announced. Datagrams from other computers are handed to the row as if read.
TEST_F(ReceptionTest, MontageDatagramsFromAnyoneButTheMontageProgramAreDroppedAndLogged) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    Peer other;
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted(5000));
    const int64_t self = QCoreApplication::applicationPid();
    const int64_t stranger = sleeper.processId();
    const QString at = QStringLiteral("127.0.0.1:%1").arg(peer.Port());
    const QString far = QStringLiteral("192.0.2.7:%1").arg(peer.Port());
    const QString announce = QStringLiteral("<Receipt:Ok><IP:127.0.0.1><Port:%1>").arg(peer.Port());

    struct Case {
        const char* name;
        int64_t started;  // the process the driver started
        bool announced;   // the peer has announced itself already
        Peer* from;       // null: from another computer, at the peer's port
        QString text;
        QString why;
    };
    const Case cases[] = {
        {"an announce from another process", stranger, false, &peer, announce,
         QStringLiteral("sender %1 is not a socket of the montage program started (process %2)")
             .arg(at)
             .arg(stranger)},
        {"an announce naming another port", self, false, &peer,
         QStringLiteral("<Receipt:Ok><IP:127.0.0.1><Port:7777>"),
         QStringLiteral("it names 127.0.0.1:7777, not its sender ") + at},
        {"an announce from another computer", self, false, nullptr,
         QStringLiteral("<Receipt:Ok><IP:192.0.2.7><Port:%1>").arg(peer.Port()),
         QStringLiteral("sender ") + far + QStringLiteral(" is not on loopback")},
        {"a reply from another port", self, true, &other, QStringLiteral("<SaveAs:True>"),
         QStringLiteral("sender 127.0.0.1:%1 is not the montage program ").arg(other.Port()) + at},
        {"a reply from another computer", self, true, nullptr,
         QStringLiteral("<Load:True><Track:2>"),
         QStringLiteral("sender ") + far + QStringLiteral(" is not the montage program ") + at},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MontageLink = MontageLinkRecord();
        MontageLink.MontageWaiting = true;
        MontageLink.MontageProcessId = c.started;
        if (c.announced) {
            MontageLink.MontagePort = peer.Port();
            MontageLink.MontageAddress = QStringLiteral("127.0.0.1");
        }
        if (c.from != nullptr) {
            c.from->Send(port, c.text);
        } else {
            QNetworkDatagram datagram(Cp1252::Encode(c.text));
            datagram.setSender(QHostAddress(QStringLiteral("192.0.2.7")), peer.Port());
            dialog.Udp().TakeDatagram(0, datagram);
        }
        const QString dropped =
            QStringLiteral("UDP: Dropped: ") + c.text + QStringLiteral(" |") + c.why;
        ASSERT_TRUE(WaitFor([&] { return !setup.LogLinesWith(dropped).isEmpty(); }, 5000))
            << dropped.toStdString();
        EXPECT_EQ(MontageLink.MontageAddress,
                  c.announced ? QStringLiteral("127.0.0.1") : QString());
        EXPECT_TRUE(MontageLink.MontageAnswer.isEmpty());
    }
    EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());
    sleeper.kill();
    sleeper.waitForFinished(5000);
}

TEST_F(ReceptionTest, BlankDatagramsLeaveNoTrace) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    peer.Send(port, QByteArray());
    peer.Send(port, QByteArray("    "));
    peer.Send(port,
              QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:1>").arg(peer.Port()));
    ASSERT_TRUE(peer.Receive().has_value());
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Data arrival: ")).size(), 1);
    EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());
}

TEST_F(ReceptionTest, ARowsBoxShowsTheLastOfManyDatagramsOnceEachOneLogged) {
    FakeClock clock;
    FrmSetup& dialog = LoadListening(setup, {{0, port}, {1, FreeUdpPort()}});
    QLineEdit* box0 = dialog.Reseau().TexteUDPDonneeRecues(0);
    QLineEdit* box1 = dialog.Reseau().TexteUDPDonneeRecues(1);
    int redraws = 0;
    for (QLineEdit* box : {box0, box1})
        QObject::connect(box, &QLineEdit::textChanged, [&redraws] { ++redraws; });
    constexpr int kDatagrams = 200;
    for (int i = 0; i < kDatagrams; ++i) {
        dialog.Udp().TakeDatagram(
            int16_t(i % 2),
            QNetworkDatagram(QStringLiteral("<Do:Flood><Seq:%1>").arg(i).toLatin1()));
        // At the pace of a station's programs, which a row logs whole.
        if (i % 20 == 19) clock.Advance(DatagramLog::kSecondMs);
    }
    // A blank datagram changes nothing, not even the text waiting to be shown.
    dialog.Udp().TakeDatagram(0, QNetworkDatagram(QByteArray("   ")));
    EXPECT_EQ(redraws, 0) << "no box lays a datagram out as it arrives";

    EXPECT_TRUE(BoxShows(dialog, 0, QStringLiteral("<Do:Flood><Seq:%1>").arg(kDatagrams - 2)));
    EXPECT_TRUE(BoxShows(dialog, 1, QStringLiteral("<Do:Flood><Seq:%1>").arg(kDatagrams - 1)));
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Data arrival: <Do:Flood><Seq:")).size(),
              kDatagrams);
}

TEST_F(ReceptionTest, OutsideTextIsLoggedOnceEscapedAndCutThenNamedByItsStart) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    dialog.Udp().SetCommandPause(10);
    const MainWindowLoaded loaded;
    // A line break followed by what looks like one of the program's own lines.
    const QByteArray forged =
        QByteArray("<Do:Podcast><SongId:MUS00001><N:1>\r\n99:99:99:999 : : : :    :Forged") + '\0' +
        "\t!";
    const QString head = QStringLiteral("<Do:Podcast><SongId:MUS00002><N:2>");
    const QByteArray big = head.toLatin1() + QByteArray(65000 - head.size(), 'y');
    peer.Send(port, forged);
    peer.Send(port, big);
    ASSERT_TRUE(WaitFor(
        [&] { return !setup.LogLinesWith(QStringLiteral("<N:2>yyy")).filter(": End").isEmpty(); },
        10000));

    EXPECT_EQ(dialog.Udp().UdpCommandQueue(), QStringList());
    const QString escaped = QStringLiteral(
        "<Do:Podcast><SongId:MUS00001><N:1>\\r\\n99:99:99:999 : : : :    :Forged\\x00\\t!");
    const QStringList arrivals = setup.LogLinesWith(QStringLiteral("UDP: Data arrival: "));
    ASSERT_EQ(arrivals.size(), 2);
    EXPECT_TRUE(arrivals[0].endsWith(QStringLiteral("UDP: Data arrival: ") + escaped));
    for (const QString& line : setup.LogLinesWith(QString())) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("99:99"))) << line.toStdString();
    }

    // The big one: whole up to the cut where it arrives and where its run is framed, by its first
    // characters elsewhere.
    const QString note = QStringLiteral("… (65000 characters)");
    const QString whole = head + QString(UdpHub::kLoggedChars - head.size(), u'y') + note;
    EXPECT_TRUE(arrivals[1].endsWith(QStringLiteral("UDP: Data arrival: ") + whole));
    const QString named = head + QString(UdpHub::kNamedChars - head.size(), u'y') + note;
    for (const QString& later :
         {QStringLiteral("UDP: Command: ") + named,
          QStringLiteral("Processing: ") + whole + QStringLiteral(": Start"),
          QStringLiteral("Processing: ") + whole + QStringLiteral(": End")}) {
        EXPECT_EQ(setup.LogLinesWith(later).size(), 1) << later.toStdString();
    }
    EXPECT_EQ(setup.LogLinesWith(head).size(), 4) << "arrival, command, start and end only";
}

TEST_F(ReceptionTest, OtherTextsAreQueuedAsWindows1252TextExactlyAsReceived) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    const QByteArray bytes("<Do:Podcast><EmissionId:POD\xE9\x80\x9F> ");
    peer.Send(port, bytes);
    ASSERT_TRUE(WaitFor([&] { return !dialog.Udp().UdpCommandQueue().isEmpty(); }, 5000));
    const QString expected = QStringLiteral("<Do:Podcast><EmissionId:POD\u00E9\u20AC\u0178> ");
    EXPECT_EQ(dialog.Udp().UdpCommandQueue(), QStringList{expected});
    EXPECT_TRUE(BoxShows(dialog, 0, expected));
    EXPECT_TRUE(dialog.Udp().TimerUDPActive());
}

}  // namespace
