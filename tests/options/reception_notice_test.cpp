// The station's reception after a damaged computer settings file: the receive rows of its last
// whole copy listen again, and the words that end its notice say which; without a copy none
// listens, the words say that no command of the suite is received until the reception is set
// again, and every later start says it again while no receive row listens.
#include "options/reception_notice.h"

#include <gtest/gtest.h>

#include <QAbstractSocket>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QUdpSocket>
#include <optional>

#include "options/frm_setup.h"
#include "options/udp_pages.h"
#include "support/garbage_bytes.h"
#include "support/hook_scope.h"
#include "support/setup_fixture.h"
#include "support/temp_site.h"
#include "support/udp_peer.h"
#include "udp/udp_hub.h"

namespace {

using namespace UdpTest;

const QString kDeaf = QStringLiteral(
    "Aucune ligne de réception n'écoute : le programme ne reçoit aucune commande de la suite "
    "(contrôles, podcasts) tant que la réception n'est pas réglée à nouveau (menu Fichier, "
    "Options..., onglet Réseau, Réception).");

QString Native(const SetupRun& setup, const QString& file) {
    return setup.run.site.Native(file);
}

TEST(ReceptionNotice, TheRowsOfTheWholeCopyListenAfterADamagedSettingsFile) {
    SetupRun setup;
    const quint16 port = FreeUdpPort();
    LoadListening(setup, {{0, port}});
    const QString file = SetupRun::SettingsFile();
    const QString native = Native(setup, file);
    ASSERT_TRUE(QFileInfo::exists(native + QStringLiteral(".copie-saine")));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"random bytes", GarbageBytesAround("[UDP_IN]", 5U)},
        {"an emptied file", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Damaged while the program is stopped: the unload writes nothing into it.
        WriteBytes(native, c.bytes);
        const FrmSetup& dialog = setup.Restart();
        EXPECT_EQ(dialog.Udp().SocketUDP(0)->state(), QAbstractSocket::BoundState);
        EXPECT_EQ(dialog.Udp().SocketUDP(0)->localPort(), port);
        EXPECT_EQ(FrmSetup::ReceptionWords(file),
                  QStringLiteral("La réception des commandes de la suite continue : 1 ligne de "
                                 "réception écoute (127.0.0.1:%1).")
                      .arg(port));
        EXPECT_TRUE(FrmSetup::ReceptionWords(SetupRun::ProgramFile()).isEmpty());
        EXPECT_EQ(setup
                      .LogLinesWith(QStringLiteral("Err: INI file damaged: ") + file +
                                    QStringLiteral(": "))
                      .filter(QStringLiteral("; its settings are taken from its whole copy "))
                      .size(),
                  c.name == cases[0].name ? 1 : 2);
        EXPECT_FALSE(QFileInfo::exists(native + QLatin1String(ReceptionNotice::kLostMark)));
    }
}

