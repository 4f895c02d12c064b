// The wait before a record panel command: it returns once the running delete or save ends, and
// gives up silently at its limit (measured on a tick counter that the test moves) when a flag
// stays set.
#include "records/update_wait.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <vector>

#include "state/musicstory_state.h"
#include "support/fake_clock.h"
#include "system/ticks.h"

namespace {

TEST(UpdateWait, ReturnsWhenTheCommandEndsOrAtItsLimit) {
    struct Case {
        const char* what;
        bool deleteStuck;
        bool saveStuck;
        bool clearedByEvent;  // the running command ends while the wait runs
        int64_t atLeast;      // ticks that pass, at least
        int64_t below;        // and fewer than
    };
    const std::vector<Case> cases = {
        {"nothing runs", false, false, false, 0, 1},
        {"the save ends", false, true, true, 0, Lib_Web::kUpdateWaitLimitMs},
        {"a delete stays", true, false, false, Lib_Web::kUpdateWaitLimitMs,
         2 * Lib_Web::kUpdateWaitLimitMs},
        {"both stay", true, true, false, 2 * Lib_Web::kUpdateWaitLimitMs,
         3 * Lib_Web::kUpdateWaitLimitMs},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        MusicRecordDeleteRunning = c.deleteStuck;
        MusicRecordSaveRunning = c.saveStuck;
        // Time moves by a second at each turn of the event loop.
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, [&] {
            clock.Advance(1000);
            if (c.clearedByEvent) MusicRecordSaveRunning = false;
        });
        ticking.start(1);
        const int64_t start = GetTickCountMs();
        Lib_Web::AttenteFinMAJBase();
        const int64_t passed = GetTickCountMs() - start;
        EXPECT_GE(passed, c.atLeast) << c.what;
        EXPECT_LT(passed, c.below) << c.what;
    }
    MusicRecordDeleteRunning = false;
    MusicRecordSaveRunning = false;
}

}  // namespace
