// The account of library_failures.h: one incident line and one box per library that failed.
#include "core/library_failures.h"

#include <cstddef>
#include <vector>

#include "core/log_writer.h"
#include "core/message_box.h"
#include "platform/libraries/loaded_library.h"
#include "state/fresh_run.h"
#include "state/program_state.h"

namespace Lib_Public {
namespace {

// How many of the run's failures (Libraries::Failures(), oldest first) have been told. Reset by
// the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
size_t told = 0;

const FreshRun::Registration kFreshRun([] { told = 0; });

}  // namespace

void ReportLibraryFailures(bool tellUser) {
    const std::vector<Libraries::LoadFailure> failures = Libraries::Failures();
    while (told < failures.size()) {
        // Counted before the box: a notice that runs while it is open tells nothing twice.
        const Libraries::LoadFailure& failure = failures[told++];
        TraceLog(-1, -1, -1, QStringLiteral("Err: ") + Libraries::TechnicalText(failure), true);
        if (tellUser && !Program.ProgramClosing) {
            ShowMessageBox(Libraries::UserText(failure), MsgBox::Buttons::Ok,
                           MsgBox::Icon::Critical, Program.Caption);
        }
    }
}

}  // namespace Lib_Public
