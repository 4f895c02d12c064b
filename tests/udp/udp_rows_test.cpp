// The UDP rows of the "Réseau" tab: their defaults and keys in the computer settings file, the
// receive rows stored active listening from the load, the "Activer" box binding and closing the
// socket, and what a row that cannot listen shows and logs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <optional>
#include <random>
#include <vector>

#include "core/settings_files.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/site_run.h"
#include "support/udp_peer.h"
#include "support/without_bind_privilege.h"
#include "system/host.h"

namespace {

using namespace UdpTest;

TEST(UdpRows, WithoutStoredRowsNothingListensAndTheDefaultsShow) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    const UdpPages& rows = dialog.Reseau();
    const UdpHub& udp = dialog.Udp();
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.TexteUDPIPSource(i)->text(), Lib_Systeme::GetHostName());
        EXPECT_EQ(rows.TexteUDPPortSource(i)->text(), QString::number(96 + i));
        EXPECT_FALSE(rows.CheckUDPInActif(i)->isChecked());
        EXPECT_EQ(udp.SocketUDP(i)->state(), QAbstractSocket::UnconnectedState);
        EXPECT_TRUE(rows.TexteUDPIPCible(i)->text().isEmpty());
        EXPECT_EQ(rows.TexteUDPPortCible(i)->text(), QString::number(96 + i));
        EXPECT_TRUE(rows.TexteUDPPortBCible(i)->text().isEmpty());
        EXPECT_FALSE(rows.CheckUDPOutActif(i)->isChecked());
    }
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);
}

TEST(UdpRows, TheTwoHiddenTestButtonsOnlyTraceTheirClick) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    const UdpPages& rows = dialog.Reseau();
    EXPECT_EQ(rows.CommandTest(2), nullptr);
    const QString label = QStringLiteral("FrmSetup:CommandTest_Click");
    for (int i = 0; i < 2; ++i) {
        QPushButton* button = rows.CommandTest(i);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->text(), QStringLiteral("Test"));
        EXPECT_EQ(button->objectName(), QStringLiteral("CommandTest_%1").arg(i));
        EXPECT_TRUE(button->isHidden());
        const qsizetype before = setup.LogLinesWith(label).size();
        QSignalSpy screen(&ProgramNews::Instance(), &ProgramNews::DebugScreenLine);
        Settings.TraceLogActive = true;
        Settings.DebugScreenActive = true;
        button->click();
        Settings.TraceLogActive = false;
        Settings.DebugScreenActive = false;
        EXPECT_EQ(setup.LogLinesWith(label).size(), before + 1) << i;
        ASSERT_EQ(screen.size(), 1) << i;
        EXPECT_TRUE(screen.at(0).at(0).toString().contains(label)) << i;
    }
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);
}

TEST(UdpRows, ARowStoredActiveListensFromTheLoad) {
    SetupRun setup;
    const quint16 port = FreeUdpPort();
    FrmSetup& dialog = LoadListening(setup, {{2, port}});
    const UdpPages& rows = dialog.Reseau();
    const UdpHub& udp = dialog.Udp();
    EXPECT_EQ(udp.SocketUDP(2)->state(), QAbstractSocket::BoundState);
    EXPECT_EQ(udp.SocketUDP(2)->localPort(), port);
    EXPECT_FALSE(rows.TexteUDPIPSource(2)->isEnabled());
    EXPECT_FALSE(rows.TexteUDPPortSource(2)->isEnabled());
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral(" Listen IP: 127.0.0.1:%1").arg(port)).size(), 1);
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);
    // It holds more waiting datagrams than a socket as the system makes it.
    QUdpSocket plain;
    ASSERT_TRUE(plain.bind(QHostAddress::LocalHost, 0));
    const auto buffer = QAbstractSocket::ReceiveBufferSizeSocketOption;
    EXPECT_GT(udp.SocketUDP(2)->socketOption(buffer).toInt(), plain.socketOption(buffer).toInt());

    // Unticking closes the socket and gives the boxes back.
    rows.CheckUDPInActif(2)->setChecked(false);
    EXPECT_EQ(udp.SocketUDP(2)->state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(rows.TexteUDPIPSource(2)->isEnabled());
    EXPECT_TRUE(rows.TexteUDPPortSource(2)->isEnabled());
    EXPECT_TRUE(Settings.SettingsDirtyFlags.Udp);
}

