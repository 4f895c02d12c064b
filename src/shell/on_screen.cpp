// The on-screen rules of on_screen.h.
#include "shell/on_screen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/log_writer.h"
#include "core/settings_files.h"

namespace {

// Far beyond any screen, well within what Qt takes for a coordinate.
constexpr double kFarthestPx = 1'000'000;
// Set on a window once it is to be kept whole when first shown, so a second load adds no watcher.
const char* const kWholeOnShow = "kx7WholeOnShow";

QString Twips(int pixels) {
    return QString::number(qint64(pixels) * TwipsPerPixel);
}

bool Sizable(const QWidget* window) {
    return window->minimumSize() != window->maximumSize();
}

class FirstShowWatch : public QObject {
public:
    FirstShowWatch(QWidget* window, std::function<void(QWidget*)> action, bool afterTheEvent)
        : QObject(window), action_(std::move(action)), afterTheEvent_(afterTheEvent) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            auto* window = static_cast<QWidget*>(watched);
            if (afterTheEvent_) {
                QTimer::singleShot(0, window, [window, action = action_] { action(window); });
            } else {
                action_(window);
            }
            deleteLater();
        }
        return false;
    }

private:
    std::function<void(QWidget*)> action_;
    bool afterTheEvent_;
};

}  // namespace

namespace ShellWindows {

int StoredPixels(double twips) {
    const double pixels = twips / TwipsPerPixel;
    if (std::isnan(pixels)) return 0;
    return int(std::lround(std::clamp(pixels, -kFarthestPx, kFarthestPx)));
}

QScreen* ScreenOf(const QRect& frame) {
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best != nullptr ? best : QGuiApplication::primaryScreen();
}

bool KeepWholeOnScreen(QWidget* window) {
    // A maximised or full-screen window is placed by the system, a minimised one is not shown.
    if (window->windowState() &
        (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        return false;
    }
    const QRect frame = window->frameGeometry();
    const QScreen* screen = ScreenOf(frame);
    if (screen == nullptr) return false;
    const QRect area = screen->availableGeometry();
    if (area.contains(frame)) return false;

    // The frame beyond the window's own geometry (caption, borders), once the system knows it.
    const QSize extra = frame.size() - window->size();
    QSize size = window->size();
    if (Sizable(window)) {
        size = size.boundedTo(area.size() - extra).expandedTo(window->minimumSize());
        if (size != window->size()) window->resize(size);
    }
    const QSize outer = size + extra;
    const QPoint topLeft(
        std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
        std::clamp(frame.y(), area.top(),
                   std::max(area.top(), area.bottom() + 1 - outer.height())));
    window->move(topLeft);
    QString taken =
        QStringLiteral("placed at left %1, top %2").arg(Twips(topLeft.x()), Twips(topLeft.y()));
    if (size != frame.size() - extra) {
        taken +=
            QStringLiteral(", width %1, height %2").arg(Twips(size.width()), Twips(size.height()));
    }
    Lib_Public::TraceLog(QStringLiteral("Window %1: its place (left %2, top %3, width %4, height "
                                        "%5) is not whole on the screen: ")
                             .arg(window->objectName(), Twips(frame.x()), Twips(frame.y()),
                                  Twips(frame.width()), Twips(frame.height())) +
                         taken);
    return true;
}

void OnFirstShow(QWidget* window, std::function<void(QWidget*)> action, bool afterTheEvent) {
    new FirstShowWatch(window, std::move(action), afterTheEvent);
}

void KeepWholeOnFirstShow(QWidget* window) {
    if (window->property(kWholeOnShow).toBool()) return;
    window->setProperty(kWholeOnShow, true);
    // At its show event the window's frame is not settled yet (the system may still place it
    // and give it its borders): the check comes once that event is over.
    OnFirstShow(
        window, [](QWidget* shown) { KeepWholeOnScreen(shown); }, true);
}

QSize StoredSize(const QWidget* window, const QSize& stored, const QSize& byDefault,
                 const QSize& design) {
    QSize size(stored.width() > 0 ? stored.width() : byDefault.width(),
               stored.height() > 0 ? stored.height() : byDefault.height());
    size = size.expandedTo(design).expandedTo(window->minimumSize());
    if (size != stored) {
        Lib_Public::TraceLog(QStringLiteral("Window %1: its saved size (width %2, height %3) is "
                                            "below its design size: it takes width %4, height %5")
                                 .arg(window->objectName(), Twips(stored.width()),
                                      Twips(stored.height()), Twips(size.width()),
                                      Twips(size.height())));
    }
    return size;
}

}  // namespace ShellWindows
