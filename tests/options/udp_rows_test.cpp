// The UDP rows of the "Réseau" tab: their defaults and keys in the computer settings file, the
// receive rows stored active listening from the load, the "Activer" box binding and closing the
// socket, and what a failed bind shows and logs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QUdpSocket>

#include "core/settings_files.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/site_run.h"
#include "system/host.h"
#include "udp_peer.h"

namespace {

using namespace UdpTest;

// Row numbers run from 0 and the default port is 96 plus the row, so row 0 shows 96 and row 1
// shows 97. The receive and the send side of a row start with the same port; only the second
// target port and the target address start empty.
TEST(UdpRows, WithoutStoredRowsNothingListensAndTheDefaultsShow) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    const UdpHub& udp = dialog.Udp();
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(udp.TexteUDPIPSource(i)->text(), Lib_Systeme::GetHostName());
        EXPECT_EQ(udp.TexteUDPPortSource(i)->text(), QString::number(96 + i));
        EXPECT_FALSE(udp.CheckUDPInActif(i)->isChecked());
        EXPECT_EQ(udp.SocketUDP(i)->state(), QAbstractSocket::UnconnectedState);
        EXPECT_TRUE(udp.TexteUDPIPCible(i)->text().isEmpty());
        EXPECT_EQ(udp.TexteUDPPortCible(i)->text(), QString::number(96 + i));
        EXPECT_TRUE(udp.TexteUDPPortBCible(i)->text().isEmpty());
        EXPECT_FALSE(udp.CheckUDPOutActif(i)->isChecked());
    }
    // The load fills the boxes itself. If that counted as an edit, a dialog nobody has touched
    // would already ask to be saved.
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);
}

TEST(UdpRows, ARowStoredActiveListensFromTheLoad) {
    SetupRun setup;
    const quint16 port = FreeUdpPort();
    // Only row 2 is stored as active, so the socket and boxes checked below must be those of index
    // 2 and not of a first or default row.
    FrmSetup& dialog = LoadListening(setup, {{2, port}});
    const UdpHub& udp = dialog.Udp();
    EXPECT_EQ(udp.SocketUDP(2)->state(), QAbstractSocket::BoundState);
    EXPECT_EQ(udp.SocketUDP(2)->localPort(), port);
    // While the socket is bound the two source boxes are locked, so what they show stays what the
    // socket really uses.
    EXPECT_FALSE(udp.TexteUDPIPSource(2)->isEnabled());
    EXPECT_FALSE(udp.TexteUDPPortSource(2)->isEnabled());
    // Exactly one line is expected: a row bound twice during the load would log its address twice.
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral(" Listen IP: 127.0.0.1:%1").arg(port)).size(), 1);
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);

    // Unticking closes the socket and gives the boxes back.
    udp.CheckUDPInActif(2)->setChecked(false);
    // setChecked emits the toggled signal but not clicked, and no event loop runs in between. The
    // socket must therefore be closed by the time the call returns, as a direct effect of the
    // change of state.
    EXPECT_EQ(udp.SocketUDP(2)->state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(udp.TexteUDPIPSource(2)->isEnabled());
    EXPECT_TRUE(udp.TexteUDPPortSource(2)->isEnabled());
    // The same flag that stayed clear through the load is set by the untick, because this time the
    // stored row no longer matches the box.
    EXPECT_TRUE(Settings.SettingsDirtyFlags.Udp);
}

