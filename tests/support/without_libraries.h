// Runs a test in a program whose libraries loaded at first use (libpq, libcurl, FFmpeg, SDL)
// cannot be found. Once loaded, or found missing, a library stays so for the rest of the run, so
// such a test cannot share its process with the others: it runs again, alone, in a process of
// its own that looks for those libraries in an empty folder.
#pragma once

// In the test program's own run: runs the calling test again in a process without the libraries,
// checks that it passed there and returns false (the test has nothing more to do). In that
// process: returns true, and the test goes on with its checks.
bool RunsWithoutLibraries();
