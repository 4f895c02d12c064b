// The mix at each rate spread over the nine receive rows, datagram by datagram: the rows share the
// log's one budget, so the log grows no faster than under the mix on one row.
#include "phases.h"

namespace UdpFlood {

void AddMixOverNineRows(const Arguments& arguments, Plans& plans) {
    for (int rate : arguments.rates) {
        plans.nineRows.floods.push_back(Phase{"mix, 9 rows", kMix, rate, {}});
    }
}

}  // namespace UdpFlood
