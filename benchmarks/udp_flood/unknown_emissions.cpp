// Commands for emissions that the demo site does not hold, a new one each time, at 500 a second
// with checks between them, and the first emission's real command 5 s in (or halfway through a
// shorter flood): when it starts. --unknown=seconds, 60 by default; 0 leaves it out.
#include <algorithm>

#include "phases.h"

namespace UdpFlood {

void AddUnknownEmissions(const Arguments& arguments, Plans& plans) {
    const int seconds = arguments.Named("unknown", 60);
    if (seconds <= 0) return;
    plans.oneRow.queues.push_back(QueuePhase{"unknown + real", seconds, 500, 100, UnknownEmission,
                                             kFirstEmission, std::min(5.0, seconds / 2.0)});
}

}  // namespace UdpFlood