TEST(UdpRows, TheRowsAreSavedAsTheyStandAndComeBackAtTheNextStart) {
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    const quint16 port = FreeUdpPort();
    // A pointer and not a reference, because it is aimed at another dialog's rows after the
    // restart.
    UdpHub* udp = &dialog.Udp();
    udp->TexteUDPIPSource(1)->setText(QStringLiteral("127.0.0.1"));
    udp->TexteUDPPortSource(1)->setText(QString::number(port));
    // Address and port are filled in before the tick, since ticking binds at once with what the
    // boxes hold at that moment.
    udp->CheckUDPInActif(1)->setChecked(true);
    udp->TexteUDPIPCible(3)->setText(QStringLiteral("127.0.0.1"));
    udp->TexteUDPPortCible(3)->setText(QStringLiteral("9700"));
    udp->TexteUDPPortBCible(3)->setText(QStringLiteral("9701"));
    udp->CheckUDPOutActif(3)->setChecked(true);
    // Checked before the save: if the flag had not been set, finding it clear afterwards would
    // prove nothing.
    ASSERT_TRUE(Settings.SettingsDirtyFlags.Udp);
    dialog.CommandSave_Click();
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);

    const QString file = SetupRun::SettingsFile();
    const QString in = QStringLiteral("UDP_IN");
    const QString out = QStringLiteral("UDP_OUT");
    EXPECT_EQ(IniValue(file, in, QStringLiteral("Port_1")), QString::number(port));
    EXPECT_EQ(IniValue(file, in, QStringLiteral("Actif_1")), QStringLiteral("1"));
    // A row that was not touched is written too, with an explicit 0.
    EXPECT_EQ(IniValue(file, in, QStringLiteral("Actif_0")), QStringLiteral("0"));
    EXPECT_EQ(IniValue(file, out, QStringLiteral("Port_3")), QStringLiteral("9700"));
    // Null and empty strings compare equal in Qt, so this holds whether the key is absent or
    // stored without a value.
    EXPECT_EQ(IniValue(file, out, QStringLiteral("PortB_0")), QString());
    EXPECT_EQ(IniValue(file, out, QStringLiteral("Actif_3")), QStringLiteral("1"));

    // The rows are now read from the file alone. Row 1 must listen again on the port saved above
    // without anyone ticking its box, and row 3 must bring back both of its target ports.
    udp = &setup.Restart().Udp();
    EXPECT_EQ(udp->SocketUDP(1)->localPort(), port);
    EXPECT_EQ(udp->TexteUDPPortCible(3)->text(), QStringLiteral("9700"));
    EXPECT_EQ(udp->TexteUDPPortBCible(3)->text(), QStringLiteral("9701"));
    EXPECT_TRUE(udp->CheckUDPOutActif(3)->isChecked());
    EXPECT_FALSE(Settings.SettingsDirtyFlags.Udp);
}

