// The station's reception after a damaged computer settings file: the receive rows of its last
// whole copy listen again, and the words that end its notice say which; without a copy none
// listens, the words say that no command of the suite is received until the reception is set
// again, and every later start says it again while no receive row listens. So does every start at
// which no receive row listens, whatever the cause, each saying why.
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
#include "state/program_state.h"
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
const QString kNoneActive =
    QStringLiteral(" Aucune ligne de réception n'est active dans les réglages.");

QString Listening(quint16 port) {
    return QStringLiteral(
               "La réception des commandes de la suite fonctionne : 1 ligne de réception écoute "
               "(127.0.0.1:%1).")
        .arg(port);
}

// The incidents that give the account of a start's reception.
QStringList ReceptionIncidents() {
    return Program.ListeIncidents[0].filter(QStringLiteral("Err: UDP: Settings: "));
}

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
        EXPECT_EQ(FrmSetup::ReceptionWords(file), Listening(port));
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
    EXPECT_EQ(FrmSetup::ReceptionWords(file), kDeaf + kNoneActive);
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
        EXPECT_EQ(FrmSetup::ReceptionWords(file), kDeaf + kNoneActive);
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
    EXPECT_TRUE(
        notices[0].endsWith(QStringLiteral(", aucune ligne de réception active n'a pu "
                                           "écouter.")))
        << notices[0].toStdString();
    const QString marked = QString::fromUtf8(ReadBytes(mark));
    EXPECT_TRUE(marked.startsWith(notices[0].chopped(1))) << marked.toStdString();
    EXPECT_TRUE(marked.endsWith(why)) << marked.toStdString();
    EXPECT_EQ(FrmSetup::ReceptionWords(file),
              kDeaf + QStringLiteral(" Le programme essaie à nouveau, de lui-même, toutes les "
                                     "quelques secondes puis moins souvent, de faire écouter la "
                                     "ligne de réception 3 : elle écoute dès que ce qui l'en "
                                     "empêche a cessé (son port %1 est déjà pris par un autre "
                                     "programme).")
                          .arg(port));
    // Held still at the next start, which says it again.
    const QString logged = QStringLiteral("Err: UDP: Settings: ") + file +
                           QStringLiteral(
                               ": no receive row stored active listens: SocketUDP # 2 "
                               "(127.0.0.1:%1): 10048 ")
                               .arg(port);
    EXPECT_EQ(setup.LogLinesWith(logged).size(), 1);
    EXPECT_EQ(ReceptionIncidents().size(), 1) << ReceptionIncidents().join(u'\n').toStdString();
    setup.Restart();
    EXPECT_EQ(setup.LogLinesWith(logged).size(), 2);
    EXPECT_TRUE(QString::fromUtf8(ReadBytes(mark)).endsWith(why));

    held.reset();
    const UdpHub& udp = FrmSetup::Instance()->Udp();
    ASSERT_TRUE(
        WaitFor([&] { return udp.SocketUDP(2)->state() == QAbstractSocket::BoundState; }, 20000));
    EXPECT_FALSE(QFileInfo::exists(mark));
    EXPECT_EQ(setup.LogLinesWith(QStringLiteral("a receive row listens again")).size(), 1);
    EXPECT_EQ(FrmSetup::ReceptionWords(file), Listening(port));
}

