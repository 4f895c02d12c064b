// Datagrams arriving on the receive rows, sent for real on 127.0.0.1: the liveness check answered
// at once (and only to its sender or this computer), montage replies handed over only while the
// driver waits, blank datagrams ignored, everything else queued as Windows-1252 text.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QUdpSocket>

#include "state/montage_link.h"
#include "support/udp_peer.h"

namespace {

using namespace UdpTest;

// The peer plays the other program, sending to the rows and receiving their replies, while the
// dialog loaded through setup is the receiver under test. Tests usually give row 0 the port picked
// here. Members are destroyed in reverse order, so the peer goes before the setup.
struct ReceptionTest : ::testing::Test {
    SetupRun setup;
    Peer peer;
    quint16 port = FreeUdpPort();
};

TEST_F(ReceptionTest, ACheckIsAnsweredAtOnceOnTheNamedPortAndNotQueued) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    // The check names the peer's own port, since the reply goes to the port written in the text.
    const QString check =
        QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:7>").arg(peer.Port());
    peer.Send(port, check);

    // Receive is used here instead of ReceiveText because the sender's port is needed as well as
    // the bytes.
    const auto reply = peer.Receive();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->data(), QByteArray("<Check:7>"));
    EXPECT_EQ(reply->senderPort(), port) << "the reply leaves from socket 0";
    const QString sent = QStringLiteral("UDP: Send to: 127.0.0.1:%1 <Check:7>").arg(peer.Port());
    EXPECT_EQ(setup.LogLinesWith(sent).size(), 1);
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Data arrival: ") + check).size(), 1);
    EXPECT_EQ(dialog.Reseau().TexteUDPDonneeRecues(0)->text(), check);
    EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());
    // The timer serves the queue, so a check that was answered at once must not have started it.
    EXPECT_FALSE(dialog.Udp().TimerUDPActive());
}

TEST_F(ReceptionTest, ACheckIsRecognisedByItsFirstTokenWhateverTheCase) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    struct Case {
        const char* name;
        QString message;
        const char* reply;  // null: not a check, queued
    };
    const QString to = QStringLiteral("<Address:127.0.0.1><NoPort:%1>").arg(peer.Port());
    // The id is whatever follows the first "Id:" in the text, so ArticleId:ART9 wins over the
    // later Id:2, and a missing id gives an empty one. A blank before the first token is enough to
    // make the text an ordinary command.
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
            // The wait works because the cases before this one queue nothing. A second queued case
            // would find the queue already filled and go on too early, so it would need another
            // condition.
            ASSERT_TRUE(WaitFor([&] { return !dialog.Udp().UdpCommandQueue().isEmpty(); }, 5000));
            EXPECT_EQ(dialog.Udp().UdpCommandQueue().last(), c.message);
            // Silence can only be shown by waiting, so the wait is kept short.
            EXPECT_FALSE(peer.Receive(300).has_value());
        }
    }
}

// The address in the check is from a block reserved for documentation, so it can never be the
// sender's. The reply keeps the port named in the text but goes to the address the datagram came
// from.
TEST_F(ReceptionTest, ACheckNamingAnotherAddressIsAnsweredToItsSender) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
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
}

TEST_F(ReceptionTest, ACheckOnAnotherRowIsAnsweredFromSocketZero) {
    const quint16 row4 = FreeUdpPort();
    // Rows are given by index and need not follow each other: only 0 and 4 are set up here.
    FrmSetup& dialog = LoadListening(setup, {{0, port}, {4, row4}});
    ASSERT_EQ(dialog.Udp().SocketUDP(4)->localPort(), row4);
    peer.Send(row4,
              QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:4>").arg(peer.Port()));

    const auto reply = peer.Receive();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->data(), QByteArray("<Check:4>"));
    // Row 4 received the check, but the reply must carry row 0's port as its source.
    EXPECT_EQ(reply->senderPort(), port);
    // "<Do:Check>" is ten characters long, so this compares just the first token.
    EXPECT_EQ(dialog.Reseau().TexteUDPDonneeRecues(4)->text().left(10),
              QStringLiteral("<Do:Check>"));
}

