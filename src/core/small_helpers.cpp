// The small shared helpers of small_helpers.h. File numbers are a registry of the numbers held by
// open NumberedFile objects.
#include "core/small_helpers.h"

#include <map>

#include "core/error_reporter.h"
#include "core/log_writer.h"

namespace {

// File numbers run from 1 to 255, as they always have for the suite's programs.
constexpr int16_t FirstFileNumber = 1;
constexpr int16_t LastFileNumber = 255;
// Above this number a file number taken is logged: files are probably being left open.
constexpr int16_t LoggedAbove = 2;

constexpr int32_t TooManyFiles = 67;
constexpr char TooManyFilesText[] = "Too many files";

// How many open NumberedFile objects hold each number.
std::map<int16_t, int>& TakenNumbers() {
    static std::map<int16_t, int> taken;
    return taken;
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

// Nothing on this platform hides the desktop's task bar or desktop, so there is nothing to show.
void AfficherBarreDeTache(int /*show*/) {
    EntryTraceScreen(QStringLiteral("Lib_Public:AfficherBarreDeTache"));
}

void AfficherBureau(int /*show*/) {
    EntryTraceScreen(QStringLiteral("Lib_Public:AfficherBureau"));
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