// Every start at which no receive row listens says so and why, whatever the cause: once in the
// incidents (never a line for each row), in French for the user, with the mark that the next
// start reminds of or says again.
TEST(ReceptionNotice, AStartAtWhichNoReceiveRowListensIsToldWithWhy) {
    auto rows = [](const char* address, const char* port) {
        QByteArray text = "[UDP_IN]\r\n";
        for (int i = 0; i < UdpHub::kRowCount; ++i) {
            text += QStringLiteral("IP_%1=%2\r\nPort_%1=%3\r\nActif_%1=1\r\n")
                        .arg(i)
                        .arg(QLatin1String(address),
                             QString::fromLatin1(port).replace(QStringLiteral("%"),
                                                               QString::number(9600 + i)))
                        .toLatin1();
        }
        return text;
    };
    const QString all = QStringLiteral("les lignes de réception 1, 2, 3, 4, 5, 6, 7, 8 et 9");
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;  // none: no file
        QString told;                     // what the notice ends with
        QString marked;                   // what the mark ends with
        QString words;                    // after the deaf words
        QString logged;                   // in the one incident
        bool reminded;                    // the next start reminds of the mark
    };
    const QString noneActive =
        QStringLiteral(", aucune ligne de réception n'était active dans le fichier ") +
        SetupRun::SettingsFile() + QStringLiteral(" : ");
    const QString refused = QStringLiteral(", aucune ligne de réception active n'a pu écouter.");
    const Case cases[] = {
        {"no file yet: the first start",
         std::nullopt,
         noneActive + QStringLiteral("le fichier n'existe pas : ses réglages ont pris leur valeur "
                                     "par défaut, où aucune ligne de réception n'est active."),
         {},
         kNoneActive,
         QStringLiteral(": no receive row is stored active"),
         true},
        {"a file holding only its receive section's header",
         QByteArray("[UDP_IN]\r\n"),
         noneActive + QStringLiteral("sa section [UDP_IN] n'enregistre aucune ligne de réception "
                                     "(aucune clé « Actif_ »)."),
         {},
         kNoneActive,
         QStringLiteral(": no receive row is stored active"),
         true},
        {"a file without receive keys",
         QByteArray("[Timing]\r\nAffiche=0\r\n"),
         noneActive + QStringLiteral("il n'a pas de section [UDP_IN], où les lignes de réception "
                                     "sont enregistrées."),
         {},
         kNoneActive,
         QStringLiteral(": no receive row is stored active"),
         true},
        {"no row stored active",
         QByteArray("[UDP_IN]\r\nIP_0=127.0.0.1\r\nPort_0=9600\r\nActif_0=0\r\n"),
         noneActive +
             QStringLiteral("aucune de ses lignes de réception n'y est enregistrée active."),
         {},
         kNoneActive,
         QStringLiteral(": no receive row is stored active"),
         true},
        {"every port hand-edited to a non-number", rows("127.0.0.1", "96O0"), refused,
         QStringLiteral("la ligne de réception 9 (127.0.0.1:96O0) : son port « 96O0 » n'est pas un "
                        "numéro de 1 à 65535."),
         u' ' + all.sliced(0, 1).toUpper() + all.sliced(1) +
             QStringLiteral(" ne sont pas essayées à nouveau avant le prochain démarrage (son port "
                            "« 96O0 » n'est pas un numéro de 1 à 65535)."),
         QStringLiteral(": no receive row stored active listens: SocketUDP # 0 (127.0.0.1:96O0): "
                        "380 Invalid property value"),
         false},
        {"every row on an address not this computer's", rows("192.0.2.1", "%"), refused,
         QStringLiteral("la ligne de réception 9 (192.0.2.1:9608) : son adresse 192.0.2.1 n'est "
                        "pas une adresse de cet ordinateur."),
         QStringLiteral(" Le programme essaie à nouveau, de lui-même, toutes les quelques secondes "
                        "puis moins souvent, de faire écouter ") +
             all +
             QStringLiteral(" : chacune écoute dès que ce qui l'en empêche a cessé (son adresse "
                            "192.0.2.1 n'est pas une adresse de cet ordinateur)."),
         QStringLiteral(": no receive row stored active listens: SocketUDP # 0 (192.0.2.1:9600): "
                        "10049 "),
         false},
        {"a row stored active without its address",
         QByteArray("[UDP_IN]\r\nIP_0=\r\nPort_0=9600\r\nActif_0=1\r\n"), refused,
         QStringLiteral("la ligne de réception 1 (:9600) : son adresse (IP source) est vide."),
         QStringLiteral(" La ligne de réception 1 n'est pas essayée à nouveau avant le prochain "
                        "démarrage (son adresse (IP source) est vide)."),
         QStringLiteral(": no receive row stored active listens: SocketUDP # 0 (:9600): IP source "
                        "is empty, not tried again before the next start"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupRun setup;
        QStringList notices;
        IniDamageNoticeScope notice([&](const QString&, const QString& text) { notices << text; });
        const QString file = SetupRun::SettingsFile();
        const QString native = Native(setup, file);
        if (c.bytes) WriteBytes(native, *c.bytes);
        const FrmSetup& dialog = setup.Load();
        for (int i = 0; i < UdpHub::kRowCount; ++i) {
            EXPECT_NE(dialog.Udp().SocketUDP(i)->state(), QAbstractSocket::BoundState) << i;
        }
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].startsWith(QStringLiteral("Au démarrage du ")))
            << notices[0].toStdString();
        EXPECT_TRUE(notices[0].endsWith(c.told)) << notices[0].toStdString();
        EXPECT_EQ(FrmSetup::ReceptionWords(file), kDeaf + c.words);
        const QString mark =
            QString::fromUtf8(ReadBytes(native + QLatin1String(ReceptionNotice::kLostMark)));
        EXPECT_TRUE(mark.endsWith(c.marked.isEmpty() ? c.told : c.marked)) << mark.toStdString();
        const QStringList incidents = Program.ListeIncidents[0];
        ASSERT_EQ(ReceptionIncidents().size(), 1) << incidents.join(u'\n').toStdString();
        EXPECT_TRUE(ReceptionIncidents()[0].contains(file + c.logged))
            << ReceptionIncidents()[0].toStdString();
        // Said once, not by a line of each row.
        EXPECT_TRUE(incidents.filter(QStringLiteral("InvalidPropertyValue")).isEmpty());
        EXPECT_TRUE(incidents.filter(QStringLiteral("AddressNotAvailable")).isEmpty());

        // The next start finds the same file: it reminds of the mark, or says why again.
        setup.Restart();
        const QString reminder = QStringLiteral(": no receive row listens since an earlier start");
        EXPECT_EQ(setup.LogLinesWith(file + reminder).size(), c.reminded ? 1 : 0);
        EXPECT_EQ(setup.LogLinesWith(file + c.logged).size(), c.reminded ? 1 : 2);
    }
}

