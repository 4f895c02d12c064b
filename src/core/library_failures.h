// The program's account of a library taken at its first use (libpq, libcurl, FFmpeg, SDL) that
// cannot be used: the loader's reason goes to the log, and the user is told in French which
// package to install, once per library and run. A library is looked for once a run: only a new
// start after its package is installed brings it, so telling it again would only repeat itself.
#pragma once

namespace Lib_Public {

// Tells of every library failure found since the last call, on the application's thread: the
// loaders' notice (Libraries::SetFailureNotice) runs it, and so does a caller that meets a
// failure's status before the notice had its turn. tellUser false writes the log alone (a program
// that shows no boxes of its own).
void ReportLibraryFailures(bool tellUser = true);

}  // namespace Lib_Public