TEST_F(ReceptionTest, ACheckWithoutAReplyPortIsReportedAndTheProgramGoesOn) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    peer.Send(port, QStringLiteral("<Do:Check><Address:127.0.0.1><Id:5>"));
    // With no port in the text the reply is aimed at port 0 and cannot arrive, so the test waits
    // for the log line instead of a datagram.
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

TEST_F(ReceptionTest, MontageRepliesReachTheDriverOnlyWhileItWaits) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    const QString receipt = QStringLiteral("<Receipt:Ok><IP:127.0.0.1><Port:7777>");
    const QString load = QStringLiteral("<Load:True>");
    const QString check =
        QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:0>").arg(peer.Port());

    // Not waiting: shown and logged, neither captured nor queued.
    for (const QString& reply : {receipt, load}) peer.Send(port, reply);
    // Datagrams sent to one row are read in order, so the reply to this check stands as proof that
    // the two before it have been dealt with. Without it the empty fields below might only mean
    // that nothing had been read yet.
    peer.Send(port, check);  // answered after both were handled
    ASSERT_TRUE(peer.Receive().has_value());
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Data arrival: ") + load).size(), 1);
    EXPECT_TRUE(MontageLink.MontageAddress.isEmpty());
    EXPECT_EQ(MontageLink.MontagePort, 0);
    EXPECT_TRUE(MontageLink.MontageAnswer.isEmpty());
    EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());

    MontageLink.MontageWaiting = true;
    // Written in lower case on purpose: the receipt is recognised whatever its case, and its
    // address and port are taken from the text.
    peer.Send(port, QStringLiteral("<receipt:ok><IP:127.0.0.1><Port:7777>"));
    ASSERT_TRUE(WaitFor([] { return !MontageLink.MontageAddress.isEmpty(); }, 5000));
    EXPECT_EQ(MontageLink.MontageAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(MontageLink.MontagePort, 7777);
    peer.Send(port, load);
    ASSERT_TRUE(WaitFor([] { return !MontageLink.MontageAnswer.isEmpty(); }, 5000));
    // The answer is kept as the whole text received, tags included.
    EXPECT_EQ(MontageLink.MontageAnswer, load);
    EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());
}

TEST_F(ReceptionTest, BlankDatagramsLeaveNoTrace) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    peer.Send(port, QByteArray());
    peer.Send(port, QByteArray("    "));
    // Sent last as an end mark: once it is answered, the two blank datagrams have been read. The
    // single arrival line expected below is its own.
    peer.Send(port,
              QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:1>").arg(peer.Port()));
    ASSERT_TRUE(peer.Receive().has_value());
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Data arrival: ")).size(), 1);
    EXPECT_TRUE(dialog.Udp().UdpCommandQueue().isEmpty());
}

TEST_F(ReceptionTest, OtherTextsAreQueuedAsWindows1252TextExactlyAsReceived) {
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    // The three bytes tell the decoders apart. Windows-1252 gives three printable characters,
    // Latin-1 would turn the last two into control codes, and UTF-8 would join all three into one
    // character. The closing blank shows that the text is not trimmed.
    const QByteArray bytes("<Do:Podcast><EmissionId:POD\xE9\x80\x9F> ");
    peer.Send(port, bytes);
    ASSERT_TRUE(WaitFor([&] { return !dialog.Udp().UdpCommandQueue().isEmpty(); }, 5000));
    const QString expected = QStringLiteral("<Do:Podcast><EmissionId:POD\u00E9\u20AC\u0178> ");
    EXPECT_EQ(dialog.Udp().UdpCommandQueue(), QStringList{expected});
    EXPECT_EQ(dialog.Reseau().TexteUDPDonneeRecues(0)->text(), expected);
    // A queued command must leave the timer running, the opposite of what a check does.
    EXPECT_TRUE(dialog.Udp().TimerUDPActive());
}

}  // namespace
