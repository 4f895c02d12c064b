// A program that opens a file dialog through the message-box layer on whatever platform and
// theme its environment names, and proves that its event loop keeps running meanwhile: a timer
// prints a tick every 50 ms, and the fifth ends the dialog with a stop. It prints "theme gtk3"
// when the GTK platform theme was loaded, so that a test knows the desktop's dialog was on offer.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "platform/eventloop/event_loop.h"
#include "platform/msgbox/msgbox.h"

namespace {

bool GtkThemeLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqgtk3.so");
}

}  // namespace

int main(int argc, char** argv) {
    EventLoop::ChooseQtOwnLoop();
    QApplication app(argc, argv);
    EventLoop::ChoiceMade();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] {
        ++ticks;
        if (ticks == 1 && GtkThemeLoaded()) std::printf("theme gtk3\n");
        std::printf("tick %d\n", ticks);
        std::fflush(stdout);
        if (ticks == 5) MsgBox::BeginStop();
    });
    timer.start(50);
    const QString chosen = MsgBox::ChooseOpenFile(QStringLiteral("Log technique"),
                                                  QStringLiteral("/tmp"), QStringLiteral("*.Log"));
    std::printf("closed %s\n", chosen.isEmpty() ? "empty" : "chosen");
    return 0;
}
