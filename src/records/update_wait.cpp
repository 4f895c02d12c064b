// The wait of update_wait.h, measured on the program's tick counter.
#include "records/update_wait.h"

#include <cstdlib>

#include "core/error_reporter.h"
#include "state/musicstory_state.h"
#include "system/ticks.h"

namespace {

const QString kLabel = QStringLiteral("Lib_Web:AttenteFinMAJBase");
// The event loop's own bound, beyond the tick limit, in case the tick counter stands still.
constexpr int64_t kLoopMarginMs = 1000;

void WaitWhile(const bool& running) {
    const int64_t start = GetTickCountMs();
    Lib_Systeme::PumpUntil(
        [&] {
            return !running || std::llabs(GetTickCountMs() - start) >= Lib_Web::kUpdateWaitLimitMs;
        },
        Lib_Web::kUpdateWaitLimitMs + kLoopMarginMs);
}

}  // namespace

namespace Lib_Web {

void AttenteFinMAJBase() {
    Lib_Public::EntryTrace(kLabel);
    Lib_Public::TrapStep(kLabel, [] { WaitWhile(MusicRecordDeleteRunning); });
    Lib_Public::TrapStep(kLabel, [] { WaitWhile(MusicRecordSaveRunning); });
}

}  // namespace Lib_Web
