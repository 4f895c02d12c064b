// The mix on one receive row at each rate, beside the same rate of liveness checks alone as the
// reference, then checks alone at a high rate: the checks answered and lost, their round trip,
// the kernel's drops on the row and how fast the day's log grew, by kind of line.
#include "phases.h"

namespace UdpFlood {

void AddMixOnOneRow(const Arguments& arguments, Plans& plans) {
    for (int rate : arguments.rates) {
        plans.oneRow.floods.push_back(Phase{"checks only", nullptr, rate, {}});
        plans.oneRow.floods.push_back(Phase{"mix", kMix, rate, {}});
    }
    plans.oneRow.floods.push_back(Phase{"checks only", nullptr, arguments.checksOnly, {}});
}

}  // namespace UdpFlood
