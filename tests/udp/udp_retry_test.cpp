// Which receive rows stored active are tried again on their own: only those waiting may cure (a
// port another program holds, an address not on this computer yet). A row whose port another row
// of the program listens on is not, since it would take the port the moment the user lets it go;
// a change the user makes to a row ends the tries of every row on its port. What is not tried
// again says so in the row's reason.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QUdpSocket>
#include <vector>

#include "state/settings_state.h"
#include "support/site_run.h"
#include "support/udp_peer.h"

namespace {

using namespace UdpTest;

const QString kNotTried =
    QStringLiteral("(elle n'est pas essayée à nouveau d'elle-même, attendre n'y changeant rien)");
const QString kTriedTip = QStringLiteral("le programme essaie à nouveau de la faire écouter");
const QString kNextStartTip = QStringLiteral("elle essaiera d'écouter au prochain démarrage");

// A row stored active, as the computer settings file holds it.
struct StoredRow {
    int index;
    QString address;
    QString port;
};

FrmSetup& LoadRows(SetupRun& setup, const std::vector<StoredRow>& rows) {
    QString text = QStringLiteral("[UDP_IN]\n");
    for (const StoredRow& row : rows) {
        text += QStringLiteral("IP_%1=%2\nPort_%1=%3\nActif_%1=1\n")
                    .arg(row.index)
                    .arg(row.address, row.port);
    }
    WriteSiteIni(setup, SetupRun::SettingsFile(), text);
    return setup.Load();
}

QString Tip(const FrmSetup& dialog, int index) {
    return dialog.Reseau().CheckUDPInActif(index)->toolTip();
}

TEST(UdpRetry, OnlyWhatWaitingMayCureIsTriedAgainAndTheReasonSaysWhatIsNot) {
    QUdpSocket other;  // another program holding a port
    ASSERT_TRUE(other.bind(kLoopback, 0));
    const QString held = QString::number(other.localPort());
    const QString free = QString::number(FreeUdpPort());
    struct Case {
        const char* name;
        std::vector<StoredRow> rows;
        int row;  // the row that does not listen
        bool triedAgain;
        QString why;     // in its reason
        QString logWhy;  // after its "stored active does not listen (" line's failure
    };
    const Case cases[] = {
        {"a port another program holds",
         {{0, QStringLiteral("127.0.0.1"), held}},
         0,
         true,
         QStringLiteral("son port %1 est déjà pris par un autre programme.").arg(held),
         QStringLiteral("): tried again on its own until it does")},
        {"an address not on this computer yet",
         {{0, QStringLiteral("192.0.2.1"), free}},
         0,
         true,
         QStringLiteral("son adresse 192.0.2.1 n'est pas une adresse de cet ordinateur."),
         QStringLiteral("): tried again on its own until it does")},
        {"a port another row listens on",
         {{0, QStringLiteral("127.0.0.1"), free}, {1, QStringLiteral("127.0.0.1"), free}},
         1,
         false,
         QStringLiteral("son port %1 est déjà écouté par la ligne de réception 1 ").arg(free) +
             kNotTried,
         QStringLiteral("): not tried again: SocketUDP # 0 listens on its port")},
        {"a port another row listens on, on every address",
         {{0, QStringLiteral("127.0.0.1"), free}, {1, QStringLiteral("0.0.0.0"), free}},
         1,
         false,
         QStringLiteral("est déjà écouté par la ligne de réception 1 ") + kNotTried,
         QStringLiteral("): not tried again: SocketUDP # 0 listens on its port")},
        {"a text that is no address",
         {{0, QStringLiteral("127.0.0.x"), free}},
         0,
         false,
         QStringLiteral("n'est pas une adresse de cet ordinateur ") + kNotTried,
         QStringLiteral("): not tried again: waiting cannot change that")},
        {"a port that is no number",
         {{0, QStringLiteral("127.0.0.1"), QStringLiteral("96x")}},
         0,
         false,
         QStringLiteral("n'est pas un numéro de 1 à 65535 ") + kNotTried,
         QStringLiteral("): not tried again: waiting cannot change that")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        const FrmSetup& dialog = LoadRows(setup, c.rows);
        const UdpHub& udp = dialog.Udp();
        EXPECT_EQ(udp.SocketUDP(c.row)->state(), QAbstractSocket::UnconnectedState);
        EXPECT_EQ(udp.Retrying(c.row), c.triedAgain);
        const QString tip = Tip(dialog, c.row);
        EXPECT_TRUE(tip.contains(c.why)) << tip.toStdString();
        EXPECT_TRUE(tip.contains(c.triedAgain ? kTriedTip : kNextStartTip)) << tip.toStdString();
        const StoredRow& row = c.rows.back();
        const QStringList lines = setup.LogLinesWith(
            QStringLiteral("UDP: SocketUDP # %1 (%2:%3) stored active does not listen (")
                .arg(row.index)
                .arg(row.address, row.port));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].endsWith(c.logWhy)) << lines[0].toStdString();
        EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);
    }
}

