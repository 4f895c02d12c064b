// The montage program as the driver knows it: the one copy it started, kept by its process, so
// that a copy left running is stopped through that process (SIGTERM, then SIGKILL), never looked
// for by its window's title.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Montage {

// The montage program's file: next to the running program, in the program folder of an
// installation (RootFolder) and in the build's program folder for a development run.
QString MontageProgramPath();

// Starts path (Windows form) with tokens as its one argument and keeps its process; false (the
// failure reported under callerLabel) when it could not start.
bool StartMontageProgram(const QString& path, const QString& tokens, const QString& callerLabel);

// Whether the copy started last still runs, and its process id (0: none).
bool MontageProgramRunning();
int64_t MontageProgramId();

// Stops the copy started last, if it still runs: SIGTERM, then SIGKILL once a round has passed,
// logging each round under title. logMode true: the start's check ("Application to Kill: ");
// false: the end's ("... not yet killed: ", or "... not found: " when nothing ran).
void Kill_Application(const QString& title, bool logMode);

}  // namespace Lib_Montage