// A start at which some rows listen says nothing to the user, who is heard, and tells the rows
// stored active that do not listen as one incident.
TEST(ReceptionNotice, ARowThatCannotListenBesideAListeningOneIsOneIncident) {
    SetupRun setup;
    QStringList notices;
    IniDamageNoticeScope notice([&](const QString&, const QString& text) { notices << text; });
    const quint16 port = FreeUdpPort();
    WriteSiteIni(setup, SetupRun::SettingsFile(),
                 QStringLiteral("[UDP_IN]\nIP_0=127.0.0.1\nPort_0=%1\nActif_0=1\nIP_1=127.0.0.1\n"
                                "Port_1=96O1\nActif_1=1\n")
                     .arg(port));
    setup.Load();
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
    EXPECT_EQ(FrmSetup::ReceptionWords(SetupRun::SettingsFile()), Listening(port));
    ASSERT_EQ(ReceptionIncidents().size(), 1);
    EXPECT_TRUE(ReceptionIncidents()[0].contains(QStringLiteral(
        ": receive rows stored active do not listen: SocketUDP # 1 (127.0.0.1:96O1): "
        "380 Invalid property value")))
        << ReceptionIncidents()[0].toStdString();
    EXPECT_TRUE(Program.ListeIncidents[0].filter(QStringLiteral("InvalidPropertyValue")).isEmpty());
}

}  // namespace
