// The first emission's command repeated at 100 a second with checks between, followed by the
// second emission's: when that one starts, and what the copies published. --repeat=seconds, 10 by
// default; 0 leaves it out.
#include "phases.h"

namespace UdpFlood {

void AddRepeatedCommand(const Arguments& arguments, Plans& plans) {
    const int seconds = arguments.Named("repeat", 10);
    if (seconds <= 0) return;
    plans.oneRow.queues.push_back(QueuePhase{"repeat + other", seconds, 100, 100,
                                             [](long) { return kFirstEmission; }, kSecondEmission,
                                             double(seconds)});
}

}  // namespace UdpFlood