TEST(ReceptionNotice, WithoutAWholeCopyEveryStartSaysNoCommandIsReceivedUntilARowListens) {
    SetupRun setup;
    const QString file = SetupRun::SettingsFile();
    const QString native = Native(setup, file);
    const QString mark = native + QLatin1String(ReceptionNotice::kLostMark);
    const QString reminder = QStringLiteral("Err: UDP: Settings: ") + file +
                             QStringLiteral(
                                 ": no receive row listens since an earlier start: no command of "
                                 "the suite is received until the reception is set again");
    WriteBytes(native, GarbageBytesAround("[UDP_IN]", 31U));
    setup.Load();
    EXPECT_EQ(FrmSetup::ReceptionWords(file), kDeaf);
    const QString lost = QString::fromUtf8(ReadBytes(mark));
    EXPECT_TRUE(lost.startsWith(QStringLiteral("Au démarrage du "))) << lost.toStdString();
    EXPECT_TRUE(lost.contains(QStringLiteral("les réglages du fichier ") + file +
                              QStringLiteral(" n'ont pas pu être lus")))
        << lost.toStdString();
    EXPECT_TRUE(lost.contains(QStringLiteral("est gardé sous le nom ") + file +
                              QStringLiteral(".endommage-")))
        << lost.toStdString();
    EXPECT_TRUE(setup.LogLinesWith(reminder).isEmpty()) << "this start's own notice says it";

    // The stop wrote the file back clean, without a receive row.
    WriteBytes(native, "[Timing]\r\nAffiche=0\r\n");
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        setup.Restart();
        EXPECT_EQ(FrmSetup::ReceptionWords(file), kDeaf);
        EXPECT_EQ(setup.LogLinesWith(reminder).size(), start);
        EXPECT_EQ(QString::fromUtf8(ReadBytes(mark)), lost);
    }

    // The reception set again: once a row listens, the starts say nothing more.
    const quint16 port = FreeUdpPort();
    const UdpPages& rows = FrmSetup::Instance()->Reseau();
    rows.TexteUDPIPSource(0)->setText(QStringLiteral("127.0.0.1"));
    rows.TexteUDPPortSource(0)->setText(QString::number(port));
    rows.CheckUDPInActif(0)->setChecked(true);
    FrmSetup::Instance()->CommandSave_Click();
    const FrmSetup& dialog = setup.Restart();
    EXPECT_EQ(dialog.Udp().SocketUDP(0)->localPort(), port);
    EXPECT_FALSE(QFileInfo::exists(mark));
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("a receive row listens again")).size(), 1);
    EXPECT_EQ(setup.LogLinesWith(reminder).size(), 2);
}

}  // namespace

namespace {

// A start at which every receive row stored active finds its port held by another program (a
// copy still closing): it says so as a start that lost its settings does, in French and with the
// reason, leaves the mark for the next starts, and the rows listen as soon as their ports are
// free, which takes the mark away.
TEST(ReceptionNotice, AStartWhoseRowsCannotListenSaysWhyAndTheyListenOnceTheirPortsAreFree) {
    std::optional<QUdpSocket> held(std::in_place);
    ASSERT_TRUE(held->bind(kLoopback, 0));
    const quint16 port = held->localPort();
    SetupRun setup;
    QStringList notices;
    IniDamageNoticeScope notice([&](const QString&, const QString& text) { notices << text; });
    const QString file = SetupRun::SettingsFile();
    const QString mark = Native(setup, file) + QLatin1String(ReceptionNotice::kLostMark);
    const QString why = QStringLiteral(
                            ", aucune ligne de réception active n'a pu écouter : la ligne de "
                            "réception 3 (127.0.0.1:%1) : son port %1 est déjà pris par un autre "
                            "programme.")
                            .arg(port);
    LoadListening(setup, {{2, port}});
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("Au démarrage du ")))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[0].endsWith(why)) << notices[0].toStdString();
    EXPECT_EQ(QString::fromUtf8(ReadBytes(mark)), notices[0]);
    EXPECT_TRUE(FrmSetup::ReceptionWords(file).startsWith(kDeaf));
    EXPECT_TRUE(FrmSetup::ReceptionWords(file).endsWith(
        QStringLiteral("chacune écoute dès que son port est libre.")));
    // Held still at the next start, which says it again.
    const QString logged = QStringLiteral("Err: UDP: Settings: ") + file +
                           QStringLiteral(
                               ": no receive row stored active listens: SocketUDP # 2 "
                               "(127.0.0.1:%1): 10048 ")
                               .arg(port);
    EXPECT_EQ(setup.LogLinesWith(logged).size(), 1);
    setup.Restart();
    EXPECT_EQ(setup.LogLinesWith(logged).size(), 2);
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(mark)).endsWith(why));

    held.reset();
    const UdpHub& udp = FrmSetup::Instance()->Udp();
    ASSERT_TRUE(
        WaitFor([&] { return udp.SocketUDP(2)->state() == QAbstractSocket::BoundState; }, 20000));
    EXPECT_FALSE(QFileInfo::exists(mark));
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("a receive row listens again")).size(), 1);
    EXPECT_EQ(FrmSetup::ReceptionWords(file),
              QStringLiteral("La réception des commandes de la suite continue : 1 ligne de "
                             "réception écoute (127.0.0.1:%1).")
                  .arg(port));
}

}  // namespace