// Two rows stored active on the same port: the first listens, the second is not tried again, and
// unticking the first to free the port leaves it free; the save keeps what the user did not
// change.
TEST(UdpRetry, UntickingTheRowThatListensLeavesItsPortFree) {
    const quint16 port = FreeUdpPort();
    SetupRun setup;
    FrmSetup& dialog = LoadListening(setup, {{0, port}, {1, port}});
    const UdpPages& rows = dialog.Reseau();
    const UdpHub& udp = dialog.Udp();
    ASSERT_EQ(udp.SocketUDP(0)->state(), QAbstractSocket::BoundState);
    ASSERT_FALSE(udp.Retrying(1));

    rows.CheckUDPInActif(0)->click();
    EXPECT_EQ(udp.SocketUDP(0)->state(), QAbstractSocket::UnconnectedState);
    EXPECT_FALSE(udp.Retrying(1)) << "nothing is left to take the port";
    EXPECT_EQ(udp.SocketUDP(1)->state(), QAbstractSocket::UnconnectedState);
    QUdpSocket other;
    EXPECT_TRUE(other.bind(kLoopback, port)) << "the port is free for another program";

    dialog.CommandSave_Click();
    const QString file = SetupRun::SettingsFile();
    EXPECT_EQ(IniValue(file, QStringLiteral("UDP_IN"), QStringLiteral("Actif_0")),
              QStringLiteral("0"));
    EXPECT_EQ(IniValue(file, QStringLiteral("UDP_IN"), QStringLiteral("Actif_1")),
              QStringLiteral("1"));
}

