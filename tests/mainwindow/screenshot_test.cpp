// A picture of the main window as the demo site shows it, with an incident waiting on its tab,
// written into the build folder's screenshots folder so that its look can be checked by eye.
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSet>

#include "core/log_writer.h"
#include "support/demo_site.h"

namespace {

TEST(Screenshot, MainWindow) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    window->setWindowState(Qt::WindowNoState);
    window->resize(1000, 620);
    Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: FTP: Fail to connect"), true);
    window->TimerFlash.stop();
    QCoreApplication::processEvents();

    EXPECT_TRUE(
        SaveScreenshot(*window, QStringLiteral(KX7_SCREENSHOT_DIR), QStringLiteral("Frm_Main")));
}

}  // namespace
