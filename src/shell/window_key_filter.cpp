// The key filter of window_key_filter.h. It watches the application rather than the window:
// a key goes to the control that has the focus and never passes the window's own event handler.
// It only looks: every key still reaches its control.
#include "shell/window_key_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "core/error_reporter.h"
#include "system/ticks.h"

void WindowKeyFilter::Install(QWidget* window, const QString& label) {
    qApp->installEventFilter(new WindowKeyFilter(window, label));
}

WindowKeyFilter::WindowKeyFilter(QWidget* window, const QString& label)
    : QObject(window), window_(window), label_(label) {}

bool WindowKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
        Lib_Public::TrapStep(label_, [&] {
            const auto* key = static_cast<QKeyEvent*>(event);
            Lib_Systeme::TouchesEnfoncees(Lib_Systeme::ShiftMaskAfterKey(
                key->key(), key->modifiers(), type == QEvent::KeyPress));
        });
    }
    return QObject::eventFilter(watched, event);
}
