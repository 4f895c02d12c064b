// Sending to a send row, for real on 127.0.0.1: one datagram to each port that counts, first port
// first, from socket 0, to an address or to a computer's name; the log lines of each send; the
// rows' test button; a failed send that is logged and does not stop the second port.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "support/udp_peer.h"

namespace {

using namespace UdpTest;

struct SendingTest : ::testing::Test {
    // Row 0 of the send rows aims at 127.0.0.1 with the two ports given as texts.
    UdpPages& Aim(const QString& port1, const QString& port2) {
        UdpPages& rows = dialog.Reseau();
        rows.TexteUDPIPCible(0)->setText(QStringLiteral("127.0.0.1"));
        rows.TexteUDPPortCible(0)->setText(port1);
        rows.TexteUDPPortBCible(0)->setText(port2);
        return rows;
    }
    QString P(const Peer& peer) const { return QString::number(peer.Port()); }

    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    Peer first;
    Peer second;
};

TEST_F(SendingTest, BothPortsOfARowReceiveTheText) {
    Aim(P(first), P(second));
    const QString text = QStringLiteral("<Do:Import><Bya:C:\\Export\\Bya_été.ini>");
    dialog.SendMessageUDP(0, text);

    const auto one = first.Receive();
    const auto two = second.Receive();
    ASSERT_TRUE(one.has_value());
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(one->data(), QByteArray("<Do:Import><Bya:C:\\Export\\Bya_\xE9t\xE9.ini>"));
    EXPECT_EQ(two->data(), one->data());
    EXPECT_EQ(one->senderPort(), two->senderPort()) << "both leave from socket 0";
    for (const Peer* peer : {&first, &second}) {
        EXPECT_EQ(setup
                      .LogLinesWith(QStringLiteral("UDP: NoAddress: 0| 127.0.0.1:") + P(*peer) +
                                    u' ' + text)
                      .size(),
                  1);
        EXPECT_EQ(
            setup.LogLinesWith(QStringLiteral("UDP: Send to: 127.0.0.1:") + P(*peer) + u' ' + text)
                .size(),
            1);
    }
}

TEST_F(SendingTest, OnlyThePortsThatCountAreSentTo) {
    struct Case {
        const char* name;
        QString port1;
        QString port2;
        bool toFirst;
        bool toSecond;
        QString logged;  // the port text of the send lines
    };
    const Case cases[] = {
        {"no second port", P(first), QString(), true, false, P(first)},
        {"second port 0", P(first), QStringLiteral("0"), true, false, P(first)},
        {"no first port", QString(), P(second), false, true, P(second)},
        {"first port 0", QStringLiteral("0"), P(second), false, true, P(second)},
        {"trailing characters", P(first) + QStringLiteral("abc"), QString(), true, false,
         P(first) + QStringLiteral("abc")},
        {"neither", QStringLiteral("abc"), QStringLiteral("-5"), false, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Aim(c.port1, c.port2);
        const QString text = QStringLiteral("case ") + QLatin1String(c.name);
        dialog.SendMessageUDP(0, text);
        const auto one = first.ReceiveText(c.toFirst ? 5000 : 200);
        const auto two = second.ReceiveText(c.toSecond ? 5000 : 200);
        EXPECT_EQ(one.has_value(), c.toFirst);
        EXPECT_EQ(two.has_value(), c.toSecond);
        EXPECT_EQ(one.value_or(text), text);
        EXPECT_EQ(two.value_or(text), text);
        const QStringList lines = setup.LogLinesWith(text);
        EXPECT_EQ(lines.size(), c.logged.isEmpty() ? 0 : 2);
        for (const QString& line : lines) {
            EXPECT_TRUE(line.contains(QStringLiteral("127.0.0.1:") + c.logged + u' ' + text));
        }
    }
}

// The thread sleeps between the two datagrams of a row: an event that keeps posting itself runs
// once in the pass after the first send and once in the pass before the pause, never in it.
TEST_F(SendingTest, BetweenTheTwoPortsTheThreadSleepsTenMilliseconds) {
    Aim(P(first), P(second));
    struct Sent {
        int turns;
        qint64 ms;
    };
    std::vector<Sent> sent;
    int turns = 0;
    QElapsedTimer clock;
    clock.start();
    dialog.Udp().SetSendLayer([&](const QByteArray&, const QHostAddress&, quint16) {
        sent.push_back({turns, clock.elapsed()});
    });
    auto context = std::make_unique<QObject>();
    std::function<void()> turn = [&] {
        ++turns;
        QMetaObject::invokeMethod(context.get(), turn, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(context.get(), turn, Qt::QueuedConnection);

    dialog.SendMessageUDP(0, QStringLiteral("two ports"));
    context.reset();  // the turn still posted goes with it
    dialog.Udp().SetSendLayer({});

    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].turns - sent[0].turns, 2);
    EXPECT_GE(sent[1].ms - sent[0].ms, 10);
}

TEST(Sending, WhileRowZeroListensTheTextLeavesFromItsPort) {
    SetupRun setup;
    const quint16 port = FreeUdpPort();
    FrmSetup& dialog = LoadListening(setup, {{0, port}});
    UdpPages& rows = dialog.Reseau();
    Peer target;
    rows.TexteUDPIPCible(4)->setText(QStringLiteral("127.0.0.1"));
    rows.TexteUDPPortCible(4)->setText(QString::number(target.Port()));
    dialog.Udp().SendMessageUDP(4, QStringLiteral("hello"));
    const auto datagram = target.Receive();
    ASSERT_TRUE(datagram.has_value());
    EXPECT_EQ(datagram->senderPort(), port);
}

TEST_F(SendingTest, TheTestButtonSendsTheTrimmedTextOfAnyRowWithATarget) {
    UdpPages& rows = Aim(P(first), QString());
    ASSERT_FALSE(rows.CheckUDPOutActif(0)->isChecked());
    rows.TexteUDPDonneeEnvoyees(0)->setText(QStringLiteral("   "));
    rows.BtnUDPSend(0)->click();
    EXPECT_FALSE(first.Receive(200).has_value());

    rows.TexteUDPDonneeEnvoyees(0)->setText(QStringLiteral("  <Test:1>  "));
    rows.BtnUDPSend(0)->click();
    EXPECT_EQ(first.ReceiveText().value_or(QString()), QStringLiteral("<Test:1>"));

    rows.TexteUDPIPCible(0)->setText(QStringLiteral(" "));
    rows.BtnUDPSend(0)->click();
    EXPECT_FALSE(first.Receive(200).has_value());
}

// The address box may name a computer, as the socket control it replaces allowed.
TEST_F(SendingTest, ARowNamingAComputerSendsToItsAddress) {
    UdpPages& rows = Aim(P(first), P(second));
    rows.TexteUDPIPCible(0)->setText(QStringLiteral("localhost"));
    dialog.SendMessageUDP(0, QStringLiteral("by name"));
    EXPECT_EQ(first.ReceiveText().value_or(QString()), QStringLiteral("by name"));
    EXPECT_EQ(second.ReceiveText().value_or(QString()), QStringLiteral("by name"));
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Send to: localhost:") + P(first)).size(), 1);
}

TEST_F(SendingTest, ATargetThatCannotBeReachedIsLoggedAndTheSecondPortStillTried) {
    struct Case {
        const char* name;
        QString address;
        QString logged;  // the failure's line, once a port
    };
    const Case cases[] = {
        {"no address", QString(),
         QStringLiteral(
             "Err: 10014: Invalid argument/Bad address |Source:FrmSetup:SendMessageUDP:")},
        // Not a name a lookup can even ask for: the answer comes from this computer.
        {"a name that cannot be looked up", QStringLiteral("not an address"),
         QStringLiteral("Err: 11001 (Host not found: not an address: Invalid hostname)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdpPages& rows = Aim(P(first), P(second));
        rows.TexteUDPIPCible(0)->setText(c.address);
        const QString text = QStringLiteral("lost ") + QLatin1String(c.name);
        dialog.SendMessageUDP(0, text);
        EXPECT_EQ(setup.LogLinesWith(c.logged).size(), 2);
        EXPECT_EQ(setup.LogLinesWith(QStringLiteral("UDP: Send to: ") + c.address + u':')
                      .filter(text)
                      .size(),
                  2);
        EXPECT_FALSE(first.Receive(200).has_value());
        EXPECT_FALSE(second.Receive(200).has_value());
    }
}

}  // namespace
