// The single-instance test at start-up: one copy of the program per user session, whatever its
// instance number.
#pragma once

#include <cstdint>

namespace Lib_Public {

// -1: no other copy runs, this copy holds the instance lock for the rest of its life and goes on;
// 0: another copy runs and this one must stop. When another copy runs, it is given waitMs (event
// loop running) to end before the second test; then, unless killMode is -1, the refusal box is
// shown. killMode -1 asks the other copy to quit instead.
int16_t TesterPrevInstance(int16_t killMode, int32_t waitMs);

}  // namespace Lib_Public

namespace SingleInstance {

// Takes the instance lock, waiting for it while another copy holds it (event loop running): up to
// boundMs, or until the program starts closing. True once this process holds it, as after a
// TesterPrevInstance that found no other copy.
bool WaitForLock(int32_t boundMs);

// The process id of the copy that holds the instance lock; 0 when it cannot be read.
int64_t HolderPid();

// Says in the instance lock that this copy has begun to close, for a copy started to replace it
// (a restart) that finds it still there after its wait. Nothing when this process does not hold
// the lock; once is enough.
void MarkClosing();

// Whether the copy that holds the instance lock has said it is closing.
bool HolderClosing();

// Sends the signal to process pid, only while it still holds the instance lock and says it is
// closing (a copy that runs is never signalled). False when it was not sent; when the lock has
// been given back meanwhile, this process holds it now.
bool SignalClosingHolder(int64_t pid, int signalNumber);

// Gives the instance lock back. The program keeps it until the process ends; tests give it back
// between cases.
void ReleaseLock();

}  // namespace SingleInstance
