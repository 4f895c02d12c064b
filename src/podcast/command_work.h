// What a podcast command will do, told before it runs: the command queue reads each text it
// receives here, so that it knows a command by its work (two texts that would do the same work
// are one command) and refuses at once what cannot work, instead of giving it a place and a run.
#pragma once

#include <QString>

#include "udp/command_reading.h"

namespace Podcast {

// The program's reading of a received text, as UDPArrival would carry it out: not a command, a
// command that cannot work (nothing to search, station 0, an emission or an article that the
// station database does not hold), or one that may, with its work: the search and the values it
// reads, each as the execution reads it. The database is asked without letting events run; when
// it cannot be asked now, the command is Unchecked.
CommandReading ReadForQueue(const QString& message);

}  // namespace Podcast
