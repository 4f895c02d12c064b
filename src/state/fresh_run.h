// A fresh run inside one process (what a test starts from): every state record assigned afresh,
// and every module's own variables set back as a new run starts them. A module that keeps
// variables of its own beside its code registers their reset there, so it cannot be forgotten.
#pragma once

namespace FreshRun {

// Sets a module's own variables back to their start values.
using Reset = void (*)();

// Registers reset for the whole run: a module defines one at namespace scope, after its variables.
class Registration {
public:
    explicit Registration(Reset reset);
};

// Every state record of state_records.h assigned afresh, and the flags kept beside them cleared.
void ResetStateRecords();
// Every registered module reset, in the order of registration.
void ResetModules();

}  // namespace FreshRun
