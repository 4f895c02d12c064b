// The moments the program begins to send to a server or to another program: an upload's
// connection, the montage program's start, the GIE post. A queued command whose run reached one
// did work: the queue pauses after it, so that the suite's programs follow one command at a time,
// and its log is live from there. A run that stopped before any (a sound that could not be made,
// a name refused, nothing found) did none: it takes no pause, and its lines are outside input.
#pragma once

#include <cstdint>

namespace Lib_Public {

// Called where the sending begins: the queued command running now has started its work.
void SendBegins();
// How many sends have begun since the program started: a run that changed it did work.
uint64_t SendsBegun();

}  // namespace Lib_Public
