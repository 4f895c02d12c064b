#include "platform/eventloop/event_loop.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

namespace EventLoop {

namespace {

// Qt reads this when it makes a thread's event dispatcher; any value but an empty one keeps
// GLib out.
constexpr char kNoGlib[] = "QT_NO_GLIB";

// Set by ChooseQtOwnLoop, until ChoiceMade takes it back.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool setHere = false;

}  // namespace

void ChooseQtOwnLoop() {
    // A desktop's own dialog (GTK's file chooser under a GTK platform theme) runs its toolkit's
    // loop, in which this one's timers, sockets and stop never run while it is open.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    if (!qEnvironmentVariableIsEmpty(kNoGlib)) return;
    setHere = qputenv(kNoGlib, QByteArrayLiteral("1"));
}

void ChoiceMade() {
    if (!setHere) return;
    qunsetenv(kNoGlib);
    setHere = false;
}

}  // namespace EventLoop
