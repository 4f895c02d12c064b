// The real program started on a damaged settings file. Without a whole copy of it: the start goes
// to its end, the user is told once it is over (the box's line follows the start-up's duration in
// the daily log) that its settings take their defaults and that no command of the suite is
// received, the file as it was is kept aside, the close writes clean text back into it, and the
// next start says again that nothing is received. With the copy an earlier start kept: an emptied
// file gives way to it, the box says so, and the copy's row answers the suite's checks. The daily
// log holds a box's first words only; a window of the test's own shows the box's last ones.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>

#include "database/empty_base.h"
#include "program_copy.h"
#include "support/demo_site.h"
#include "support/garbage_bytes.h"
#include "support/site_run.h"
#include "support/supervisor.h"
#include "support/temp_site.h"

namespace {

constexpr int kStartBoundMs = 60000;
constexpr int kEndBoundMs = 60000;
constexpr int kAnswerBoundMs = 20000;

// The program runs from the build tree: its settings live in the development folder.
const QString kSettings =
    QStringLiteral("C:\\Brevanta\\Ondivox\\Settings\\KX7_Zunder\\KX7_Zunder.Ini");

const QString kDeaf = QStringLiteral(
    "Aucune ligne de réception n'écoute : le programme ne reçoit aucune commande de la suite "
    "(contrôles, podcasts) tant que la réception n'est pas réglée à nouveau");

// The daily log's line of the box that matches told; empty when there is none.
QString BoxLine(const TempSite& site, const QRegularExpression& told) {
    const QStringList log = DayLogLines(site.Root());
    const qsizetype at = log.indexOf(told);
    return at < 0 ? QString() : log[at];
}

// One run of the real program on site: started, left until a box that matches told (when given)
// reaches the daily log, given to running, then stopped.
void RunOnce(const TempSite& site, const QRegularExpression& told,
             const std::function<void()>& running = {}) {
    QTemporaryDir runtime;
    ProgramCopy program(ProgramEnvironment(site, runtime.path()), {});
    ASSERT_TRUE(program.Says(QStringLiteral("runs without a display"), kStartBoundMs))
        << program.Output().toStdString();
    // The box comes after the start; unanswered on this platform, it takes its OK at once.
    if (!told.pattern().isEmpty()) {
        ASSERT_TRUE(
            Lib_Systeme::PumpUntil([&] { return !BoxLine(site, told).isEmpty(); }, kStartBoundMs))
            << DayLogLines(site.Root()).join(u'\n').toStdString();
    }
    if (running) running();
    program.Process().terminate();
    ASSERT_TRUE(program.Ended(kEndBoundMs)) << program.Output().toStdString();
}

// A site with a station database, whose settings file holds the bytes made from seed; and the
// daily log's line of the box that tells of it.
QByteArray DamageSettings(const TempSite& site, uint32_t seed) {
    EXPECT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
    const QByteArray garbage = GarbageBytesAround("[UDP_IN]", seed);
    WriteBytes(site.Native(kSettings), garbage);
    return garbage;
}
const QRegularExpression kToldDamaged(
    QStringLiteral(".*Box: Le fichier de réglages .* est endommagé.*"));

TEST(DamagedSettings, WithoutAWholeCopyEveryStartSaysThatNoCommandIsReceived) {
    TempSite site;
    const QByteArray garbage = DamageSettings(site, 777U);
    const QString native = site.Native(kSettings);
    const QRegularExpression& told = kToldDamaged;
    RunOnce(site, told);

    const QStringList log = DayLogLines(site.Root());
    const QStringList damaged =
        log.filter(QStringLiteral("Err: INI file damaged: ") + kSettings + QStringLiteral(": "));
    ASSERT_EQ(damaged.size(), 1) << log.join(u'\n').toStdString();
    const qsizetype box = log.indexOf(told);
    const qsizetype started =
        log.indexOf(QRegularExpression(QStringLiteral(".*Init: Duration: .*")));
    EXPECT_GT(box, started) << "told once the start is over";
    const QString boxLine = log[box];
    EXPECT_TRUE(boxLine.contains(QStringLiteral("prennent leur valeur par défaut")))
        << boxLine.toStdString();
    EXPECT_TRUE(
        boxLine.contains(QStringLiteral("Le programme n'en avait gardé aucune copie saine.")))
        << boxLine.toStdString();

    const QStringList copies = QFileInfo(native).dir().entryList(
        {QStringLiteral("KX7_Zunder.Ini.endommage-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadBytes(QFileInfo(native).dir().filePath(copies[0])), garbage);
    const QByteArray after = ReadBytes(native);
    EXPECT_TRUE(after.contains("[ImportBya]"));
    for (const char c : after) {
        EXPECT_TRUE(c == '\r' || c == '\n' || c == '\t' || uint8_t(c) >= 0x20) << int(uint8_t(c));
        if (!(c == '\r' || c == '\n' || c == '\t' || uint8_t(c) >= 0x20)) break;
    }

    // The file reads well now, and still no row listens.
    const QRegularExpression reminded(QStringLiteral(
        ".*Box: Rappel : Au démarrage du .* les réglages du fichier .* n'ont pas pu être lus.*"));
    RunOnce(site, reminded);
    EXPECT_EQ(DayLogLines(site.Root()).filter(QStringLiteral("Err: INI file damaged: ")).size(), 1);
}

// A stop from the system while the box is up, on a platform where the box waits for its answer:
// nobody saw it, so the close writes nothing into the file and the next start tells it again
// instead of taking it as whole.
TEST(DamagedSettings, AStopWhileTheBoxIsUpLeavesTheFileToBeToldAgain) {
    TempSite site;
    const QByteArray garbage = DamageSettings(site, 778U);
    const QString native = site.Native(kSettings);
    const QRegularExpression& told = kToldDamaged;
    {
        QTemporaryDir runtime;
        QProcessEnvironment environment = ProgramEnvironment(site, runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
        ProgramCopy program(environment, {});
        ASSERT_TRUE(Lib_Systeme::PumpUntil(
            [&] {
                return !BoxLine(site, told).isEmpty() ||
                       program.Process().state() == QProcess::NotRunning;
            },
            kStartBoundMs))
            << program.Output().toStdString();
        program.Process().terminate();
        ASSERT_TRUE(program.Ended(kEndBoundMs)) << program.Output().toStdString();
    }
    const QStringList log = DayLogLines(site.Root());
    EXPECT_EQ(log.filter(QStringLiteral("Box closed by the stop, answer OK: Le fichier de "
                                        "réglages "))
                  .size(),
              1)
        << log.join(u'\n').toStdString();
    EXPECT_EQ(ReadBytes(native), garbage);
    EXPECT_FALSE(QFileInfo::exists(native + QStringLiteral(".copie-saine")));

    RunOnce(site, told);
    EXPECT_EQ(
        DayLogLines(site.Root())
            .filter(QStringLiteral("Err: INI file damaged: ") + kSettings + QStringLiteral(": "))
            .size(),
        2);
}

TEST(DamagedSettings, AnEmptiedFileGivesWayToItsWholeCopyAndTheSuiteIsAnswered) {
    TempSite site;
    ASSERT_TRUE(EmptyBase::Create(QStringLiteral("C:\\BTRieve\\Data\\"), 1, true).Ok);
    const quint16 port = UdpTest::FreeUdpPort();
    const QString native = site.Native(kSettings);
    WriteBytes(native, UdpTest::ListeningRow(port));
    RunOnce(site, QRegularExpression());
    // The copy is the file as the run's last write left it.
    ASSERT_TRUE(ReadBytes(native).startsWith(UdpTest::ListeningRow(port)));
    ASSERT_EQ(ReadBytes(native + QStringLiteral(".copie-saine")), ReadBytes(native));

    WriteBytes(native, QByteArray());
    const QRegularExpression told(
        QStringLiteral(".*Box: Le fichier de réglages .* est endommagé : il est vide\\..*"));
    int answered = 0;
    RunOnce(site, told, [&] {
        UdpTest::Supervisor supervisor(port);
        supervisor.Check();
        Lib_Systeme::PumpUntil([&] { return supervisor.Answered() == 1; }, kAnswerBoundMs);
        answered = supervisor.Answered();
    });
    EXPECT_EQ(answered, 1);
    const QString box = BoxLine(site, told);
    EXPECT_TRUE(box.contains(QStringLiteral(
        "Ses réglages sont repris de la dernière copie saine que le programme en avait gardée")))
        << box.toStdString();
    EXPECT_TRUE(box.contains(kSettings + QStringLiteral(".copie-saine) : "))) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("par défaut"))) << box.toStdString();
    const QStringList copies = QFileInfo(native).dir().entryList(
        {QStringLiteral("KX7_Zunder.Ini.endommage-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(QFileInfo(QFileInfo(native).dir().filePath(copies[0])).size(), 0);
    EXPECT_TRUE(ReadBytes(native).startsWith(UdpTest::ListeningRow(port)))
        << "the copy's settings, as the close wrote them back";
}

// The whole words of the box, in a window of this process: after what was found and what took its
// place, whether the receive rows listen.
TEST(DamagedSettings, TheBoxEndsWithWhetherTheReceiveRowsListen) {
    const quint16 port = UdpTest::FreeUdpPort();
    struct Case {
        const char* name;
        bool wholeCopy;
        QString words;
    };
    const Case cases[] = {
        {"no whole copy", false,
         kDeaf + QStringLiteral(" (menu Fichier, Options..., onglet Réseau, Réception). Aucune "
                                "ligne de réception n'est active dans les réglages.")},
        {"a whole copy with a listening row", true,
         QStringLiteral("La réception des commandes de la suite fonctionne : 1 ligne de réception "
                        "écoute (127.0.0.1:%1).")
             .arg(port)},
    };
    const QString settings = QStringLiteral("C:\\Prog\\Settings\\KX7_Zunder\\KX7_Zunder.Ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoSite demo;
        const QString native = demo.base.site.Native(settings);
        if (c.wholeCopy) {
            WriteBytes(native + QStringLiteral(".copie-saine"), UdpTest::ListeningRow(port));
        }
        WriteBytes(native, GarbageBytesAround("[UDP_IN]", 3U));
        demo.Start();
        ASSERT_TRUE(demo.loaded);
        ASSERT_TRUE(Lib_Systeme::PumpUntil(
            [&] { return !demo.BoxTexts().filter(QStringLiteral(" est endommagé : ")).isEmpty(); },
            kStartBoundMs));
        const QStringList boxes = demo.BoxTexts().filter(QStringLiteral(" est endommagé : "));
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Le fichier de réglages ") + settings))
            << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("\r\n\r\n") + c.words))
            << boxes[0].toStdString();
        if (!c.wholeCopy) continue;
        UdpTest::Supervisor supervisor(port);
        supervisor.Check();
        EXPECT_TRUE(
            Lib_Systeme::PumpUntil([&] { return supervisor.Answered() == 1; }, kAnswerBoundMs));
    }
}

}  // namespace