TEST(UdpRows, TheRowsAreSavedAsTheyStandAndComeBackAtTheNextStart) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    const quint16 port = FreeUdpPort();
    const UdpPages* rows = &dialog.Reseau();
    rows->TexteUDPIPSource(1)->setText(QStringLiteral("127.0.0.1"));
    rows->TexteUDPPortSource(1)->setText(QString::number(port));
    rows->CheckUDPInActif(1)->setChecked(true);
    rows->TexteUDPIPCible(3)->setText(QStringLiteral("127.0.0.1"));
    rows->TexteUDPPortCible(3)->setText(QStringLiteral("9700"));
    rows->TexteUDPPortBCible(3)->setText(QStringLiteral("9701"));
    rows->CheckUDPOutActif(3)->setChecked(true);
    ASSERT_TRUE(Settings.SettingsDirtyFlags.Udp);
    dialog.CommandSave_Click();
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);

    const QString file = SetupRun::SettingsFile();
    const QString in = QStringLiteral("UDP_IN");
    const QString out = QStringLiteral("UDP_OUT");
    EXPECT_EQ(IniValue(file, in, QStringLiteral("Port_1")), QString::number(port));
    EXPECT_EQ(IniValue(file, in, QStringLiteral("Actif_1")), QStringLiteral("1"));
    EXPECT_EQ(IniValue(file, in, QStringLiteral("Actif_0")), QStringLiteral("0"));
    EXPECT_EQ(IniValue(file, out, QStringLiteral("Port_3")), QStringLiteral("9700"));
    EXPECT_EQ(IniValue(file, out, QStringLiteral("PortB_0")), QString());
    EXPECT_EQ(IniValue(file, out, QStringLiteral("Actif_3")), QStringLiteral("1"));

    FrmSetup& restarted = setup.Restart();
    rows = &restarted.Reseau();
    EXPECT_EQ(restarted.Udp().SocketUDP(1)->localPort(), port);
    EXPECT_EQ(rows->TexteUDPPortCible(3)->text(), QStringLiteral("9700"));
    EXPECT_EQ(rows->TexteUDPPortBCible(3)->text(), QStringLiteral("9701"));
    EXPECT_TRUE(rows->CheckUDPOutActif(3)->isChecked());
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);
}

