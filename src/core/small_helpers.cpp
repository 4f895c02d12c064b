// The small shared helpers of small_helpers.h. File numbers are a registry of the numbers held by
// open NumberedFile objects; the top-most mark of a window is its "Tag" property ("1" top-most,
// "0" released, "-1" stepped back while a dialog box is shown).
#include "core/small_helpers.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>
#include <map>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "system/ticks.h"

namespace {

// File numbers run from 1 to 255, as they always have for the suite's programs.
constexpr int16_t FirstFileNumber = 1;
constexpr int16_t LastFileNumber = 255;
// Above this number a file number taken is logged: files are probably being left open.
constexpr int16_t LoggedAbove = 2;

constexpr int32_t TooManyFiles = 67;
constexpr char TooManyFilesText[] = "Too many files";
constexpr int32_t ObjectNotSet = 91;
constexpr char ObjectNotSetText[] = "Object variable or With block variable not set";

const char* const TagProperty = "Tag";
const QString TagOnTop = QStringLiteral("1");
const QString TagReleased = QStringLiteral("0");
const QString TagSteppedBack = QStringLiteral("-1");

// How many open NumberedFile objects hold each number.
std::map<int16_t, int>& TakenNumbers() {
    static std::map<int16_t, int> taken;
    return taken;
}

QString TagOf(const QWidget* window) {
    return window->property(TagProperty).toString();
}

// A missing window is reported under the helper's label; returns whether there is one.
bool HasWindow(const QWidget* window, const QString& label) {
    if (window != nullptr) return true;
    Lib_Public::ReportError(label, ObjectNotSet, QLatin1String(ObjectNotSetText));
    return false;
}

}  // namespace

namespace Lib_Public {

int16_t CheckFreeFile(const QString& callerLabel, bool logIt) {
    const std::map<int16_t, int>& taken = TakenNumbers();
    for (int16_t number = FirstFileNumber; number <= LastFileNumber; ++number) {
        if (taken.count(number) != 0) continue;
        if (logIt && number > LoggedAbove) {
            TraceLog(QStringLiteral("FreeFile #") + QString::number(number) +
                     QStringLiteral(" |Sub: ") + callerLabel);
        }
        return number;
    }
    ReportError(QStringLiteral("Lib_Public:CheckFreeFile"), TooManyFiles,
                QLatin1String(TooManyFilesText));
    return 0;
}

void CheckValiditeValeurMin(int32_t& value, int32_t minimum) {
    EntryTrace(QStringLiteral("Lib_Public:CheckValiditeValeurMin"));
    if (value < minimum) value = minimum;
}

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

// Nothing on this platform hides the desktop's task bar or desktop, so there is nothing to show.
void AfficherBarreDeTache(int /*show*/) {
    EntryTraceScreen(QStringLiteral("Lib_Public:AfficherBarreDeTache"));
}

void AfficherBureau(int /*show*/) {
    EntryTraceScreen(QStringLiteral("Lib_Public:AfficherBureau"));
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

NumberedFile::NumberedFile(int16_t number) : number_(number) {
    ++TakenNumbers()[number_];
}

NumberedFile::~NumberedFile() {
    file_.close();
    std::map<int16_t, int>& taken = TakenNumbers();
    if (--taken[number_] <= 0) taken.erase(number_);
}
