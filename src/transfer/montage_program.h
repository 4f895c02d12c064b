// The montage program as the driver knows it: the one copy it started, kept by its process and
// named in a PID file of ours while it runs, so that a copy left running (even by a run of the main
// program that was killed) is stopped through its process (SIGTERM, then SIGKILL), never looked
// for by its window's title, and never a process that merely took over its id. All of it, and
// Kill_Application, is in montage_program.cpp; MonterSonMP3 is montage_driver.h's.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Montage {

// The montage program's file: next to the running program, in the program folder of an
// installation (RootFolder) and in the build's program folder for a development run.
QString MontageProgramPath();

// The file that names the process of the copy started last while it runs (Windows form): in the
// "Run\" folder under the settings folder, named after the settings file, so one per instance.
QString MontagePidFile();

// Starts path (Windows form) with tokens as its one argument, keeps its process and writes the
// PID file; false (the failure reported under callerLabel) when it could not start.
bool StartMontageProgram(const QString& path, const QString& tokens, const QString& callerLabel);

// Whether the copy started last still runs, and its process id (0: none).
bool MontageProgramRunning();
int64_t MontageProgramId();

// Stops the copy started last if it still runs, else the copy the PID file names when that
// process runs the montage program's file: SIGTERM, then SIGKILL once a round has passed, logging
// each round under title. logMode true: the start's check ("Application to Kill: "); false: the
// end's ("... not yet killed: ", or "... not found: " when nothing ran).
void Kill_Application(const QString& title, bool logMode);

}  // namespace Lib_Montage
