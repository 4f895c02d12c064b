// Secondary windows on a fresh site, where no place is saved yet: they open centred on the main
// window rather than in the corner over its menu, with a picture of the main window and the
// clock as they stand on the screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <cstdlib>

#include "mainwindow/frm_main.h"
#include "options/frm_setup.h"
#include "shell/frm_chrono.h"
#include "support/demo_site.h"
#include "support/screenshot.h"

namespace {

::testing::AssertionResult CentredOn(const QWidget& window, const QWidget& main) {
    const QPoint gap = window.frameGeometry().center() - main.frameGeometry().center();
    if (std::abs(gap.x()) <= 1 && std::abs(gap.y()) <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << window.objectName().toStdString() << " off centre by " << gap.x() << ", " << gap.y();
}

TEST(SecondaryWindows, OpenCentredOnTheMainWindowOnAFreshSite) {
    DemoSite demo;
    Frm_Main* main = demo.Start();
    ASSERT_TRUE(demo.loaded);
    main->setWindowState(Qt::WindowNoState);
    main->setGeometry(40, 30, 1000, 620);
    QCoreApplication::processEvents();

    FrmChrono* clock = FrmChrono::Open(main);
    ASSERT_NE(clock, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(CentredOn(*clock, *main));

    // The options dialog is loaded hidden at start-up, before the main window shows.
    FrmSetup* setup = FrmSetup::Instance();
    ASSERT_NE(setup, nullptr);
    setup->show();
    QCoreApplication::processEvents();
    // Wider than the offscreen screen, it can only be centred in height, its left edge kept on
    // the screen.
    EXPECT_LE(std::abs(setup->frameGeometry().center().y() - main->frameGeometry().center().y()),
              1);
    EXPECT_GE(setup->x(), 0);
    setup->hide();

    // The screen as the user sees it: the clock over the middle of the main window.
    QPixmap screen(main->frameGeometry().size());
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
        painter.drawPixmap(0, 0, main->grab());
        painter.drawPixmap(clock->frameGeometry().topLeft() - main->frameGeometry().topLeft(),
                           clock->grab());
    }
    QLabel picture;
    picture.setPixmap(screen);
    picture.resize(screen.size());
    EXPECT_TRUE(SaveScreenshot(picture, QStringLiteral(KX7_SCREENSHOT_DIR),
                               QStringLiteral("SecondaryWindow_FreshSite")));
    clock->close();
}

}  // namespace
