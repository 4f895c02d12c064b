// The box that tells of a start at which no receive row listens follows the hub while it is up:
// once the port another program held is free and the row listens on its own, the box says that
// the suite's commands are received, and the log says the box changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <optional>

#include "support/demo_site.h"
#include "support/hook_scope.h"
#include "support/supervisor.h"
#include "system/ticks.h"

namespace {

constexpr int kBoxBoundMs = 60000;
// A box left up past this many looks is closed, so that a failure does not hold the test.
constexpr int kMostLooks = 4000;

TEST(ReceptionBox, TheBoxOfADeafStartSaysSoOnceARowListensAgain) {
    DemoSite demo;
    std::optional<QUdpSocket> held(std::in_place);  // another program holding the row's port
    ASSERT_TRUE(held->bind(UdpTest::kLoopback, demo.receivePort));
    const ShownUnattendedScope shown(true);
    const BoxAnswererScope nobody(nullptr);

    QString before;
    QString after;
    QStringList others;
    int looks = 0;
    bool closed = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        if (!box->text().contains(QStringLiteral("ligne de réception"))) {
            others << box->text();
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        if (before.isEmpty()) {
            before = box->text();
            held.reset();
        } else if (box->text() != before || ++looks > kMostLooks) {
            after = box->text();
            closed = true;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    look.start(10);
    demo.Start();
    ASSERT_TRUE(demo.loaded);
    ASSERT_TRUE(Lib_Systeme::PumpUntil([&] { return closed; }, kBoxBoundMs));
    look.stop();
    EXPECT_TRUE(others.isEmpty()) << others.join(u'\n').toStdString();

    const QString port = QString::number(demo.receivePort);
    EXPECT_TRUE(before.startsWith(QStringLiteral("Au démarrage du "))) << before.toStdString();
    EXPECT_TRUE(before.endsWith(
        QStringLiteral("de faire écouter la ligne de réception 1 : elle écoute dès que ce qui l'en "
                       "empêche a cessé (son port %1 est déjà pris par un autre programme).")
            .arg(port)))
        << before.toStdString();
    const QString head = before.left(before.indexOf(QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(after, head + QStringLiteral("\r\n\r\nLa réception des commandes de la suite "
                                           "fonctionne : 1 ligne de réception écoute "
                                           "(127.0.0.1:%1).")
                                .arg(port));
    EXPECT_EQ(CountWith(demo.DailyLogLines(),
                        QStringLiteral("Box changed, the reception having changed: La réception "
                                       "des commandes de la suite fonctionne : 1 ligne")),
              1);

    // The suite is heard.
    UdpTest::Supervisor supervisor(demo.receivePort);
    supervisor.Check();
    EXPECT_TRUE(Lib_Systeme::PumpUntil([&] { return supervisor.Answered() == 1; }, 20000));
}

}  // namespace
