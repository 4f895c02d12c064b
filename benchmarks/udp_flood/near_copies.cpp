// Texts that differ, each doing the very work of the first emission's command (NearCopy), at 100 a
// second with checks between, followed by the second emission's command: when that one starts,
// and what the copies published. --nearcopies=seconds, 10 by default; 0 leaves it out.
#include "phases.h"

namespace UdpFlood {

void AddNearCopies(const Arguments& arguments, Plans& plans) {
    const int seconds = arguments.Named("nearcopies", 10);
    if (seconds <= 0) return;
    plans.oneRow.queues.push_back(QueuePhase{"near-copies + other", seconds, 100, 100, NearCopy,
                                             kSecondEmission, double(seconds)});
}

}  // namespace UdpFlood
