// The on-screen rules of on_screen.h.
#include "shell/on_screen.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/log_writer.h"
#include "core/settings_files.h"

namespace {

// Far beyond any screen, well within what Qt takes for a coordinate.
constexpr double kFarthestPx = 1'000'000;
// The smallest window that still shows its caption buttons and a corner to size it by.
constexpr QSize kSmallestUsable{160, 40};

QString Twips(int pixels) {
    return QString::number(qint64(pixels) * TwipsPerPixel);
}

}  // namespace

namespace ShellWindows {

int StoredPixels(double twips) {
    const double pixels = twips / TwipsPerPixel;
    if (std::isnan(pixels)) return 0;
    return int(std::lround(std::clamp(pixels, -kFarthestPx, kFarthestPx)));
}

bool OnSomeScreen(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* screen) { return screen->geometry().intersects(frame); });
}

bool BringBackOnScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect frame = window->frameGeometry();
    if (screen == nullptr || OnSomeScreen(frame)) return false;
    const QRect area = screen->availableGeometry();
    const QPoint topLeft(
        std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
        std::clamp(frame.y(), area.top(),
                   std::max(area.top(), area.bottom() + 1 - frame.height())));
    window->move(topLeft);
    Lib_Public::TraceLog(QStringLiteral("Window %1: its saved place (left %2, top %3) lies outside "
                                        "every screen: brought back on screen (left %4, top %5)")
                             .arg(window->objectName(), Twips(frame.x()), Twips(frame.y()),
                                  Twips(topLeft.x()), Twips(topLeft.y())));
    return true;
}

QSize NotBelowMinimum(const QWidget* window, const QSize& stored) {
    const QSize minimum =
        window->minimumSize().expandedTo(window->minimumSizeHint()).expandedTo(kSmallestUsable);
    const QSize size = stored.expandedTo(minimum);
    if (size != stored) {
        Lib_Public::TraceLog(QStringLiteral("Window %1: its saved size (width %2, height %3) is "
                                            "below its minimum: it takes width %4, height %5")
                                 .arg(window->objectName(), Twips(stored.width()),
                                      Twips(stored.height()), Twips(size.width()),
                                      Twips(size.height())));
    }
    return size;
}

}  // namespace ShellWindows