TEST(UdpRows, ARowThatCannotListenSaysWhyAndStaysEditable) {
    QUdpSocket other;  // another program holding a port
    // Port 0 lets the system choose a free port, which localPort then gives. The socket is
    // declared outside the loop so that the port stays taken while the cases run.
    ASSERT_TRUE(other.bind(kLoopback, 0));
    const QString busy = QString::number(other.localPort());
    struct Case {
        const char* name;
        QString address;
        QString port;
        bool shown;  // the dialog is on screen
        // Each of these texts must be found in exactly one line of the log.
        QStringList lines;
        QString incident;  // empty: none
        QString box;       // empty: none
    };
    const QString clickLabel = QStringLiteral(" |FrmSetup:CheckUDPInActif_Click");
    // The foreign address lies in a range reserved for documentation, so no computer should own
    // it. Its two cases differ only in whether the dialog is on screen: hidden, the failure
    // becomes an incident; shown, it becomes a message box and no incident. A port of two spaces
    // counts as blank, and blank fields give a log line only.
    const Case cases[] = {
        {"port in use",
         QStringLiteral("127.0.0.1"),
         busy,
         false,
         {QStringLiteral("Err: SocketUDP # 0: Err: 10048 The bound address is already in use")},
         QStringLiteral("Err: AddressInUse: 127.0.0.1:") + busy + QStringLiteral(" |Idx: 0") +
             clickLabel,
         {}},
        {"not this computer's address",
         QStringLiteral("192.0.2.1"),
         QStringLiteral("9600"),
         false,
         {QStringLiteral("Err: SocketUDP # 0: Err: 10049 "),
          QStringLiteral("Adresse non valide: 192.0.2.1:9600")},
         QStringLiteral("Err: AddressNotAvailable: 192.0.2.1:9600 |Idx: 0") + clickLabel,
         {}},
        {"not this computer's address, dialog shown",
         QStringLiteral("192.0.2.1"),
         QStringLiteral("9600"),
         true,
         {QStringLiteral("Adresse non valide: 192.0.2.1:9600")},
         {},
         QStringLiteral("Adresse d'écoute non valide.")},
        {"blank port",
         QStringLiteral("127.0.0.1"),
         QStringLiteral("  "),
         false,
         {QStringLiteral("Err: Unable to Check CheckUDPInActif due to Port source is empty")},
         {},
         {}},
        {"blank address",
         QString(),
         QStringLiteral("9600"),
         false,
         {QStringLiteral("Err: Unable to Check CheckUDPInActif due to IP source is empty")},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        FrmSetup& dialog = setup.Load();
        // The dialog is shown before the box is ticked, because the way the failure is reported is
        // settled during the tick.
        if (c.shown) dialog.show();
        const UdpHub& udp = dialog.Udp();
        udp.TexteUDPIPSource(0)->setText(c.address);
        udp.TexteUDPPortSource(0)->setText(c.port);
        udp.CheckUDPInActif(0)->setChecked(true);

        EXPECT_EQ(udp.SocketUDP(0)->state(), QAbstractSocket::UnconnectedState);
        // The tick stays although nothing listens, so the box tells what was asked for and the
        // socket's state tells what was obtained. The source boxes stay open for a correction.
        EXPECT_TRUE(udp.CheckUDPInActif(0)->isChecked());
        EXPECT_TRUE(udp.TexteUDPIPSource(0)->isEnabled());
        EXPECT_TRUE(udp.TexteUDPPortSource(0)->isEnabled());
        EXPECT_TRUE(Settings.SettingsDirtyFlags.Udp);
        for (const QString& line : c.lines)
            EXPECT_EQ(setup.LogLinesWith(line).size(), 1) << line.toStdString();
        const QStringList& incidents = Program.ListeIncidents[0];
        if (c.incident.isEmpty()) {
            // This beginning is common to AddressInUse and AddressNotAvailable. The check also
            // needs the list to start empty for each case, as the cases before this one leave such
            // incidents.
            EXPECT_TRUE(incidents.filter(QStringLiteral("Err: Address")).isEmpty());
        } else {
            EXPECT_EQ(incidents.filter(c.incident).size(), 1)
                << incidents.join(u'\n').toStdString();
        }
        // An ASSERT, since the first box is read just below and must exist.
        ASSERT_EQ(setup.boxes.size(), c.box.isEmpty() ? 0 : 1);
        if (!c.box.isEmpty()) {
            EXPECT_EQ(setup.boxes[0].text, c.box);
        }
        dialog.hide();
    }
}

TEST(UdpRows, APortThatNeedsPrivilegesIsReportedAndTheRowStaysEditable) {
    {
        // The probe tries the port first: if the bind works, or fails for a reason other than
        // denied access, the test cannot show its case and is skipped. The inner block closes the
        // probe before the dialog makes its own attempt.
        QUdpSocket probe;
        if (probe.bind(kLoopback, 96) || probe.error() != QAbstractSocket::SocketAccessError) {
            GTEST_SKIP() << "this user may listen on port 96";
        }
    }
    SetupRun setup;
    FrmSetup& dialog = setup.Load();
    const UdpHub& udp = dialog.Udp();
    udp.TexteUDPIPSource(0)->setText(QStringLiteral("127.0.0.1"));
    udp.TexteUDPPortSource(0)->setText(QStringLiteral("96"));
    udp.CheckUDPInActif(0)->setChecked(true);
    EXPECT_EQ(udp.SocketUDP(0)->state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(udp.TexteUDPPortSource(0)->isEnabled());
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("Err: SocketUDP # 0: Err: 10013 ")).size(), 1);
    // The source of the error may be logged more than once, so only its presence is asked for,
    // unlike the error line above.
    EXPECT_FALSE(
        setup.LogLinesWith(QStringLiteral("Source:FrmSetup:CheckUDPInActif_Click")).isEmpty());
}

}  // namespace