TEST(UdpRows, ARowThatCannotListenIsUntickedSaysWhyAndStaysEditable) {
    QUdpSocket other;  // another program holding a port
    ASSERT_TRUE(other.bind(kLoopback, 0));
    const QString busy = QString::number(other.localPort());
    const quint16 ours = FreeUdpPort();
    struct Case {
        const char* name;
        QString address;
        QString port;
        bool shown;  // the dialog is on screen
        QStringList lines;
        QString incident;  // empty: none
        QString box;       // empty: none
        QString why;       // what the row's tick says, after "n'écoute pas : "
        int holder = -1;   // a receive row already listening on the same port
    };
    const QString clickLabel = QStringLiteral(" |FrmSetup:CheckUDPInActif_Click");
    const QString inUse = QStringLiteral("Err: SocketUDP # 0: Err: 10048 ");
    const QString taken = QStringLiteral("son port ") + busy +
                          QStringLiteral(" est déjà pris par un autre programme");
    std::vector<Case> cases{
        {"port in use",
         QStringLiteral("127.0.0.1"),
         busy,
         false,
         {QStringLiteral("Err: SocketUDP # 0: Err: 10048 The bound address is already in use")},
         QStringLiteral("Err: AddressInUse: 127.0.0.1:") + busy + QStringLiteral(" |Idx: 0") +
             clickLabel,
         {},
         taken},
        // Said in the dialog, in French, beside the incident.
        {"port in use, dialog shown",
         QStringLiteral("127.0.0.1"),
         busy,
         true,
         {inUse},
         QStringLiteral("Err: AddressInUse: 127.0.0.1:") + busy + QStringLiteral(" |Idx: 0") +
             clickLabel,
         QStringLiteral("La ligne de réception 1 (127.0.0.1:") + busy +
             QStringLiteral(") n'écoute pas : ") + taken +
             QStringLiteral(".\r\n\r\nSa case « Activer » est décochée."),
         taken},
        {"port another row listens on, dialog shown",
         QStringLiteral("127.0.0.1"),
         QString::number(ours),
         true,
         {inUse},
         QStringLiteral("Err: AddressInUse: 127.0.0.1:%1 |Idx: 0").arg(ours) + clickLabel,
         QStringLiteral("son port %1 est déjà écouté par la ligne de réception 4").arg(ours),
         QStringLiteral("son port %1 est déjà écouté par la ligne de réception 4").arg(ours),
         3},
        {"not this computer's address",
         QStringLiteral("192.0.2.1"),
         QStringLiteral("9600"),
         false,
         {QStringLiteral("Err: SocketUDP # 0: Err: 10049 "),
          QStringLiteral("Adresse non valide: 192.0.2.1:9600")},
         QStringLiteral("Err: AddressNotAvailable: 192.0.2.1:9600 |Idx: 0") + clickLabel,
         {},
         QStringLiteral("son adresse 192.0.2.1 n'est pas une adresse de cet ordinateur")},
        {"not this computer's address, dialog shown",
         QStringLiteral("192.0.2.1"),
         QStringLiteral("9600"),
         true,
         {QStringLiteral("Adresse non valide: 192.0.2.1:9600")},
         {},
         QStringLiteral("Adresse d'écoute non valide."),
         QStringLiteral("son adresse 192.0.2.1 n'est pas une adresse de cet ordinateur")},
        {"blank port",
         QStringLiteral("127.0.0.1"),
         QStringLiteral("  "),
         false,
         {QStringLiteral("Err: Unable to Check CheckUDPInActif due to Port source is empty")},
         {},
         {},
         QStringLiteral("son port est vide")},
        {"blank port, dialog shown",
         QStringLiteral("127.0.0.1"),
         QStringLiteral("  "),
         true,
         {QStringLiteral("Err: Unable to Check CheckUDPInActif due to Port source is empty")},
         {},
         QStringLiteral("n'écoute pas : son port est vide."),
         QStringLiteral("son port est vide")},
        {"blank address",
         QString(),
         QStringLiteral("9600"),
         false,
         {QStringLiteral("Err: Unable to Check CheckUDPInActif due to IP source is empty")},
         {},
         {},
         QStringLiteral("son adresse (IP source) est vide")},
    };
    // Port 0 would bind a port of the system's choosing that no program of the suite knows.
    for (const char* port : {"0", "-1", "65536", "96x"}) {
        const QString p = QLatin1String(port);
        cases.push_back(
            {port,
             QStringLiteral("127.0.0.1"),
             p,
             false,
             {QStringLiteral("Err: SocketUDP # 0: Err: 380 Invalid property value: the "
                             "port \"%1\" is not a number from 1 to 65535")
                  .arg(p)},
             QStringLiteral("Err: InvalidPropertyValue: 127.0.0.1:") + p +
                 QStringLiteral(" |Idx: 0") + clickLabel,
             {},
             QStringLiteral("son port « %1 » n'est pas un numéro de 1 à 65535").arg(p)});
    }
    cases.push_back(
        {"port not a number, dialog shown",
         QStringLiteral("127.0.0.1"),
         QStringLiteral("96x"),
         true,
         {QStringLiteral("Err: SocketUDP # 0: Err: 380 ")},
         QStringLiteral("Err: InvalidPropertyValue: 127.0.0.1:96x |Idx: 0") + clickLabel,
         QStringLiteral("n'écoute pas : son port « 96x » n'est pas un numéro"),
         QStringLiteral("son port « 96x » n'est pas un numéro de 1 à 65535")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        FrmSetup& dialog =
            c.holder < 0 ? setup.Load() : LoadListening(setup, {{c.holder, c.port.toUShort()}});
        if (c.shown) dialog.show();
        const UdpPages& rows = dialog.Reseau();
        const UdpHub& udp = dialog.Udp();
        rows.TexteUDPIPSource(0)->setText(c.address);
        rows.TexteUDPPortSource(0)->setText(c.port);
        rows.CheckUDPInActif(0)->click();

        EXPECT_EQ(udp.SocketUDP(0)->state(), QAbstractSocket::UnconnectedState);
        EXPECT_FALSE(rows.CheckUDPInActif(0)->isChecked()) << "the tick says it does not listen";
        EXPECT_TRUE(
            rows.CheckUDPInActif(0)->toolTip().contains(QStringLiteral("n'écoute pas : ") + c.why))
            << rows.CheckUDPInActif(0)->toolTip().toStdString();
        EXPECT_TRUE(rows.TexteUDPIPSource(0)->isEnabled());
        EXPECT_TRUE(rows.TexteUDPPortSource(0)->isEnabled());
        EXPECT_TRUE(Settings.SettingsDirtyFlags.Udp);
        for (const QString& line : c.lines)
            EXPECT_EQ(setup.LogLinesWith(line).size(), 1) << line.toStdString();
        const QStringList& incidents = Program.ListeIncidents[0];
        if (c.incident.isEmpty()) {
            // The start's own account of its reception aside (no row was stored active).
            EXPECT_TRUE(incidents.filter(QStringLiteral("Err: "))
                            .filter(QStringLiteral("Err: UDP: Settings: "))
                            .size() == incidents.filter(QStringLiteral("Err: ")).size())
                << incidents.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(incidents.filter(c.incident).size(), 1)
                << incidents.join(u'\n').toStdString();
        }
        ASSERT_EQ(setup.boxes.size(), c.box.isEmpty() ? 0 : 1);
        if (!c.box.isEmpty()) {
            EXPECT_TRUE(setup.boxes[0].text.contains(c.box)) << setup.boxes[0].text.toStdString();
        }
        if (c.holder >= 0) {
            EXPECT_EQ(udp.SocketUDP(c.holder)->state(), QAbstractSocket::BoundState);
            EXPECT_TRUE(rows.CheckUDPInActif(c.holder)->isChecked());
        }
        // Ticked again once the cause is gone, the row listens and its tick says nothing more.
        if (c.holder >= 0) {
            rows.CheckUDPInActif(c.holder)->click();
            rows.CheckUDPInActif(0)->click();
            EXPECT_EQ(udp.SocketUDP(0)->state(), QAbstractSocket::BoundState);
            EXPECT_TRUE(rows.CheckUDPInActif(0)->isChecked());
            EXPECT_TRUE(rows.CheckUDPInActif(0)->toolTip().isEmpty());
        }
        dialog.hide();
    }
}

// At the load nobody is there to be told: the row is unticked and its tick says why, and its
// setting stays active, since the cause may go (the row is tried again on its own); a tick of the
// user's is the setting from then on.
TEST(UdpRows, ARowStoredActiveThatCannotListenAtTheLoadKeepsItsSetting) {
    QUdpSocket other;  // another program holding the row's port
    ASSERT_TRUE(other.bind(kLoopback, 0));
    const quint16 port = other.localPort();
    SetupRun setup;
    FrmSetup& dialog = LoadListening(setup, {{2, port}});
    const UdpPages& rows = dialog.Reseau();
    const UdpHub& udp = dialog.Udp();
    QCheckBox* tick = rows.CheckUDPInActif(2);
    EXPECT_EQ(udp.SocketUDP(2)->state(), QAbstractSocket::UnconnectedState);
    EXPECT_FALSE(tick->isChecked());
    EXPECT_TRUE(tick->toolTip().contains(QStringLiteral("son port %1 est déjà pris").arg(port)))
        << tick->toolTip().toStdString();
    EXPECT_TRUE(tick->toolTip().contains(
        QStringLiteral("le programme essaie à nouveau de la faire écouter, de lui-même")))
        << tick->toolTip().toStdString();
    EXPECT_TRUE(setup.boxes.isEmpty());
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);

    const QString file = SetupRun::SettingsFile();
    const QString in = QStringLiteral("UDP_IN");
    rows.TexteUDPIPCible(4)->setText(QStringLiteral("127.0.0.1"));
    dialog.CommandSave_Click();
    EXPECT_EQ(IniValue(file, in, QStringLiteral("Actif_2")), QStringLiteral("1"));

    other.close();
    tick->click();
    EXPECT_EQ(udp.SocketUDP(2)->state(), QAbstractSocket::BoundState);
    EXPECT_TRUE(tick->toolTip().isEmpty());
    tick->click();
    dialog.CommandSave_Click();
    EXPECT_EQ(IniValue(file, in, QStringLiteral("Actif_2")), QStringLiteral("0"));
}

