// The fresh run of fresh_run.h: the records from their one list, the module resets from the
// registrations made as the program's files are initialised.
#include "state/fresh_run.h"

#include <vector>

#include "state/state_records.h"

namespace FreshRun {
namespace {

// Filled during static initialisation, so it is built on first use, whatever file registers first.
std::vector<Reset>& Registered() {
    static std::vector<Reset> resets;
    return resets;
}

}  // namespace

Registration::Registration(Reset reset) {
    Registered().push_back(reset);
}

void ResetStateRecords() {
#define KX7_RESET_RECORD(Type, instance) instance = Type();
    KX7_STATE_RECORDS(KX7_RESET_RECORD)
#undef KX7_RESET_RECORD
    MusicRecordDeleteRunning = false;
    MusicRecordSaveRunning = false;
}

void ResetModules() {
    for (Reset reset : Registered()) reset();
}

}  // namespace FreshRun