// Rows 0 and 1 stored active on a port another program holds, row 2 on another held port: a
// change the user makes to row 0 ends the tries of row 1, which keeps its setting, and row 2 is
// still tried.
TEST(UdpRetry, AChangeToARowEndsTheTriesOfEveryRowOnItsPort) {
    struct Case {
        const char* name;
        void (*change)(const UdpPages& rows);
    };
    const Case cases[] = {
        {"a tick", [](const UdpPages& rows) { rows.CheckUDPInActif(0)->click(); }},
        {"an edit of its port",
         [](const UdpPages& rows) {
             QLineEdit* port = rows.TexteUDPPortSource(0);
             QTest::keyClick(port, Qt::Key_End);
             QTest::keyClick(port, Qt::Key_Backspace);
         }},
        {"an edit of its address",
         [](const UdpPages& rows) {
             QTest::keyClick(rows.TexteUDPIPSource(0), Qt::Key_End);
             QTest::keyClick(rows.TexteUDPIPSource(0), Qt::Key_Backspace);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QUdpSocket held[2];
        for (QUdpSocket& socket : held) ASSERT_TRUE(socket.bind(kLoopback, 0));
        const quint16 port = held[0].localPort();
        SetupRun setup;
        FrmSetup& dialog = LoadListening(setup, {{0, port}, {1, port}, {2, held[1].localPort()}});
        const UdpPages& rows = dialog.Reseau();
        const UdpHub& udp = dialog.Udp();
        ASSERT_TRUE(udp.Retrying(0));
        ASSERT_TRUE(udp.Retrying(1));
        ASSERT_TRUE(udp.Retrying(2));

        c.change(rows);
        EXPECT_FALSE(udp.Retrying(0));
        EXPECT_FALSE(udp.Retrying(1));
        EXPECT_TRUE(udp.Retrying(2)) << "another port";
        const QString tip = Tip(dialog, 1);
        EXPECT_TRUE(tip.contains(
            QStringLiteral(
                "son port %1 est déjà pris par un autre programme (elle n'est plus essayée à "
                "nouveau d'elle-même depuis que la ligne de réception 1, sur le même port, a été "
                "changée)")
                .arg(port)))
            << tip.toStdString();
        EXPECT_TRUE(tip.contains(kNextStartTip)) << tip.toStdString();
        EXPECT_EQ(setup
                      .LogLinesWith(QStringLiteral("UDP: SocketUDP # 1 (127.0.0.1:%1) is no "
                                                   "longer tried again (10048 ")
                                        .arg(port))
                      .filter(QStringLiteral("): SocketUDP # 0 on its port was changed by the "
                                             "user"))
                      .size(),
                  1);

        held[0].close();
        dialog.CommandSave_Click();
        EXPECT_EQ(udp.SocketUDP(1)->state(), QAbstractSocket::UnconnectedState);
        EXPECT_EQ(
            IniValue(SetupRun::SettingsFile(), QStringLiteral("UDP_IN"), QStringLiteral("Actif_1")),
            QStringLiteral("1"));
    }
}

// Rows 0 and 1 stored active on a port another program holds: once it is free, one of them takes
// it at its next try, and the other, finding it listened on by that row, is tried no more.
TEST(UdpRetry, ARowIsNoLongerTriedOnceAnotherRowListensOnItsPort) {
    QUdpSocket other;
    ASSERT_TRUE(other.bind(kLoopback, 0));
    const quint16 port = other.localPort();
    SetupRun setup;
    const FrmSetup& dialog = LoadListening(setup, {{0, port}, {1, port}});
    const UdpHub& udp = dialog.Udp();
    ASSERT_TRUE(udp.Retrying(0));
    ASSERT_TRUE(udp.Retrying(1));

    other.close();
    ASSERT_TRUE(WaitFor([&] { return !udp.Retrying(0) && !udp.Retrying(1); }, 20000));
    const bool first = udp.SocketUDP(0)->state() == QAbstractSocket::BoundState;
    const int listening = first ? 0 : 1;
    const int left = first ? 1 : 0;
    EXPECT_EQ(udp.SocketUDP(listening)->state(), QAbstractSocket::BoundState);
    EXPECT_EQ(udp.SocketUDP(left)->state(), QAbstractSocket::UnconnectedState);
    const QString tip = Tip(dialog, left);
    EXPECT_TRUE(tip.contains(QStringLiteral("son port %1 est déjà écouté par la ligne de "
                                            "réception %2 (elle n'est plus essayée à nouveau "
                                            "d'elle-même, attendre n'y changeant rien)")
                                 .arg(port)
                                 .arg(listening + 1)))
        << tip.toStdString();
    EXPECT_EQ(setup
                  .LogLinesWith(QStringLiteral("UDP: SocketUDP # %1 (127.0.0.1:%2) is no longer "
                                               "tried again (10048 ")
                                    .arg(left)
                                    .arg(port))
                  .filter(QStringLiteral("): SocketUDP # %1 listens on its port").arg(listening))
                  .size(),
              1);
}

}  // namespace
