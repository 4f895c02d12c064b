// A picture of the main window as the demo site shows it, with an incident waiting on its tab,
// written into the build folder's screenshots folder so that its look can be checked by eye.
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

    const QString folder = QStringLiteral(KX7_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Frm_Main.png");
    QFile::remove(file);
    ASSERT_TRUE(window->grab().save(file, "PNG"));

    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < 2; ++y) {
        for (int x = 0; x < image.width() && colours.size() < 2; ++x)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 1);
}

}  // namespace