// A row stored active whose port another program holds at the load (a copy of the program still
// closing) is tried again on its own and listens as soon as the port is free, without a click,
// answering the suite; the log says it once when the tries start and once when the row listens,
// not at each try.
TEST(UdpRows, ARowWhosePortIsHeldAtTheLoadListensOnceThePortIsFreeWithNoClick) {
    std::optional<QUdpSocket> other(std::in_place);
    ASSERT_TRUE(other->bind(kLoopback, 0));
    const quint16 port = other->localPort();
    SetupRun setup;
    FrmSetup& dialog = LoadListening(setup, {{1, port}});
    const UdpPages& rows = dialog.Reseau();
    const UdpHub& udp = dialog.Udp();
    QCheckBox* tick = rows.CheckUDPInActif(1);
    ASSERT_EQ(udp.SocketUDP(1)->state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(udp.Retrying(1));
    EXPECT_FALSE(tick->isChecked());
    const QString row = QStringLiteral("UDP: SocketUDP # 1 (127.0.0.1:%1) ").arg(port);
    EXPECT_EQ(
        setup.LogLinesWith(row + QStringLiteral("stored active does not listen (10048 ")).size(),
        1);

    other.reset();
    ASSERT_TRUE(
        WaitFor([&] { return udp.SocketUDP(1)->state() == QAbstractSocket::BoundState; }, 20000));
    EXPECT_EQ(udp.SocketUDP(1)->localPort(), port);
    EXPECT_FALSE(udp.Retrying(1));
    EXPECT_TRUE(tick->isChecked());
    EXPECT_TRUE(tick->toolTip().isEmpty());
    EXPECT_FALSE(rows.TexteUDPPortSource(1)->isEnabled());
    EXPECT_EQ(setup.LogLinesWith(row + QStringLiteral("listens, at its try ")).size(), 1);
    EXPECT_TRUE(setup.LogLinesWith(row + QStringLiteral("still does not listen")).isEmpty());
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);

    Peer peer;
    peer.Send(port,
              QStringLiteral("<Do:Check><Address:127.0.0.1><NoPort:%1><Id:4>").arg(peer.Port()));
    const auto reply = peer.Receive();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->data(), QByteArray("<Check:4>"));
}

