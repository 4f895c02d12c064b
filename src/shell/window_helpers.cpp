// The window helpers of window_helpers.h. The top-most mark of a window is its "Tag" property
// ("1" top-most, "0" released, "-1" stepped back while a dialog box is shown).
#include "shell/window_helpers.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include "core/error_reporter.h"
#include "system/ticks.h"

namespace {

constexpr int32_t ObjectNotSet = 91;
constexpr char ObjectNotSetText[] = "Object variable or With block variable not set";

const char* const TagProperty = "Tag";
const QString TagOnTop = QStringLiteral("1");
const QString TagReleased = QStringLiteral("0");
const QString TagSteppedBack = QStringLiteral("-1");

QString TagOf(const QWidget* window) {
    return window->property(TagProperty).toString();
}

}  // namespace

namespace ShellWindows {

bool HasWindow(const QWidget* window, const QString& label) {
    if (window != nullptr) return true;
    Lib_Public::ReportError(label, ObjectNotSet, QLatin1String(ObjectNotSetText));
    return false;
}

}  // namespace ShellWindows

namespace Lib_Public {

using ShellWindows::HasWindow;

void AfficherAuDessus(QWidget* window, int onTop) {
    const QString label = QStringLiteral("Lib_Public:AfficherAuDessus");
    EntryTraceScreen(label);
    if (onTop != -1 && onTop != 0) return;
    if (!HasWindow(window, label)) return;
    // Changing the hint recreates the native window, which hides it; position and size are kept.
    const bool wasVisible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop == -1);
    if (wasVisible && !window->isVisible()) window->show();
    window->setProperty(TagProperty, onTop == -1 ? TagOnTop : TagReleased);
}

void SablierOn(QWidget* window) {
    const QString label = QStringLiteral("Lib_Public:SablierOn");
    EntryTraceScreen(label);
    if (!HasWindow(window, label)) return;
    window->setCursor(Qt::WaitCursor);
    // The pointer only changes on screen once pending events have run.
    Lib_Systeme::PumpPending();
}

void SablierOff(QWidget* window) {
    const QString label = QStringLiteral("Lib_Public:SablierOff");
    EntryTraceScreen(label);
    if (!HasWindow(window, label)) return;
    window->unsetCursor();
}

void AfficherMessageBoxOuInputBox(int before) {
    EntryTraceScreen(QStringLiteral("Lib_Public:AfficherMessageBoxOuInputBox"));
    // Qt keeps no opening order of the windows; each window is handled on its own.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (before == -1) {
            if (TagOf(window) == TagOnTop && window->isVisible()) {
                AfficherAuDessus(window, 0);
                window->setProperty(TagProperty, TagSteppedBack);
            }
        } else if (TagOf(window) == TagSteppedBack) {
            AfficherAuDessus(window, -1);
        }
    }
}

}  // namespace Lib_Public