// A tick or an edit of the user's ends the tries: the row is the user's from then on. A port that
// can never be listened on is not tried again.
TEST(UdpRows, ARowTriedAgainIsNoLongerTriedOnceTheUserChangesIt) {
    QUdpSocket held[2];
    for (QUdpSocket& socket : held) ASSERT_TRUE(socket.bind(kLoopback, 0));
    SetupRun setup;
    FrmSetup& dialog =
        LoadListening(setup, {{0, held[0].localPort()}, {1, 0}, {2, held[1].localPort()}});
    const UdpPages& rows = dialog.Reseau();
    const UdpHub& udp = dialog.Udp();
    EXPECT_TRUE(udp.Retrying(0));
    EXPECT_FALSE(udp.Retrying(1));
    EXPECT_TRUE(udp.Retrying(2));
    QLineEdit* port = rows.TexteUDPPortSource(0);
    QTest::keyClick(port, Qt::Key_End);
    QTest::keyClick(port, Qt::Key_Backspace);
    EXPECT_FALSE(udp.Retrying(0));
    rows.CheckUDPInActif(2)->click();
    EXPECT_FALSE(udp.Retrying(2));
    EXPECT_FALSE(rows.CheckUDPInActif(2)->isChecked()) << "its port is still held";
}

TEST(UdpRows, TheSettingsFileSaysWhatTheRowsCannotUse) {
    std::mt19937 random(7);
    QByteArray noise(4096, '\0');
    for (char& byte : noise) byte = char(random());
    const QString noIn = QStringLiteral(
        "no [UDP_IN] section: the receive rows take their defaults and none listens");
    const QString noOut = QStringLiteral("no [UDP_OUT] section: the send rows take their defaults");
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;  // none: no file; empty: a folder in its place
        QStringList lines;                // after the prefix above
    };
    const Case cases[] = {
        {"no file yet: the first start", std::nullopt, {}},
        {"random bytes", noise, {noIn, noOut}},
        {"other sections only", QByteArray("[General]\r\nNbJours=5\r\n"), {noIn, noOut}},
        {"a folder in the file's place",
         QByteArray(),
         {QStringLiteral("cannot be read (not a file): the rows take their defaults and none "
                         "listens")}},
        {"values the rows cannot use",
         QByteArray("[UDP_IN]\r\nIP_0=127.0.0.1\r\nPort_0=0\r\nActif_0=1\r\nPort_1=abc\r\n"
                    "Actif_2=oui\x07\r\n[UDP_OUT]\r\nPort_3=x9\r\nPortB_3=70000\r\nPortB_4=-1\r\n"),
         {QStringLiteral("[UDP_IN] Port_0=\"0\" is not a port from 1 to 65535"),
          QStringLiteral("[UDP_IN] Port_1=\"abc\" is not a port from 1 to 65535"),
          // The INI layer reads a line without what is not text in it (and says so).
          QStringLiteral("[UDP_IN] Actif_2=\"oui\" is not 0 or 1"),
          QStringLiteral("[UDP_OUT] Port_3=\"x9\" is not a port (or blank)"),
          QStringLiteral("[UDP_OUT] PortB_3=\"70000\" is not a port (or blank)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        const QString file = SetupRun::SettingsFile();
        const QString native = setup.run.site.Native(file);
        if (c.bytes && c.bytes->isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(native));
        } else if (c.bytes) {
            QDir().mkpath(QFileInfo(native).path());
            WriteBytes(native, *c.bytes);
        }
        const UdpHub& udp = setup.Load().Udp();
        QStringList expected;
        for (const QString& what : c.lines)
            expected << QStringLiteral("UDP: Settings: ") + file + QStringLiteral(": ") + what;
        QStringList logged;
        for (const QString& l : setup.LogLinesWith(QStringLiteral("UDP: Settings: "))) {
            // The start's account of its reception is the reception notice's.
            if (l.contains(QStringLiteral("Err: UDP: Settings: "))) continue;
            logged << l.mid(l.indexOf(QStringLiteral("UDP: Settings: ")));
        }
        EXPECT_EQ(logged, expected);
        for (int i = 0; i < UdpHub::kRowCount; ++i) {
            EXPECT_EQ(udp.SocketUDP(i)->state(), QAbstractSocket::UnconnectedState) << i;
        }
    }
}

TEST(UdpRows, APortThatNeedsPrivilegesIsReportedAndTheRowStaysEditable) {
    // Root, as the test command runs, may listen on any port: the row is tried without that right.
    const WithoutBindPrivilege unprivileged;
    ASSERT_EQ(unprivileged.Why(), "");
    {
        QUdpSocket probe;
        if (probe.bind(kLoopback, 96) || probe.error() != QAbstractSocket::SocketAccessError) {
            GTEST_SKIP() << "port 96 needs no privilege on this machine "
                            "(net.ipv4.ip_unprivileged_port_start)";
        }
    }
    {
        SetupRun setup;
        FrmSetup& dialog = setup.Load();
        const UdpPages& rows = dialog.Reseau();
        const UdpHub& udp = dialog.Udp();
        rows.TexteUDPIPSource(0)->setText(QStringLiteral("127.0.0.1"));
        rows.TexteUDPPortSource(0)->setText(QStringLiteral("96"));
        rows.CheckUDPInActif(0)->setChecked(true);
        EXPECT_EQ(udp.SocketUDP(0)->state(), QAbstractSocket::UnconnectedState);
        EXPECT_FALSE(rows.CheckUDPInActif(0)->isChecked());
        EXPECT_TRUE(rows.CheckUDPInActif(0)->toolTip().contains(
            QStringLiteral("ce programme n'a pas le droit d'écouter le port 96")));
        EXPECT_TRUE(rows.TexteUDPPortSource(0)->isEnabled());
        EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: SocketUDP # 0: Err: 10013 ")).size(), 1);
        EXPECT_FALSE(
            setup.LogLinesWith(QStringLiteral("Source:FrmSetup:CheckUDPInActif_Click")).isEmpty());
    }

    // Stored active, it is not tried again at the load: waiting gives no privilege.
    SetupRun stored;
    const FrmSetup& loaded = LoadListening(stored, {{0, 96}});
    EXPECT_FALSE(loaded.Udp().Retrying(0));
    const QString tip = loaded.Reseau().CheckUDPInActif(0)->toolTip();
    EXPECT_TRUE(tip.contains(
        QStringLiteral("ce programme n'a pas le droit d'écouter le port 96 (un port inférieur à "
                       "1024 demande ce droit au système) (elle n'est pas essayée à nouveau "
                       "d'elle-même, attendre n'y changeant rien)")))
        << tip.toStdString();
    EXPECT_EQ(stored
                  .LogLinesWith(QStringLiteral("): not tried again: its port needs a privilege "
                                               "this program does not have"))
                  .size(),
              1);
}

}  // namespace
